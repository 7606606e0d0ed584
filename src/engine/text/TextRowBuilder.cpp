#include "src/engine/text/TextRowBuilder.h"

#include "src/engine/text/DiffParser.h"

#include <algorithm>
#include <cstring>
#include <thread>

namespace lmx {

namespace {

constexpr int BuiltSides[] = {LeftSide, RightSide};

} // namespace

std::vector<LanePlan> PlanLanes(const std::vector<Block> &blocks, bool resynchronising,
                                std::size_t rowsPerLane)
{
    // A builder per processor, up to eight: beyond that the memory, not
    // the processors, sets the pace.
    const std::size_t maxLanes = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<LanePlan> plans;
    LanePlan current;
    current.endBlock = blocks.size();
    const std::size_t rows = blocks.empty() ? 0 : blocks.back().lastRow + 1;
    const std::size_t lanes = std::min(maxLanes, rows / std::max<std::size_t>(rowsPerLane, 1));
    if (resynchronising || lanes < 2) {
        current.rows = rows;
        plans.push_back(current);
        return plans;
    }
    std::array<std::size_t, SideCount> consumed{};
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const std::size_t done = current.firstRow + current.rows;
        if (plans.size() + 1 < lanes && done >= (plans.size() + 1) * rows / lanes) {
            current.endBlock = b;
            plans.push_back(current);
            current = LanePlan{b, blocks.size(), consumed, done, 0};
        }
        const std::size_t n = blocks[b].lastRow - blocks[b].firstRow + 1;
        consumed[LeftSide] += blocks[b].kind != RowKind::RightOnly ? n : 0;
        consumed[RightSide] += blocks[b].kind != RowKind::LeftOnly ? n : 0;
        current.rows += n;
    }
    plans.push_back(current);
    return plans;
}

TextRowBuilder::TextRowBuilder(const RowLane &lane)
    : lane_(lane)
    , prepared_(*lane.prepared)
{
    std::size_t skip = std::min<std::size_t>(lane.lineNo[LeftSide], lane.preparedLines);
    if (lane.preparedMarks && !lane.preparedMarks->empty()) {
        const std::size_t mark = std::min(skip / LineIndex::Step, lane.preparedMarks->size() - 1);
        prepared_ = SegmentPool::Reader(*lane.prepared, (*lane.preparedMarks)[mark]);
        skip -= mark * LineIndex::Step;
    }
    for (std::size_t n = 0; n < skip; ++n)
        prepared_.Next();
}

int TextRowBuilder::AddBlock(RowKind kind, int rowCount)
{
    int added = 0;
    for (int n = 0; n < rowCount && !Cancelled(); ++n) {
        auto row = std::make_unique<TextRow>(kind);
        if (kind != RowKind::LeftOnly)
            TakeLine(*row, RightSide);
        if (kind != RowKind::RightOnly)
            TakeLine(*row, LeftSide);
        // Rows of a Same block are counted in left lines: a left line given
        // back makes one row more.
        if (kind == RowKind::Same && Resynchronise(*row)) {
            ++rowCount;
            ++added;
        }
        Finish(std::move(row));
    }
    return added;
}

void TextRowBuilder::AddTrailingRows()
{
    // Right lines beyond the left end are rows too: with empty lines
    // ignored diff reports no hunk for empty lines added at the end, and a
    // file changed after diff read it may hold more; dropping them would
    // lose them from the view and from a save of that side.
    while ((lane_.cursor[LeftSide] < lane_.end[LeftSide] ||
            lane_.cursor[RightSide] < lane_.end[RightSide]) &&
           !Cancelled()) {
        auto row = std::make_unique<TextRow>(RowKind::Same);
        TakeLine(*row, LeftSide);
        TakeLine(*row, RightSide);
        Resynchronise(*row);
        Finish(std::move(row));
    }
}

