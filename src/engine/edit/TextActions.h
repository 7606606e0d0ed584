// The undoable edits of a text comparison.  Each applies one of the row
// edits of MergeEdit.h to the window's TextComparisonJob and keeps the
// window's counters right through the ComparisonHost.  Resource ids of
// their descriptions are those of the Undo and Redo commands.
#pragma once

#include "src/engine/edit/HeldRows.h"
#include "src/engine/edit/ItemAction.h"
#include "src/engine/text/TextComparisonJob.h"

namespace lmx {

// Description string ids.
namespace ActionText {
constexpr int DeleteLine = 2300;
constexpr int DeleteDifference = 2301;
constexpr int CopyLineToLeft = 2302;
constexpr int CopyDifferenceToLeft = 2303;
constexpr int CopyLineToRight = 2304;
constexpr int CopyDifferenceToRight = 2305;
constexpr int MoveLine = 2308;
constexpr int MoveDifference = 2309;
constexpr int InsertLine = 2310;
} // namespace ActionText

// The ItemAction of a text comparison: renumbers the lines after every
// execute and undo.
class TextItemAction : public ItemAction
{
protected:
    TextItemAction(ComparisonHost &host, TextComparisonJob &job, int side, int itemIndex,
                   bool wholeBlock);

    void AfterExecute() override { textJob.NumberLines(); }
    void AfterUndo() override { textJob.NumberLines(); }

    TextComparisonJob &textJob;
};

// Deletes the line, or every line of the difference, on one side.
class TextDeleteAction : public TextItemAction
{
public:
    int DescriptionId() const override;

protected:
    friend class ItemAction;
    TextDeleteAction(ComparisonHost &host, TextComparisonJob &job, int side, int itemIndex,
                     bool wholeBlock);

    void CommitExecuteEntry(ResultItem &row, const RowState &state) override;
};

// Makes side 0 show side 2's line, or side 2 side 0's, for one row or the
// whole difference.
class TextCopyAction : public TextItemAction
{
public:
    int DescriptionId() const override;

protected:
    friend class ItemAction;
    // targetSide is 0 or 2; the line comes from the other one.
    TextCopyAction(ComparisonHost &host, TextComparisonJob &job, int targetSide, int itemIndex,
                   bool wholeBlock);

    void CommitExecuteEntry(ResultItem &row, const RowState &state) override;
};

// Moves dragged lines within one side: the source lines are removed and
// copies of them are inserted before the drop row, in one step.
class TextDropMoveAction : public TextDeleteAction
{
public:
    int DescriptionId() const override;
    // Fails (changing nothing) when none of the dragged rows shows a line.
    bool Execute() override;
    bool Undo() override;
    void SwapSides() override;
    void MarkSaved(int side) override;

protected:
    friend class ItemAction;
    // The source is the row itemIndex (or its whole difference) on `side`.
    TextDropMoveAction(ComparisonHost &host, TextComparisonJob &job, int side, int itemIndex,
                       bool wholeBlock, int dropRow);

private:
    HeldRows moved_;
};

// Inserts new rows into the model and takes them out again: the base of the
// drop-copy and the insert-line actions.
class TextInsertRowsAction : public Action
{
public:
    // Fails (changing nothing) when there is no row to insert.
    bool Execute() override;
    bool Undo() override;
    void SwapSides() override;
    void MarkSaved(int side) override;

protected:
    TextInsertRowsAction(ComparisonHost &host, TextComparisonJob &job, int side, int position,
                         std::vector<std::unique_ptr<TextRow>> rows);

    std::uint16_t newVersion = 0;
    std::uint16_t oldVersion = 0;
    HeldRows rows;
};

// Copies dragged lines of one side as new rows into another side, before the
// drop row.
class TextDropCopyAction : public TextInsertRowsAction
{
public:
    TextDropCopyAction(ComparisonHost &host, TextComparisonJob &job, int sourceSide, int sourceRow,
                       bool wholeBlock, int dropSide, int dropRow);
    int DescriptionId() const override;

private:
    bool wholeBlock_;
};

// Inserts an empty line on a side after a row.  The line takes the line end
// of the side's nearest line (LF in an LF file, CR LF in a CR LF file).
class TextInsertLineAction : public TextInsertRowsAction
{
public:
    TextInsertLineAction(ComparisonHost &host, TextComparisonJob &job, int side, int afterRow);
    int DescriptionId() const override { return ActionText::InsertLine; }
};

} // namespace lmx
