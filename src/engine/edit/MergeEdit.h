// The row edits that merging consists of.  Merging never changes a loaded
// file buffer: an edit re-marks a row (its kind and one side's flags) or
// makes a new row whose text points at bytes that are already loaded (or at
// an EmptyLineText).  Every edit is applied by an action, which records enough
// to undo it.
#pragma once

#include "src/engine/job/ComparisonJob.h"
#include "src/engine/text/TextRow.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lmx {

// The side whose line a side shows when it has RowFlag::OtherLine: side 2 for
// side 0, side 0 for sides 1 and 2.
constexpr int OtherSide(int side)
{
    return side == LeftSide ? RightSide : LeftSide;
}

// Side 0 and side 2 exchanged; side 1 stays.
constexpr int SwappedSide(int side)
{
    return SideCount - 1 - side;
}

// RightOnly and LeftOnly exchanged; other kinds stay.
RowKind SwappedKind(RowKind kind);

// What undoing an edit of one side of a row must put back.
struct RowState
{
    ResultItem *row = nullptr;
    RowKind kind = RowKind::Same;
    std::uint8_t flags = 0;    // flags[side]
    std::uint16_t version = 0; // version[side]
};

RowState CaptureRowState(ResultItem &row, int side);
// Writes the recorded kind, flags[side] and version[side] back.
void RestoreRowState(const RowState &state, int side);

// Removes the row's line on a side; the row keeps its text pointer, length
// and segments, RowFlag::Removed hides them.  On side 0 a LeftOnly row
// becomes Removed and a row with both lines RightOnly; side 2 mirrors that.
// A row that has no line of its own on that side keeps its kind.  On the
// merge side the line is hidden and the kind (which describes sides 0 and 2)
// stays.
void RemoveSideLine(ResultItem &row, int side);

// Makes a side show the other side's line; the row becomes Same.  When the
// other side already shows this side's line, this side keeps its own line
// (RowFlag::OwnLineEqual) instead of the two pointing at each other.
void ShowOtherSide(ResultItem &row, int side);

// The side whose line `side` of the row shows, or -1 when it shows none (the
// line was removed, or there is no text).  This is the line the user sees
// and the one saving writes.
int ShownLineSide(const TextRow &row, int side);

// A new row that shows on side `target` the line that `source` shows on
// side `sourceSide` (its text, length and segments, inline marks included),
// marked RowFlag::Copied; null when the source shows no line there.  The
// kind names the side that has the line: LeftOnly on side 0, RightOnly on
// side 2; a row of the merge side is LeftOnly when copied from side 2 and
// RightOnly otherwise.
std::unique_ptr<TextRow> MakeCopiedRow(const TextRow &source, int sourceSide, int target);
// The same within one side, marked RowFlag::Moved.
std::unique_ptr<TextRow> MakeMovedRow(const TextRow &source, int side);
// A new row holding an inserted empty line with the given line end
// (EmptyLineText) on the side, marked RowFlag::InsertedEmpty.
std::unique_ptr<TextRow> MakeEmptyLineRow(int side, LineEnd end);

// Moves rows into the job's rows before position (appended when position is
// not below ItemCount).  The job owns them from then on.
void InsertRows(ComparisonJob &job, int position, std::vector<std::unique_ptr<ResultItem>> rows);
// Takes count rows at position out of the job without destroying them; the
// caller owns them from then on.
std::vector<std::unique_ptr<ResultItem>> EraseRows(ComparisonJob &job, int position, int count);

// After a side was saved: every row's baselineVersion[side] := version[side].
void MarkRowsSaved(ComparisonJob &job, int side);

} // namespace lmx
