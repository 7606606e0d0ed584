#include "src/engine/text/TextComparisonJob.h"

#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "rare/Thread.h"
#include "rare/UniqueFd.h"
#include "src/engine/text/DiffParser.h"
#include "src/engine/text/DiffRunner.h"
#include "src/engine/text/TextRowBuilder.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <latch>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace lmx {

namespace {

constexpr int BuiltSides[] = {LeftSide, RightSide};

// Lines prepared between two looks at the cancel request.
constexpr std::size_t CancelStretch = 4096;

bool EndsWithLineFeed(const std::unique_ptr<char[]> &buffer, std::int32_t size)
{
    return size > 0 && buffer[size - 1] == '\n';
}

// The final line-feed adjustment: when exactly one file ends with a line
// feed and the last block holds lines of that file only, the last two blocks
// change places, so that the lines of the file without the final line feed
// come after the other file's lines.
void AdjustFinalLineFeed(std::vector<Block> &blocks, const std::array<bool, SideCount> &endsWithLf)
{
    if (blocks.size() < 2 || endsWithLf[LeftSide] == endsWithLf[RightSide])
        return;
    Block &x = blocks.back();
    Block &y = blocks[blocks.size() - 2];
    const bool lastIsEndingFile = (x.kind == RowKind::RightOnly && endsWithLf[RightSide]) ||
                                  (x.kind == RowKind::LeftOnly && endsWithLf[LeftSide]);
    if (!lastIsEndingFile)
        return;
    const Block oldX = x;
    const Block oldY = y;
    y = {oldX.kind, oldY.firstRow, oldY.firstRow + oldX.lastRow - oldX.firstRow};
    x = {oldY.kind, y.lastRow + 1, oldX.lastRow};
}

} // namespace

TextComparisonJob::TextComparisonJob(const rare::String &leftPath, const rare::String &rightPath,
                                     const ComparisonSettings &settings)
    : ComparisonJob(settings)
{
    paths[LeftSide] = leftPath;
    paths[RightSide] = rightPath;
}

// The rows go first (they point into the buffers and the segment pool),
// then the buffers and the pool.
TextComparisonJob::~TextComparisonJob()
{
    items.clear();
    TextRow::TrimRows();
}

// The loader of Run, while diff runs: both files at once, whether they hold
// the same bytes (diff is then stopped), and what needs the files but not
// the blocks: the unmarked segments of every left line (most rows show them
// unchanged, and their right line shares them when it is the same) and
// memory for the rows, of which there are at least as many as either file
// has lines.
ResultCode TextComparisonJob::LoadAndPrepare(rare::CancelFlag *sameBytes)
{
    // The right file is loaded on a thread of its own, which also compares
    // the two files' bytes once the left one is loaded, while this thread
    // goes on with the left file's lines.
    ResultCode leftCode = ResultCode::Done;
    ResultCode rightCode = ResultCode::Done;
    std::latch leftLoaded(1);
    auto loadRight = [this, &leftCode, &rightCode, &leftLoaded, sameBytes] {
        rightCode = LoadSide(RightSide);
        leftLoaded.wait();
        if (leftCode == ResultCode::Done && rightCode == ResultCode::Done)
            NoteSameBytes(sameBytes);
        return 0;
    };
    rare::ThreadHandle right;
    const bool apart =
        rare::StartThread(right, std::function<int()>(loadRight)) && rare::ResumeThread(right);
    leftCode = LoadSide(LeftSide);
    leftLoaded.count_down();
    if (!apart)
        loadRight();
    std::size_t leftLines = 0;
    rare::ThreadHandle reserver;
    bool reserving = false;
    if (leftCode == ResultCode::Done) {
        leftLines = lineCount_[LeftSide];
        reserving = rare::StartThread(reserver, std::function<int()>([leftLines] {
                                          TextRow::ReserveRows(leftLines + 100);
                                          return 0;
                                      })) &&
                    rare::ResumeThread(reserver);
        PrepareLeftSegments(leftLines);
    }
    if (apart)
        rare::WaitThread(right);
    if (reserving)
        rare::WaitThread(reserver);
    if (CancelRequested())
        return ResultCode::Cancelled;
    if (leftCode != ResultCode::Done)
        return leftCode;
    if (rightCode != ResultCode::Done)
        return rightCode;
    loaded_ = true;
    const std::size_t rows = std::max(leftLines, lineCount_[RightSide]) + 100;
    // Made and emptied, not only reserved, so that its memory is touched
    // here and not while the builders wait for it.
    items.resize(rows);
    items.clear();
    TextRow::ReserveRows(rows); // what the reserver left to do
    return ResultCode::Done;
}

