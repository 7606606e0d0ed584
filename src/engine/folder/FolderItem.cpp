#include "src/engine/folder/FolderItem.h"

#include <utility>

namespace lmx {

namespace {

int ShownSide(const FolderItem &item, int side)
{
    return (item.flags[side] & RowFlag::OtherLine) ? RightSide - side : side;
}

} // namespace

void FolderItem::SwapSides()
{
    SwapResultSides();
    std::swap(names[LeftSide], names[RightSide]);
    std::swap(marks[LeftSide], marks[RightSide]);
}

const rare::String &FolderItem::EntryName(int side) const
{
    return names[ShownSide(*this, side)];
}

} // namespace lmx
