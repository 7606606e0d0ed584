// The comparison window as the actions see it: its version stamps, its
// difference count, its current row and side, and its views.  The window's
// ComparisonSession implements it (src/engine/session); the engine keeps no
// pointer to any window object.
#pragma once

#include <cstdint>

namespace lmx {

class ComparisonHost
{
public:
    // A fresh stamp for a side and the side's version before it.
    struct Versions
    {
        std::uint16_t newVersion = 0;
        std::uint16_t oldVersion = 0;
    };

    virtual ~ComparisonHost() = default;

    // Increments the window's action counter (which never resets while the
    // window lives) and answers its new value with the side's version now.
    virtual Versions NewVersion(int side) = 0;
    // The side's version := value.  A side is modified while its version
    // differs from the version it had when last loaded or saved.
    virtual void SetVersion(int side, std::uint16_t value) = 0;

    // Difference blocks over rows first..last of the window's model, the
    // previous kind starting as Same (ComparisonJob::CountDifferences).
    virtual int CountDifferences(int first, int last) const = 0;
    // Adds a signed delta to the window's difference count.
    virtual void AdjustDifferenceCount(int delta) = 0;

    // current row := min(row, rows - 1); nothing changes without rows.
    virtual void SetCurrentRow(int row) = 0;
    virtual int CurrentSide() const = 0;
    virtual void SetCurrentSide(int side) = 0;
    // The results view takes the focus, scrolls the current row into view and
    // redraws; the selection pane refreshes.
    virtual void ShowCurrentRow() = 0;
};

} // namespace lmx