void TextComparisonJob::NoteSameBytes(rare::CancelFlag *sameBytes)
{
    sameBytes_ = size[LeftSide] == size[RightSide] &&
                 std::memcmp(buffer[LeftSide].get(), buffer[RightSide].get(),
                             static_cast<std::size_t>(size[LeftSide])) == 0;
    if (sameBytes_ && sameBytes)
        sameBytes->Request();
}

void TextComparisonJob::PrepareLeftSegments(std::size_t leftLines)
{
    const char *cursor = buffer[LeftSide].get();
    const char *end = cursor + size[LeftSide];
    std::uint8_t codes[Segment::MaxCount];
    for (std::size_t line = 0; cursor < end; ++line) {
        // A cancel is looked for between stretches of lines.
        if (line % CancelStretch == 0 && CancelRequested())
            return;
        if (line % LineIndex::Step == 0)
            preparedMarks_.push_back(segmentPool_.End());
        const LineStep step = NextLine(cursor, end);
        const LineTail tail = LineTailOf(cursor, step, end);
        segmentPool_.Append(codes, BuildSegmentCodes(cursor, step.length, tail, nullptr, codes));
        cursor = step.next;
    }
    preparedLines_ = leftLines;
}

void TextComparisonJob::SwapSides()
{
    ComparisonJob::SwapSides();
    for (auto &item : items)
        static_cast<TextRow &>(*item).SwapTextSides();
    std::swap(buffer[LeftSide], buffer[RightSide]);
    std::swap(size[LeftSide], size[RightSide]);
    std::swap(readOnly[LeftSide], readOnly[RightSide]);
    std::swap(loadStamp[LeftSide], loadStamp[RightSide]);
    std::swap(lineCount_[LeftSide], lineCount_[RightSide]);
    std::swap(lineIndex_[LeftSide], lineIndex_[RightSide]);
}

ResultCode TextComparisonJob::Run()
{
    // A file written to while it is compared is compared once more, as it
    // is then; a second change gives up rather than chase a file that is
    // always being written.
    ResultCode code = CompareOnce();
    if (code == ResultCode::FileChanged) {
        ForgetFiles();
        code = CompareOnce();
    }
    if (code == ResultCode::FileChanged) {
        for (const int side : BuiltSides) {
            if (files_[side].Changed()) {
                files_[side].SetChanged();
                problem[side] = files_[side].Problem();
            }
        }
    }
    for (const int side : BuiltSides)
        files_[side].Close();
    return code;
}

