#include "src/engine/edit/MergeEdit.h"

namespace lmx {

namespace {

// Whether the row was built with a line of its own on an outer side.
bool HasOwnLine(RowKind kind, int side)
{
    switch (kind) {
    case RowKind::Different:
    case RowKind::Same:
        return true;
    case RowKind::LeftOnly:
        return side == LeftSide;
    case RowKind::RightOnly:
        return side == RightSide;
    case RowKind::Removed:
        break;
    }
    return false;
}

// The kind of a new row whose one line is on `side`.  The kinds describe
// sides 0 and 2; a merge-side row copied from the right is LeftOnly, any
// other merge-side row RightOnly.
RowKind OneSidedKind(int side, int sourceSide)
{
    if (side == LeftSide)
        return RowKind::LeftOnly;
    if (side == RightSide)
        return RowKind::RightOnly;
    return sourceSide == RightSide ? RowKind::LeftOnly : RowKind::RightOnly;
}

// A new row for a line on `side`: a merge-side row for side 1.
std::unique_ptr<TextRow> NewOneLineRow(RowKind kind, int side)
{
    return side == MergeSide ? TextRow::ForMergeSide(kind) : std::make_unique<TextRow>(kind);
}

std::unique_ptr<TextRow> MakeOneLineRow(const TextRow &source, int sourceSide, int target,
                                        std::uint8_t flag)
{
    const int shown = ShownLineSide(source, sourceSide);
    if (shown < 0)
        return nullptr;
    auto row = NewOneLineRow(OneSidedKind(target, sourceSide), target);
    row->SetLine(target, source.Text(shown), source.Length(shown));
    row->SetSegments(target, source.Segments(shown));
    row->flags[target] = flag;
    return row;
}

} // namespace

RowKind SwappedKind(RowKind kind)
{
    if (kind == RowKind::RightOnly)
        return RowKind::LeftOnly;
    if (kind == RowKind::LeftOnly)
        return RowKind::RightOnly;
    return kind;
}

RowState CaptureRowState(ResultItem &row, int side)
{
    return RowState{&row, row.kind, row.flags[side], row.version[side]};
}

void RestoreRowState(const RowState &state, int side)
{
    state.row->kind = state.kind;
    state.row->flags[side] = state.flags;
    state.row->version[side] = state.version;
}

void RemoveSideLine(ResultItem &row, int side)
{
    row.flags[side] = RowFlag::Removed;
    if (side == MergeSide || !HasOwnLine(row.kind, side))
        return;
    const RowKind oneSided = side == LeftSide ? RowKind::LeftOnly : RowKind::RightOnly;
    const RowKind otherOnly = side == LeftSide ? RowKind::RightOnly : RowKind::LeftOnly;
    row.kind = row.kind == oneSided ? RowKind::Removed : otherOnly;
}

void ShowOtherSide(ResultItem &row, int side)
{
    row.kind = RowKind::Same;
    row.flags[side] = (row.flags[OtherSide(side)] & RowFlag::OtherLine) ? RowFlag::OwnLineEqual
                                                                        : RowFlag::OtherLine;
}

int ShownLineSide(const TextRow &row, int side)
{
    const std::uint8_t flags = row.flags[side];
    if (flags & RowFlag::Removed)
        return -1;
    const int shown = (flags & RowFlag::OtherLine) ? OtherSide(side) : side;
    return row.Text(shown) ? shown : -1;
}

std::unique_ptr<TextRow> MakeCopiedRow(const TextRow &source, int sourceSide, int target)
{
    return MakeOneLineRow(source, sourceSide, target, RowFlag::Copied);
}

std::unique_ptr<TextRow> MakeMovedRow(const TextRow &source, int side)
{
    return MakeOneLineRow(source, side, side, RowFlag::Moved);
}

std::unique_ptr<TextRow> MakeEmptyLineRow(int side, LineEnd end)
{
    auto row = NewOneLineRow(OneSidedKind(side, side), side);
    // Nothing of the line is shown text: its length is 0, as NextLine
    // measures an EmptyLineText, and its one segment is the line end.
    row->SetLine(side, EmptyLineText(end), 0);
    const std::uint8_t lineEnd = Segment::LineEnd;
    row->SetSegments(side, SegmentArray(&lineEnd, 1));
    row->flags[side] = RowFlag::InsertedEmpty;
    return row;
}

void InsertRows(ComparisonJob &job, int position, std::vector<std::unique_ptr<ResultItem>> rows)
{
    const auto at = position < job.ItemCount() ? job.items.begin() + position : job.items.end();
    job.items.insert(at, std::make_move_iterator(rows.begin()),
                     std::make_move_iterator(rows.end()));
}

std::vector<std::unique_ptr<ResultItem>> EraseRows(ComparisonJob &job, int position, int count)
{
    const auto first = job.items.begin() + position;
    const auto last = first + count;
    std::vector<std::unique_ptr<ResultItem>> rows(std::make_move_iterator(first),
                                                  std::make_move_iterator(last));
    job.items.erase(first, last);
    return rows;
}

void MarkRowsSaved(ComparisonJob &job, int side)
{
    for (const std::unique_ptr<ResultItem> &row : job.items)
        row->baselineVersion[side] = row->version[side];
}

} // namespace lmx
