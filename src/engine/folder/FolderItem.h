// One row of a folder comparison.
#pragma once

#include "src/engine/folder/IconKey.h"
#include "src/engine/job/ComparisonJob.h"

#include <array>
#include <cstdint>
#include <string>

namespace lmx {

// Difference marks of a pair row, per side.  The older or smaller side
// carries no bit: it is older or smaller when its partner is marked newer
// or larger.
constexpr std::uint8_t MarkHidden = 0x01;   // hidden here, not on the other side
constexpr std::uint8_t MarkReadOnly = 0x02; // read-only here, not on the other side
constexpr std::uint8_t MarkNewer = 0x04;    // modified later than the other side
constexpr std::uint8_t MarkLarger = 0x08;   // larger than the other side (files)
constexpr std::uint8_t MarkContent = 0x10;  // contents differ; set on both sides
// The contents of this side could not be read (unreadable, not a regular
// file, a dangling link, a folder that cannot be listed): the pair differs,
// and MarkContent is left out, as nothing is known of the contents.
constexpr std::uint8_t MarkUnreadable = 0x20;

class FolderItem : public ResultItem
{
public:
    FolderItem()
        : FolderItem(RowKind::Same)
    {}
    explicit FolderItem(RowKind k)
        : ResultItem(Family::Folder, k)
    {}

    // Exchanges the per-side fields of sides 0 and 2 (the base's and ours).
    void SwapSides();

    // The name this row shows on `side`: its own, or the opposite side's
    // when the side was filled by a copy (flag OtherLine).  Its ToUtf8 is
    // the name's bytes, for file operations.
    const rare::String &EntryName(int side) const;

    // Per side; empty where the entry does not exist, always on side 1.
    std::array<rare::String, SideCount> names;
    std::uint8_t isFolder = 0;
    // One-sided rows: the entry's attribute bits (AttrHidden, AttrReadOnly)
    // on its side.  Pairs: the difference marks on each side.
    std::array<std::uint8_t, SideCount> marks{};
    IconKey icon; // computed from the left side, or the only one
    // The windows' image list index (-1: no icon), or IconUnresolved until
    // the list first draws the row.
    int iconIndex = IconUnresolved;
};

} // namespace lmx