// One comparison of the two files as they are now: FileChanged when one of
// them changed meanwhile (nothing is built then).
ResultCode TextComparisonJob::CompareOnce()
{
    // Both files are opened and checked before diff runs, so that a file
    // that cannot be compared is named with its reason, and diff is given
    // the very files checked: a pipe put in a file's place later cannot
    // block it.
    for (const int side : BuiltSides) {
        if (!files_[side].Open(paths[side])) {
            problem[side] = files_[side].Problem();
            return FileMissingCode(side);
        }
    }
    if (CancelRequested())
        return ResultCode::Cancelled;
    // The files are loaded while diff runs: the two do not depend on each
    // other until the rows are built.
    rare::CancelFlag sameBytes;
    ResultCode loadCode = ResultCode::Done;
    rare::ThreadHandle loader;
    const bool parallel = rare::StartThread(loader,
                                            [this, &loadCode, &sameBytes] {
                                                loadCode = LoadAndPrepare(&sameBytes);
                                                return 0;
                                            }) &&
                          rare::ResumeThread(loader);
    if (!parallel) {
        loadCode = LoadFiles();
        if (sameBytes_)
            sameBytes.Request();
    }

    std::vector<Block> blocks;
    DiffRun run;
    run.cancel = CancelRequest().get();
    run.unneeded = &sameBytes;
    run.minimalBudgetMs = minimalBudgetMs_;
    DiffExtent extent;
    const ResultCode diffCode =
        DiffFiles(rare::DescriptorPath(files_[LeftSide].Fd()),
                  rare::DescriptorPath(files_[RightSide].Fd()), Settings(), blocks, run, &extent);
    if (parallel)
        rare::WaitThread(loader);
    if (CancelRequested())
        return ResultCode::Cancelled;
    if (loadCode != ResultCode::Done)
        return loadCode;
    for (const int side : BuiltSides) {
        if (files_[side].Changed()) {
            LMX_WARNING("the %s file changed while it was being compared",
                        side == LeftSide ? "left" : "right");
            return ResultCode::FileChanged;
        }
    }
    // Without a diff program to run every comparison fails alike, so that
    // the missing program is found out with the first pair.
    if (diffCode == ResultCode::DiffMissing || diffCode == ResultCode::DiffNotStarted)
        return diffCode;
    // The same bytes are the same under every option of diff: no
    // difference, whatever diff said before it was stopped.
    if (sameBytes_)
        return BuildModel({});
    if (diffCode != ResultCode::Done)
        return diffCode;
    // A hunk beyond a file's end is no difference of these files: the
    // program in diff's place is broken.
    if (!extent.Fits(lineCount_[LeftSide], lineCount_[RightSide])) {
        LMX_WARNING("diff.exe failed: its output names line %u of the left file (%zu lines) "
                    "or line %u of the right file (%zu lines)",
                    extent.left, lineCount_[LeftSide], extent.right, lineCount_[RightSide]);
        return ResultCode::DiffOutputUnusable;
    }
    mayNotBeMinimal = run.gaveUpMinimal;
    // BuildModel numbers the lines as it makes the rows.
    return BuildModel(std::move(blocks));
}

void TextComparisonJob::ForgetFiles()
{
    items.clear();
    lanePools_.clear();
    segmentPool_.Clear();
    preparedLines_ = 0;
    preparedMarks_ = {};
    for (const int side : BuiltSides) {
        lineIndex_[side].Clear();
        files_[side].Close();
        buffer[side].reset();
        size[side] = 0;
        lineCount_[side] = 0;
        readOnly[side] = false;
        loadStamp[side] = {};
        problem[side] = {};
    }
    loaded_ = false;
    sameBytes_ = false;
    mayNotBeMinimal = false;
}

ResultCode TextComparisonJob::LoadFiles()
{
    if (loaded_)
        return ResultCode::Done;
    for (const int side : BuiltSides) {
        const ResultCode code = LoadSide(side);
        if (code != ResultCode::Done)
            return code;
    }
    NoteSameBytes(nullptr);
    loaded_ = true;
    return ResultCode::Done;
}

ResultCode TextComparisonJob::LoadSide(int side)
{
    if (CancelRequested())
        return ResultCode::Cancelled;
    ComparedFile &file = files_[side];
    if ((!file.IsOpen() && !file.Open(paths[side])) || !file.Load(buffer[side], size[side])) {
        LMX_WARNING("%s file not found", side == LeftSide ? "left" : "right");
        problem[side] = file.Problem();
        return FileMissingCode(side);
    }
    lineCount_[side] = lineIndex_[side].Build(buffer[side].get(), buffer[side].get() + size[side]);
    loadStamp[side] = file.Stamp();
    readOnly[side] = rare::IsReadOnly(paths[side]);
    return ResultCode::Done;
}

const char *TextComparisonJob::BufferEndOf(const char *text) const
{
    if (const char *emptyEnd = EmptyLineTextEnd(text))
        return emptyEnd;
    for (const int side : BuiltSides) {
        const char *begin = buffer[side].get();
        if (begin && text >= begin && text <= begin + size[side])
            return begin + size[side];
    }
    return nullptr;
}

void TextComparisonJob::BuildSegments(TextRow &row, int side, const std::uint8_t *marks)
{
    const char *text = row.Text(side);
    if (!text) {
        row.SetSegments(side, SegmentArray());
        return;
    }
    const char *end = BufferEndOf(text);
    const int length = row.Length(side);
    LineTail tail = LineTail::None;
    if (end) {
        LineStep step = NextLine(text, end);
        step.length = static_cast<std::uint16_t>(length);
        tail = LineTailOf(text, step, end);
    }
    std::uint8_t codes[Segment::MaxCount];
    row.SetSegments(side,
                    segmentPool_.Add(codes, BuildSegmentCodes(text, length, tail, marks, codes)));
}

