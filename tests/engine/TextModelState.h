// The whole observable state of a text model and its session's counters, for
// checking that undo and redo give back exactly what was there.
#pragma once

#include "src/engine/session/ComparisonSession.h"
#include "src/engine/text/TextComparisonJob.h"

#include <ostream>
#include <utility>
#include <vector>

namespace lmx::test {

// Where a text pointer points: a side's buffer and an offset in it, or a
// shared empty-line text (side -1, its length as offset), or nowhere (side
// -2).  Comparable across
// two jobs built from the same files.
struct TextLocation
{
    int buffer = -2;
    long offset = 0;
    friend bool operator==(const TextLocation &, const TextLocation &) = default;
};

inline TextLocation LocationOf(const TextComparisonJob &job, const char *text)
{
    if (!text)
        return {};
    if (const char *emptyEnd = EmptyLineTextEnd(text))
        return {-1, emptyEnd - text};
    for (int side : {LeftSide, RightSide}) {
        const char *start = job.buffer[side].get();
        if (start && text >= start && text <= start + job.size[side])
            return {side, text - start};
    }
    return {-3, 0}; // a pointer that belongs to nothing: always a fault
}

struct RowSnapshot
{
    const ResultItem *identity = nullptr; // null when compared across jobs
    RowKind kind = RowKind::Same;
    std::array<std::uint8_t, SideCount> flags{};
    std::array<std::uint16_t, SideCount> version{};
    std::array<std::uint16_t, SideCount> baselineVersion{};
    std::array<std::int32_t, SideCount> lineNo{};
    std::array<TextLocation, SideCount> text{};
    std::array<std::uint16_t, SideCount> length{};
    std::array<SegmentArray, SideCount> segments;
    friend bool operator==(const RowSnapshot &, const RowSnapshot &) = default;
};

struct ModelState
{
    std::vector<RowSnapshot> rows;
    int differenceCount = 0;
    std::array<std::uint16_t, SideCount> version{};
    friend bool operator==(const ModelState &, const ModelState &) = default;
};

// `exact`: row identities and version stamps are compared too (the same job
// before and after undo); without it, what two separate runs must share.
inline ModelState CaptureState(const TextComparisonJob &job, const ComparisonSession &session,
                               bool exact = true)
{
    ModelState state;
    for (int i = 0; i < job.ItemCount(); ++i) {
        const TextRow &row = *job.RowAt(i);
        RowSnapshot s;
        s.identity = exact ? &row : nullptr;
        s.kind = row.kind;
        s.flags = row.flags;
        if (exact) {
            s.version = row.version;
            s.baselineVersion = row.baselineVersion;
        }
        for (int side = 0; side < SideCount; ++side) {
            s.lineNo[side] = row.LineNo(side);
            s.text[side] = LocationOf(job, row.Text(side));
            s.length[side] = row.Length(side);
            s.segments[side] = row.Segments(side);
        }
        state.rows.push_back(s);
    }
    state.differenceCount = session.DifferenceCount();
    if (exact) {
        for (int side = 0; side < SideCount; ++side)
            state.version[side] = session.Version(side);
    }
    return state;
}

// The state after the window exchanged its sides: every per-side entry and
// the one-sided kinds exchanged, the buffers too.
inline ModelState Swapped(ModelState state)
{
    const auto swap = [](auto &perSide) { std::swap(perSide[LeftSide], perSide[RightSide]); };
    for (RowSnapshot &row : state.rows) {
        if (row.kind == RowKind::LeftOnly || row.kind == RowKind::RightOnly)
            row.kind = row.kind == RowKind::LeftOnly ? RowKind::RightOnly : RowKind::LeftOnly;
        swap(row.flags);
        swap(row.version);
        swap(row.baselineVersion);
        swap(row.lineNo);
        swap(row.text);
        swap(row.length);
        swap(row.segments);
        for (TextLocation &location : row.text)
            if (location.buffer == LeftSide || location.buffer == RightSide)
                location.buffer = SideCount - 1 - location.buffer;
    }
    swap(state.version);
    return state;
}

// One line per row: kind, then per side flags/version/line number/text.
inline void PrintTo(const ModelState &state, std::ostream *os)
{
    *os << "differences " << state.differenceCount << ", versions " << state.version[0] << "/"
        << state.version[1] << "/" << state.version[2] << "\n";
    for (const RowSnapshot &row : state.rows) {
        *os << "  kind " << int(row.kind);
        for (int side = 0; side < SideCount; ++side)
            *os << " | f" << int(row.flags[side]) << " v" << row.version[side] << " n"
                << row.lineNo[side] << " @" << row.text[side].buffer << ":" << row.text[side].offset
                << " s" << row.segments[side].Count();
        *os << "\n";
    }
}

} // namespace lmx::test
