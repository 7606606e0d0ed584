/*
 * Decides, from its arguments alone, which commands act on a folder row and whether each applies
 * to the row's kind and side. Opening with a program and deleting share one test, HasEntryOn;
 * copying depends on the kind only.
 */
#include "src/ui/folder/FolderCommandRules.h"

#include "src/ui/shell/CommandId.h"

namespace lmx {

bool IsFolderRowCommand(int id)
{
    switch (id) {
    case ID_OPEN_ROW:
    case ID_OPEN_WITH_PROGRAM:
    case ID_COPY_LINE_LEFT:
    case ID_COPY_BLOCK_LEFT:
    case ID_COPY_LINE_RIGHT:
    case ID_COPY_BLOCK_RIGHT:
    case ID_DELETE_LINE:
    case ID_DELETE_BLOCK:
        return true;
    default:
        return false;
    }
}

bool HasEntryOn(RowKind kind, int side)
{
    switch (kind) {
    case RowKind::Different:
    case RowKind::Same:
        return side == LeftSide || side == RightSide;
    case RowKind::LeftOnly:
        return side == LeftSide;
    case RowKind::RightOnly:
        return side == RightSide;
    case RowKind::Removed:
        return false;
    }
    // Reached only by a kind outside the cases above; such a row counts as having no entry.
    return false;
}

bool FolderRowCommandEnabled(int id, std::optional<RowKind> kind, int side)
{
    if (!kind)
        return false;
    switch (id) {
    case ID_OPEN_ROW:
        return *kind == RowKind::Different || *kind == RowKind::Same;
    case ID_OPEN_WITH_PROGRAM:
    case ID_DELETE_LINE:
    case ID_DELETE_BLOCK:
        return HasEntryOn(*kind, side);
    case ID_COPY_LINE_RIGHT:
    case ID_COPY_BLOCK_RIGHT:
        // A LeftOnly row can be copied to the right but not to the left, whichever side is
        // current.
        return *kind == RowKind::Different || *kind == RowKind::LeftOnly;
    case ID_COPY_LINE_LEFT:
    case ID_COPY_BLOCK_LEFT:
        return *kind == RowKind::Different || *kind == RowKind::RightOnly;
    default:
        return false;
    }
}

} // namespace lmx