void TextComparisonJob::InlineDifferences(std::string_view a, std::string_view b,
                                          std::vector<std::uint8_t> &marksA,
                                          std::vector<std::uint8_t> &marksB)
{
    differ_.Compare(a, b, marksA, marksB);
}

ResultCode TextComparisonJob::BuildModel(std::vector<Block> blocks)
{
    const ResultCode code = LoadFiles();
    if (code != ResultCode::Done)
        return code;

    items.reserve(
        std::max(items.capacity(),
                 blocks.empty() ? 100 : static_cast<std::size_t>(blocks.back().lastRow) + 101));
    const std::array<bool, SideCount> endsWithLf = {EndsWithLineFeed(buffer[0], size[0]), false,
                                                    EndsWithLineFeed(buffer[2], size[2])};
    if (size[LeftSide] > 0 && size[RightSide] > 0 && Settings().ignoreBlanks == BlankRule::Compare)
        AdjustFinalLineFeed(blocks, endsWithLf);

    if (!Settings().ignoreEmptyLines)
        AddTrailingBlocks(blocks);
    std::vector<LanePlan> plans = PlanLanes(blocks, Settings().ignoreEmptyLines, rowsPerBuilder_);
    if (plans.size() > 1 && !BuildInLanes(blocks, plans) && !CancelRequested())
        plans = PlanLanes(blocks, true); // the files do not hold the lines the blocks say
    if (plans.size() == 1 && !CancelRequested())
        BuildInLanes(blocks, plans);
    // What only the building needed.
    preparedLines_ = 0;
    preparedMarks_ = {};
    for (LineIndex &index : lineIndex_)
        index.Clear();
    if (CancelRequested()) {
        // The rows made so far go here, on the worker, not where the job
        // is thrown away.
        items.clear();
        lanePools_.clear();
        return ResultCode::Cancelled;
    }
    return ResultCode::Done;
}

// Without the resynchronisation the rows after the last block are those of
// a Same block of the left lines that remain (each with the next right line,
// or none once the right file is used up), so they are added as blocks
// here, and long Same blocks are cut into pieces, for the builders to share.
void TextComparisonJob::AddTrailingBlocks(std::vector<Block> &blocks) const
{
    std::size_t leftLinesUsed = 0;
    for (const Block &block : blocks) {
        if (block.kind != RowKind::RightOnly)
            leftLinesUsed += block.lastRow - block.firstRow + 1;
    }
    const std::size_t leftLines = lineCount_[LeftSide];
    const std::int32_t next = blocks.empty() ? 0 : blocks.back().lastRow + 1;
    if (leftLines > leftLinesUsed)
        blocks.push_back(
            {RowKind::Same, next, next + static_cast<std::int32_t>(leftLines - leftLinesUsed) - 1});

    const std::int32_t piece =
        static_cast<std::int32_t>(std::max<std::size_t>(rowsPerBuilder_ / 4, 1));
    std::vector<Block> cut;
    cut.reserve(blocks.size());
    for (const Block &block : blocks) {
        Block rest = block;
        while (rest.kind == RowKind::Same && rest.lastRow - rest.firstRow + 1 > piece) {
            cut.push_back({RowKind::Same, rest.firstRow, rest.firstRow + piece - 1});
            rest.firstRow += piece;
        }
        cut.push_back(rest);
    }
    blocks = std::move(cut);
}

