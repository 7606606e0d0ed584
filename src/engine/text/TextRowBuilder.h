// Turning parser blocks into the rows of a text comparison (inside the
// engine: TextComparisonJob::BuildModel drives it).
#pragma once

#include "rare/CancelFlag.h"
#include "src/engine/job/ComparisonSettings.h"
#include "src/engine/text/InlineDiffer.h"
#include "src/engine/text/TextRow.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace lmx {

// What one builder works on: a stretch of the blocks, from given lines of
// the two files on.  Several builders may run at once on separate stretches
// when no row can change the pairing of later lines (no resynchronisation):
// each has its own pool, inline differ and output.
struct RowLane
{
    const ComparisonSettings *settings = nullptr;
    // Seen before every row: once requested, the builder makes no more.
    const rare::CancelFlag *cancel = nullptr;
    std::array<const char *, SideCount> cursor{}; // the stretch's first line per file
    std::array<const char *, SideCount> end{};    // the ends of the file buffers
    std::array<std::int32_t, SideCount> lineNo{}; // the numbers of those lines
    // Unmarked segments of the left lines, one block per line in order
    // (read only); `preparedLines` of them, the first `lineNo[0]` skipped.
    const SegmentPool *prepared = nullptr;
    std::size_t preparedLines = 0;
    // Where the blocks of every LineIndex::Step-th left line begin, so
    // that a stretch does not read its way to its first line.
    const std::vector<SegmentPool::Position> *preparedMarks = nullptr;
    SegmentPool *pool = nullptr; // where new segments go
    InlineDiffer *differ = nullptr;
    // Where the rows go: the first `slotCount` into `slots` (a stretch of a
    // row array made ready), the others appended to `rows`.
    std::unique_ptr<ResultItem> *slots = nullptr;
    std::size_t slotCount = 0;
    std::vector<std::unique_ptr<ResultItem>> *rows = nullptr;
};

class TextRowBuilder
{
public:
    explicit TextRowBuilder(const RowLane &lane);

    // The `rowCount` rows of one block; answers how many rows the
    // empty-lines resynchronisation added to it.
    int AddBlock(RowKind kind, int rowCount);
    // Same rows for what is left of the files after the last block: left
    // lines each with the next right line, then any right lines left over.
    void AddTrailingRows();

    // Whether the lane's cancel request was made; the rows are then not
    // all made.
    bool Cancelled() const { return lane_.cancel && lane_.cancel->IsRequested(); }

private:
    void TakeLine(TextRow &row, int side);
    bool IsEmptyLine(const TextRow &row, int side) const;
    bool Resynchronise(TextRow &row);
    void Finish(std::unique_ptr<TextRow> row);
    SegmentArray Segments(const TextRow &row, int side, const std::uint8_t *marks);

    RowLane lane_;
    // Of the line just taken on each side: its display length, uncut, and
    // what follows its shown bytes.
    std::array<int, SideCount> shown_{};
    std::array<LineTail, SideCount> tail_{};
    std::array<std::vector<std::uint8_t>, SideCount> marks_;
    SegmentPool::Reader prepared_;
    std::size_t filled_ = 0; // slots filled
};

// One stretch of the blocks for one row builder.
struct LanePlan
{
    std::size_t firstBlock = 0;
    std::size_t endBlock = 0;                   // one past its last block
    std::array<std::size_t, SideCount> lines{}; // lines of each file before it
    std::size_t firstRow = 0;
    std::size_t rows = 0; // rows of its blocks (before any resynchronisation)
};

struct Block;

// How a model is built: in one stretch, or, when it is large, in up to
// eight at once (one per processor).  Without the empty-lines
// resynchronisation a block takes exactly the lines of its rows, so where
// each stretch starts in the files follows from the blocks before it; with
// it (`resynchronising`) there is one stretch.
std::vector<LanePlan> PlanLanes(const std::vector<Block> &blocks, bool resynchronising,
                                std::size_t rowsPerLane = 50000);

} // namespace lmx
