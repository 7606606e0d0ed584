#include "src/engine/folder/FolderItem.h"

#include "src/engine/text/TextRow.h"

#include <new>
#include <utility>

namespace lmx {

namespace {

int ShownSide(const FolderItem &item, int side)
{
    return (item.flags[side] & RowFlag::OtherLine) ? RightSide - side : side;
}

} // namespace

// ResultItem's operator new tells a text row by its size.
static_assert(sizeof(FolderItem) != sizeof(TextRow));

void DestroyFolderItem(ResultItem *item)
{
    // Not `delete`: that would come back to the base's destroying delete.
    auto *folderItem = static_cast<FolderItem *>(item);
    folderItem->~FolderItem();
    ::operator delete(folderItem);
}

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
