/*
 * Decides from a MergeSituation alone whether a command may run, keeping no state between calls.
 * The Can functions hold the rules, and the two dispatchers at the end map command ids onto them,
 * so that the line and block forms of a command share one rule. Nothing applies before a
 * comparison is done, since every Can function requires compared.
 */
#include "src/ui/text/MergeRules.h"

#include "src/ui/shell/CommandId.h"

namespace lmx {

namespace {

// Tests that kind holds a value before reading it, so a situation without a current row gives
// false.
bool KindIs(const MergeSituation &s, RowKind a, RowKind b)
{
    return s.compared && s.kind && (*s.kind == a || *s.kind == b);
}

} // namespace

bool IsSideWritable(bool hasModel, bool allowReadOnly, bool readOnlyAtLoad)
{
    return hasModel && (allowReadOnly || !readOnlyAtLoad);
}

bool CanDeleteLine(const MergeSituation &s)
{
    return s.compared && s.kind && s.writable[s.currentSide] && RowHasLine(*s.kind, s.currentSide);
}

bool CanCopyToRight(const MergeSituation &s)
{
    return s.writable[RightSide] && KindIs(s, RowKind::Different, RowKind::LeftOnly);
}

bool CanCopyToLeft(const MergeSituation &s)
{
    return s.writable[LeftSide] && KindIs(s, RowKind::Different, RowKind::RightOnly);
}

// The range test must stay ahead of writable[targetSide]: a targetSide of -1 would index outside
// the array.
bool CanDropOn(const MergeSituation &s, int targetSide)
{
    return s.compared && s.kind && targetSide >= 0 && targetSide < SideCount &&
           s.writable[targetSide] && RowHasLine(*s.kind, s.currentSide);
}

bool CanReplaceFile(const MergeSituation &s, int target)
{
    return s.compared && s.writable[target];
}

bool CanInsertEmptyLine(const MergeSituation &s)
{
    return s.compared && s.writable[s.currentSide];
}

bool CanSave(const MergeSituation &s)
{
    return s.compared && s.modified[s.currentSide];
}

bool CanSaveAs(const MergeSituation &s)
{
    return s.compared;
}

bool CanSaveAll(const MergeSituation &s)
{
    return s.compared && (s.modified[0] || s.modified[1] || s.modified[2]);
}

// None and false differ: none means that the id belongs to another group, false that the command
// is known here but does not apply now.
std::optional<bool> MergeCommandEnabled(int id, const MergeSituation &s)
{
    switch (id) {
    case ID_DELETE_LINE:
    case ID_DELETE_BLOCK:
        return CanDeleteLine(s);
    case ID_COPY_LINE_RIGHT:
    case ID_COPY_BLOCK_RIGHT:
        return CanCopyToRight(s);
    case ID_COPY_LINE_LEFT:
    case ID_COPY_BLOCK_LEFT:
        return CanCopyToLeft(s);
    case ID_REPLACE_LEFT_FILE:
        return CanReplaceFile(s, LeftSide);
    case ID_REPLACE_RIGHT_FILE:
        return CanReplaceFile(s, RightSide);
    case ID_INSERT_EMPTY_LINE:
        return CanInsertEmptyLine(s);
    default:
        return std::nullopt;
    }
}

std::optional<bool> SaveCommandEnabled(int id, const MergeSituation &s)
{
    switch (id) {
    case ID_FILE_SAVE:
        return CanSave(s);
    case ID_FILE_SAVE_AS:
        return CanSaveAs(s);
    case ID_SAVE_ALL:
        return CanSaveAll(s);
    default:
        return std::nullopt;
    }
}

} // namespace lmx