// Runs one row builder per plan, the first on this thread; the rows of the
// blocks go into their places in `items`, the rows after the last block are
// appended.  False (and no rows) when a stretch does not find its lines.
bool TextComparisonJob::BuildInLanes(const std::vector<Block> &blocks,
                                     const std::vector<LanePlan> &plans)
{
    const bool parallel = plans.size() > 1;
    if (parallel)
        items.resize(plans.back().firstRow + plans.back().rows);
    std::vector<std::unique_ptr<ResultItem>> trailing;
    std::vector<InlineDiffer> differs(plans.size() - 1);
    std::vector<char> failed(plans.size(), 0);
    lanePools_.clear();
    for (std::size_t p = 0; p < plans.size(); ++p)
        lanePools_.push_back(std::make_unique<SegmentPool>());

    auto runLane = [&](std::size_t p) {
        const LanePlan &plan = plans[p];
        RowLane lane;
        lane.settings = &Settings();
        lane.cancel = CancelRequest().get();
        for (const int side : BuiltSides) {
            const char *begin = buffer[side].get();
            lane.end[side] = begin + size[side];
            lane.cursor[side] = lineIndex_[side].Find(begin, lane.end[side], plan.lines[side]);
            lane.lineNo[side] = static_cast<std::int32_t>(plan.lines[side]);
            if (!lane.cursor[side]) {
                failed[p] = 1;
                return;
            }
        }
        lane.prepared = &segmentPool_;
        lane.preparedLines = preparedLines_;
        lane.preparedMarks = &preparedMarks_;
        lane.pool = lanePools_[p].get();
        lane.differ = p == 0 ? &differ_ : &differs[p - 1];
        if (parallel) {
            lane.slots = &items[plan.firstRow];
            lane.slotCount = plan.rows;
        }
        const bool last = p + 1 == plans.size();
        lane.rows = parallel ? &trailing : &items;
        const RowSlotClaim claim(plan.rows);
        TextRowBuilder builder(lane);
        for (std::size_t b = plan.firstBlock; b < plan.endBlock; ++b)
            builder.AddBlock(blocks[b].kind, blocks[b].lastRow - blocks[b].firstRow + 1);
        if (last)
            builder.AddTrailingRows();
    };

    std::vector<rare::ThreadHandle> helpers(plans.size());
    std::vector<char> started(plans.size(), 0);
    for (std::size_t p = 1; p < plans.size(); ++p) {
        started[p] = rare::StartThread(helpers[p], std::function<int()>([&runLane, p] {
                                           runLane(p);
                                           return 0;
                                       })) &&
                     rare::ResumeThread(helpers[p]);
    }
    runLane(0);
    for (std::size_t p = 1; p < plans.size(); ++p) {
        if (started[p])
            rare::WaitThread(helpers[p]);
        else
            runLane(p);
    }
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
        items.clear();
        lanePools_.clear();
        return false;
    }
    for (auto &row : trailing)
        items.push_back(std::move(row));
    return true;
}

void TextComparisonJob::NumberLines()
{
    std::array<std::int32_t, SideCount> counter{};
    for (auto &item : items) {
        auto &row = static_cast<TextRow &>(*item);
        for (const int side : BuiltSides) {
            const RowKind without = side == LeftSide ? RowKind::RightOnly : RowKind::LeftOnly;
            // A side made to show the other side's line (a copied line) has
            // that line, although it has no text of its own.
            const int shown = (row.flags[side] & RowFlag::OtherLine) ? SideCount - 1 - side : side;
            const bool hasLine =
                row.kind != without && row.kind != RowKind::Removed && row.Text(shown);
            row.SetLineNo(side, hasLine ? counter[side]++ : -1);
        }
    }
}

std::optional<std::string_view> TextComparisonJob::GetRowText(int side, int index) const
{
    const TextRow *row = RowAt(index);
    if (!row || side < 0 || side >= SideCount)
        return std::nullopt;
    return RowText(*row, side);
}

namespace {

// The bytes of the line at `text` up to `end` with its line end, when its
// display length is `length`: a line that was not cut needs no search for
// its line feed, it is right there (or the buffer ends).
std::size_t LineBytes(const char *text, int length, const char *end)
{
    if (length + 3 < MaxLineLength) { // cut lines are 1997 bytes or longer
        const char *after = text + length;
        if (after == end)
            return static_cast<std::size_t>(length);
        if (*after == '\n')
            return static_cast<std::size_t>(length) + 1;
        if (*after == '\r' && after + 1 < end && after[1] == '\n')
            return static_cast<std::size_t>(length) + 2;
    }
    return static_cast<std::size_t>(NextLine(text, end).next - text);
}

} // namespace

std::optional<std::string_view> TextComparisonJob::RowText(const TextRow &row, int side) const
{
    const std::uint8_t f = row.flags[side];
    if (f & RowFlag::Removed)
        return std::nullopt;
    const int from = (f & RowFlag::OtherLine) ? (side == LeftSide ? RightSide : LeftSide) : side;
    const char *text = row.Text(from);
    if (!text)
        return std::nullopt;
    const char *end = BufferEndOf(text);
    if (!end) {
        LMX_WARNING("a row points outside the compared files");
        return std::nullopt;
    }
    return std::string_view(text, LineBytes(text, row.Length(from), end));
}

} // namespace lmx
