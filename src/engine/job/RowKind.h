// Row kinds and sides, shared by every comparison (text and folders).
#pragma once

#include <cstdint>

namespace lmx {

// The kind of a result row.  A difference block is a maximal run of adjacent
// rows of one kind other than Same and Removed.
enum class RowKind : std::uint8_t {
    RightOnly = 0, // present only on the right side
    LeftOnly = 1,  // present only on the left side
    Different = 2, // present on both sides, not equal
    Same = 3,      // equal on both sides
    Removed = 4,   // taken out of the comparison by an edit
};

// Every per-side value is an array of three indexed by side: the compared
// files or folders are sides 0 and 2, side 1 is the merge side.
constexpr int SideCount = 3;
constexpr int LeftSide = 0;
constexpr int MergeSide = 1;
constexpr int RightSide = 2;

// Whether a row of `kind` shows a line of its own on `side`: side 0 for
// LeftOnly, Different and Same rows, side 2 for RightOnly, Different and
// Same rows, the merge side never (its lines are rows of their own).
constexpr bool RowHasLine(RowKind kind, int side)
{
    if (side != LeftSide && side != RightSide)
        return false;
    const RowKind own = side == LeftSide ? RowKind::LeftOnly : RowKind::RightOnly;
    return kind == own || kind == RowKind::Different || kind == RowKind::Same;
}

} // namespace lmx
