#include "src/engine/edit/TextActions.h"

#include <algorithm>
#include <optional>
#include <string_view>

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

// The line end of the line that `side` shows in the row, or nothing when it
// shows none or its line has no line end (the last line of a file).
std::optional<LineEnd> LineEndAt(const TextComparisonJob &job, int side, int row)
{
    const std::optional<std::string_view> text = job.GetRowText(side, row);
    if (!text || text->empty() || text->back() != '\n')
        return std::nullopt;
    return text->size() >= 2 && (*text)[text->size() - 2] == '\r' ? LineEnd::CrLf : LineEnd::Lf;
}

// The line end of the line that `side` shows nearest to the gap after row
// afterRow: that row and the rows above it first, then the rows below.
std::optional<LineEnd> NearestLineEnd(const TextComparisonJob &job, int side, int afterRow)
{
    for (int row = std::min(afterRow, job.ItemCount() - 1); row >= 0; --row) {
        if (const std::optional<LineEnd> end = LineEndAt(job, side, row))
            return end;
    }
    for (int row = std::max(afterRow + 1, 0); row < job.ItemCount(); ++row) {
        if (const std::optional<LineEnd> end = LineEndAt(job, side, row))
            return end;
    }
    return std::nullopt;
}

// The line end of an empty line inserted on `side` after row afterRow: that
// of the side's nearest line, so that saving the side does not mix line
// ends.  The merge side, which starts without lines, then follows the left
// file and then the right one; LF when no line tells.
LineEnd InsertedLineEnd(const TextComparisonJob &job, int side, int afterRow)
{
    if (const std::optional<LineEnd> end = NearestLineEnd(job, side, afterRow))
        return *end;
    if (side == MergeSide) {
        for (const int outer : {LeftSide, RightSide}) {
            if (const std::optional<LineEnd> end = NearestLineEnd(job, outer, afterRow))
                return *end;
        }
    }
    return LineEnd::Lf;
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
    : TextInsertRowsAction(host, job, side, afterRow + 1, [&job, side, afterRow] {
        std::vector<std::unique_ptr<TextRow>> row;
        row.push_back(MakeEmptyLineRow(side, InsertedLineEnd(job, side, afterRow)));
        return row;
    }())
{}

} // namespace lmx