// The next line of a side into the row; a side whose file is used up gives
// no line.
void TextRowBuilder::TakeLine(TextRow &row, int side)
{
    const char *&cursor = lane_.cursor[side];
    if (cursor >= lane_.end[side]) {
        shown_[side] = 0;
        return;
    }
    const LineStep step = NextLine(cursor, lane_.end[side]);
    row.SetLine(side, cursor, step.length);
    shown_[side] = step.displayLength;
    tail_[side] = LineTailOf(cursor, step, lane_.end[side]);
    cursor = step.next;
}

bool TextRowBuilder::IsEmptyLine(const TextRow &row, int side) const
{
    if (shown_[side] == 0)
        return true;
    if (lane_.settings->ignoreBlanks == BlankRule::Compare)
        return false;
    const auto *bytes = reinterpret_cast<const unsigned char *>(row.Text(side));
    return std::all_of(bytes, bytes + shown_[side], [](unsigned char c) { return c <= 32; });
}

// The empty-lines resynchronisation of a Same row: when exactly one of its
// lines is empty, the other line is given back for the next row.  A line is
// never given back when the other file is used up (it would be given back
// for ever).  Answers true when the left line was given back.
bool TextRowBuilder::Resynchronise(TextRow &row)
{
    if (!lane_.settings->ignoreEmptyLines || !row.Text(LeftSide) || !row.Text(RightSide))
        return false;
    const bool leftEmpty = IsEmptyLine(row, LeftSide);
    if (leftEmpty == IsEmptyLine(row, RightSide))
        return false;
    const int giveBack = leftEmpty ? RightSide : LeftSide;
    const int other = leftEmpty ? LeftSide : RightSide;
    if (lane_.cursor[other] >= lane_.end[other])
        return false;
    lane_.cursor[giveBack] = row.Text(giveBack);
    row.SetLine(giveBack, nullptr, 0);
    return giveBack == LeftSide;
}

// The inline marks of a Different row, the segments, the line numbers (as
// NumberLines gives them) and the append.
void TextRowBuilder::Finish(std::unique_ptr<TextRow> owned)
{
    TextRow &row = *owned;
    const std::uint8_t *marks[SideCount] = {};
    if (row.kind == RowKind::Different && row.Text(LeftSide) && row.Text(RightSide)) {
        // The shown bytes and the first line-end byte: CR LF against LF
        // shows as a changed line end.
        std::string_view compared[SideCount];
        for (const int side : BuiltSides)
            compared[side] = {row.Text(side),
                              row.Length(side) + (tail_[side] == LineTail::LineEnd ? 1u : 0u)};
        lane_.differ->Compare(compared[LeftSide], compared[RightSide], marks_[LeftSide],
                              marks_[RightSide]);
        for (const int side : BuiltSides)
            marks[side] = marks_[side].data();
    }
    for (const int side : BuiltSides) {
        const bool hasLine = row.Text(side) != nullptr;
        if (hasLine)
            row.SetSegments(side, Segments(row, side, marks[side]));
        row.SetLineNo(side, hasLine ? lane_.lineNo[side]++ : -1);
    }
    if (filled_ < lane_.slotCount)
        lane_.slots[filled_++] = std::move(owned);
    else
        lane_.rows->push_back(std::move(owned));
}

// The segments of one side.  The left line's come prepared; the two lines
// of a row without marks that are byte for byte the same share one block.
SegmentArray TextRowBuilder::Segments(const TextRow &row, int side, const std::uint8_t *marks)
{
    const char *text = row.Text(side);
    const int length = row.Length(side);
    const LineTail tail = tail_[side];
    const char *left = row.Text(LeftSide);
    if (side == RightSide && !marks && left && row.Length(LeftSide) == length &&
        tail_[LeftSide] == tail && std::memcmp(left, text, length) == 0)
        return row.Segments(LeftSide);
    if (side == LeftSide &&
        static_cast<std::size_t>(lane_.lineNo[LeftSide]) < lane_.preparedLines) {
        // Read in any case: the reader keeps step with the left lines.
        SegmentArray prepared = prepared_.Next();
        if (!marks)
            return prepared;
    }
    std::uint8_t codes[Segment::MaxCount];
    return lane_.pool->Add(codes, BuildSegmentCodes(text, length, tail, marks, codes));
}

} // namespace lmx
