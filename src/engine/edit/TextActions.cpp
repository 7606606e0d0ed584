#include "src/engine/edit/TextActions.h"

namespace lmx {

namespace {

int LineOrDifference(bool wholeBlock, int lineId, int differenceId)
{
    return wholeBlock ? differenceId : lineId;
}

// Copies into side 0 are "to the left"; into side 2 or the merge side "to
// the right".
int CopyDescription(int targetSide, bool wholeBlock)
{
    if (targetSide == LeftSide)
        return LineOrDifference(wholeBlock, ActionText::CopyLineToLeft,
                                ActionText::CopyDifferenceToLeft);
    return LineOrDifference(wholeBlock, ActionText::CopyLineToRight,
                            ActionText::CopyDifferenceToRight);
}

// The rows a drag carries: the row alone, or every row of its block.
std::vector<std::unique_ptr<TextRow>> CopiedRows(const TextComparisonJob &job, int sourceSide,
                                                 int sourceRow, bool wholeBlock, int dropSide)
{
    std::vector<std::unique_ptr<TextRow>> rows;
    if (sourceRow < 0 || sourceRow >= job.ItemCount())
        return rows;
    const BlockExtent block = job.BlockExtentAt(sourceRow);
    const int first = wholeBlock ? static_cast<int>(block.first) : sourceRow;
    const int last = wholeBlock ? static_cast<int>(block.last) : sourceRow;
    for (int i = first; i <= last; ++i)
        rows.push_back(MakeCopiedRow(*job.RowAt(i), sourceSide, dropSide));
    return rows;
}

std::vector<std::unique_ptr<TextRow>> MovedRows(const std::vector<RowState> &entries, int side)
{
    std::vector<std::unique_ptr<TextRow>> rows;
    for (const RowState &entry : entries)
        rows.push_back(MakeMovedRow(*static_cast<const TextRow *>(entry.row), side));
    return rows;
}

} // namespace

TextItemAction::TextItemAction(ComparisonHost &host, TextComparisonJob &job, int side,
                               int itemIndex, bool wholeBlock)
    : ItemAction(host, job, side, itemIndex, wholeBlock)
    , textJob(job)
{}

TextDeleteAction::TextDeleteAction(ComparisonHost &host, TextComparisonJob &job, int side,
                                   int itemIndex, bool wholeBlock)
    : TextItemAction(host, job, side, itemIndex, wholeBlock)
{}

int TextDeleteAction::DescriptionId() const
{
    return LineOrDifference(wholeBlock, ActionText::DeleteLine, ActionText::DeleteDifference);
}

void TextDeleteAction::CommitExecuteEntry(ResultItem &row, const RowState &)
{
    RemoveSideLine(row, side);
}

TextCopyAction::TextCopyAction(ComparisonHost &host, TextComparisonJob &job, int targetSide,
                               int itemIndex, bool wholeBlock)
    : TextItemAction(host, job, targetSide, itemIndex, wholeBlock)
{}

int TextCopyAction::DescriptionId() const
{
    return CopyDescription(side, wholeBlock);
}

void TextCopyAction::CommitExecuteEntry(ResultItem &row, const RowState &)
{
    ShowOtherSide(row, side);
}

TextDropMoveAction::TextDropMoveAction(ComparisonHost &host, TextComparisonJob &job, int side,
                                       int itemIndex, bool wholeBlock, int dropRow)
    : TextDeleteAction(host, job, side, itemIndex, wholeBlock)
    , moved_(host, job, side, dropRow, MovedRows(entries, side))
{}

int TextDropMoveAction::DescriptionId() const
{
    return LineOrDifference(wholeBlock, ActionText::MoveLine, ActionText::MoveDifference);
}

// The source lines go first, while every index the action recorded still
// names its row; the copies then go in, counted around their own position.
bool TextDropMoveAction::Execute()
{
    if (moved_.IsEmpty() || !TextDeleteAction::Execute())
        return false;
    moved_.Insert(newVersion);
    return true;
}

bool TextDropMoveAction::Undo()
{
    if (moved_.IsEmpty())
        return false;
    moved_.Erase(oldVersion);
    if (TextDeleteAction::Undo())
        return true;
    moved_.Insert(newVersion);
    return false;
}

void TextDropMoveAction::SwapSides()
{
    TextDeleteAction::SwapSides();
    moved_.SwapSides();
}

void TextDropMoveAction::MarkSaved(int savedSide)
{
    moved_.MarkSaved(savedSide);
}

TextInsertRowsAction::TextInsertRowsAction(ComparisonHost &host, TextComparisonJob &job, int side,
                                           int position, std::vector<std::unique_ptr<TextRow>> rows)
    : rows(host, job, side, position, std::move(rows))
{
    const ComparisonHost::Versions versions = host.NewVersion(side);
    newVersion = versions.newVersion;
    oldVersion = versions.oldVersion;
}

bool TextInsertRowsAction::Execute()
{
    if (rows.IsEmpty())
        return false;
    rows.Insert(newVersion);
    return true;
}

bool TextInsertRowsAction::Undo()
{
    if (rows.IsEmpty())
        return false;
    rows.Erase(oldVersion);
    return true;
}

void TextInsertRowsAction::SwapSides()
{
    rows.SwapSides();
}

void TextInsertRowsAction::MarkSaved(int side)
{
    rows.MarkSaved(side);
}

TextDropCopyAction::TextDropCopyAction(ComparisonHost &host, TextComparisonJob &job, int sourceSide,
                                       int sourceRow, bool wholeBlock, int dropSide, int dropRow)
    : TextInsertRowsAction(host, job, dropSide, dropRow,
                           CopiedRows(job, sourceSide, sourceRow, wholeBlock, dropSide))
    , wholeBlock_(wholeBlock)
{}

int TextDropCopyAction::DescriptionId() const
{
    return CopyDescription(rows.Side(), wholeBlock_);
}

TextInsertLineAction::TextInsertLineAction(ComparisonHost &host, TextComparisonJob &job, int side,
                                           int afterRow)
    : TextInsertRowsAction(host, job, side, afterRow + 1, [side] {
        std::vector<std::unique_ptr<TextRow>> row;
        row.push_back(MakeEmptyLineRow(side));
        return row;
    }())
{}

} // namespace lmx
