#include "src/engine/TextComparisonJob.h"

#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "rare/Thread.h"
#include "rare/UniqueFd.h"
#include "src/engine/DiffParser.h"
#include "src/engine/DiffRunner.h"
#include "src/engine/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>
#include <utility>

namespace lmx {

namespace {

constexpr int BuiltSides[] = {LeftSide, RightSide};

bool IsLineEndByte(char c)
{
    return c == '\r' || c == '\n';
}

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

namespace {

std::size_t CountLines(const char *begin, const char *end)
{
    std::size_t lines = 0;
    for (const char *p = begin; p < end; ++lines) {
        const void *lf = std::memchr(p, '\n', end - p);
        p = lf ? static_cast<const char *>(lf) + 1 : end;
    }
    return lines;
}

} // namespace

// Work that needs the files but not the blocks, done while diff runs: the
// unmarked segments of every left line (most rows show them unchanged, and
// their right line shares them when it is the same), and memory for the
// rows, of which there are at least as many as either file has lines.
void TextComparisonJob::PrepareRows()
{
    const char *cursor = buffer[LeftSide].get();
    const char *end = cursor + size[LeftSide];
    const std::size_t leftLines = CountLines(cursor, end);
    const std::size_t rightLines =
        CountLines(buffer[RightSide].get(), buffer[RightSide].get() + size[RightSide]);
    const std::size_t rows = std::max(leftLines, rightLines) + 100;
    items.reserve(rows);
    TextRow::ReserveRows(rows);
    std::uint8_t codes[Segment::MaxCount];
    while (cursor < end) {
        const LineStep step = NextLine(cursor, end);
        const bool lineEnd = cursor + step.length < end && IsLineEndByte(cursor[step.length]);
        segmentPool_.Append(codes, BuildSegmentCodes(cursor, step.length, lineEnd, nullptr, codes));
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
}

int TextComparisonJob::Run()
{
    for (const int side : BuiltSides) {
        if (paths[side].IsEmpty() || !rare::FileExists(paths[side]))
            return ResultCode::FileMissing(side);
    }
    // The files are loaded while diff runs: the two do not depend on each
    // other until the rows are built.
    int loadCode = ResultCode::Done;
    rare::ThreadHandle loader;
    const bool parallel = rare::StartThread(loader,
                                            [this, &loadCode] {
                                                loadCode = LoadFiles();
                                                if (loadCode == ResultCode::Done)
                                                    PrepareRows();
                                                return 0;
                                            }) &&
                          rare::ResumeThread(loader);
    if (!parallel)
        loadCode = LoadFiles();

    const ComparisonSettings &settings = Settings();
    const DiffOptions options{settings.ignoreBlanks, settings.ignoreEmptyLines,
                              settings.ignoreCase};
    std::vector<Block> blocks;
    const int diffCode = DiffFiles(paths[LeftSide], paths[RightSide], options, blocks);
    if (parallel)
        rare::WaitThread(loader);
    if (diffCode != ResultCode::Done)
        return diffCode;
    if (loadCode != ResultCode::Done)
        return loadCode;
    // BuildModel numbers the lines as it makes the rows.
    return BuildModel(std::move(blocks));
}

int TextComparisonJob::LoadFiles()
{
    if (loaded_)
        return ResultCode::Done;
    for (const int side : BuiltSides) {
        if (!LoadFile(paths[side], buffer[side], size[side])) {
            LMX_WARNING("%s file not found", side == LeftSide ? "left" : "right");
            return ResultCode::FileMissing(side);
        }
        readOnly[side] = rare::IsReadOnly(paths[side]);
    }
    loaded_ = true;
    return ResultCode::Done;
}

bool TextComparisonJob::LoadFile(const rare::String &path, std::unique_ptr<char[]> &bytes,
                                 std::int32_t &byteCount)
{
    const std::int64_t fileSize = rare::FileSize(path);
    if (fileSize < 0)
        return false;
    if (fileSize > INT32_MAX) {
        LMX_WARNING("'%s' is too large to compare", path.ToUtf8().c_str());
        return false;
    }
    const std::int32_t wanted = static_cast<std::int32_t>(fileSize);
    std::unique_ptr<char[]> loaded(new (std::nothrow) char[wanted > 0 ? wanted : 1]);
    if (!loaded)
        LMX_OUT_OF_MEMORY();
    const rare::UniqueFd fd(::open(path.ToUtf8().c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) {
        LMX_WARNING("could not open '%s'", path.ToUtf8().c_str());
        return false;
    }
    // One read normally does it; the loop only covers interrupted reads.
    std::int32_t got = 0;
    while (got < wanted) {
        const ssize_t n = ::read(fd.Get(), loaded.get() + got, wanted - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<std::int32_t>(n);
    }
    if (got < wanted) {
        LMX_WARNING("cannot read '%s'\n%s", path.ToUtf8().c_str(),
                    rare::ErrorReport().ToUtf8().c_str());
        return false;
    }
    bytes = std::move(loaded);
    byteCount = wanted;
    return true;
}

LineStep TextComparisonJob::NextLine(const char *cursor, const char *end)
{
    if (cursor == EmptyLineText)
        return {cursor + 2, 0, 0};
    const char *lf = static_cast<const char *>(std::memchr(cursor, '\n', end - cursor));
    const char *next = lf ? lf + 1 : end;
    int shown = static_cast<int>(next - cursor);
    if (lf) {
        --shown;
        if (shown > 0 && lf[-1] == '\r')
            --shown;
    }
    int cut = std::min(shown, MaxLineLength);
    // Never cut inside a UTF-8 character: step back over its continuation
    // bytes (at most three) to the byte that starts it.
    if (cut < shown) {
        int back = 0;
        while (back < 3 && (static_cast<unsigned char>(cursor[cut - back]) & 0xC0) == 0x80)
            ++back;
        const unsigned char lead = static_cast<unsigned char>(cursor[cut - back]);
        if (back > 0 && lead >= 0xC0 && Utf8SequenceLength(lead) > back)
            cut -= back;
    }
    return {next, shown, static_cast<std::uint16_t>(cut)};
}

const char *TextComparisonJob::BufferEndOf(const char *text) const
{
    if (text == EmptyLineText)
        return EmptyLineText + 2;
    for (const int side : BuiltSides) {
        const char *begin = buffer[side].get();
        if (begin && text >= begin && text <= begin + size[side])
            return begin + size[side];
    }
    return nullptr;
}

void TextComparisonJob::BuildSegments(TextRow &row, int side, const std::uint8_t *marks)
{
    const char *text = row.text[side];
    if (!text) {
        row.segments[side].Clear();
        return;
    }
    const char *end = BufferEndOf(text);
    const int length = row.length[side];
    const bool hasLineEnd = end && text + length < end && IsLineEndByte(text[length]);
    std::uint8_t codes[Segment::MaxCount];
    row.segments[side] =
        segmentPool_.Add(codes, BuildSegmentCodes(text, length, hasLineEnd, marks, codes));
}

void TextComparisonJob::InlineDifferences(std::string_view a, std::string_view b,
                                          std::vector<std::uint8_t> &marksA,
                                          std::vector<std::uint8_t> &marksB)
{
    differ_.Compare(a, b, marksA, marksB);
}

// Walks the blocks with one cursor per file and makes the rows.
class TextComparisonJob::RowBuilder
{
public:
    explicit RowBuilder(TextComparisonJob &job)
        : job_(job)
    {
        for (const int side : BuiltSides) {
            cursor_[side] = job.buffer[side].get();
            end_[side] = cursor_[side] + job.size[side];
        }
    }

    // The rows of one block; answers how many rows the empty-lines
    // resynchronisation added.
    int AddBlock(RowKind kind, int rowCount)
    {
        int added = 0;
        for (int n = 0; n < rowCount; ++n) {
            auto row = std::make_unique<TextRow>(kind);
            if (kind != RowKind::LeftOnly)
                TakeLine(*row, RightSide);
            if (kind != RowKind::RightOnly)
                TakeLine(*row, LeftSide);
            if (kind == RowKind::Same && Resynchronise(*row)) {
                ++rowCount;
                ++added;
            }
            Finish(std::move(row));
        }
        return added;
    }

    // Same rows for what is left of the left file after the last block.
    void AddTrailingRows()
    {
        while (cursor_[LeftSide] < end_[LeftSide]) {
            auto row = std::make_unique<TextRow>(RowKind::Same);
            TakeLine(*row, LeftSide);
            TakeLine(*row, RightSide);
            Resynchronise(*row);
            Finish(std::move(row));
        }
    }

private:
    // The next line of a side into the row; a side whose file is used up
    // gives no line.
    void TakeLine(TextRow &row, int side)
    {
        if (cursor_[side] >= end_[side]) {
            shown_[side] = 0;
            return;
        }
        const LineStep step = NextLine(cursor_[side], end_[side]);
        row.text[side] = cursor_[side];
        row.length[side] = step.length;
        shown_[side] = step.displayLength;
        cursor_[side] = step.next;
    }

    bool IsEmptyLine(const TextRow &row, int side) const
    {
        if (shown_[side] == 0)
            return true;
        if (job_.Settings().ignoreBlanks == 0)
            return false;
        const auto *bytes = reinterpret_cast<const unsigned char *>(row.text[side]);
        return std::all_of(bytes, bytes + shown_[side], [](unsigned char c) { return c <= 32; });
    }

    // The empty-lines resynchronisation of a Same row: when exactly one of
    // its lines is empty, the other line is given back for the next row.  A
    // line is never given back when the other file is used up (it would be
    // given back for ever).  Answers true when the left line was given back.
    bool Resynchronise(TextRow &row)
    {
        if (!job_.Settings().ignoreEmptyLines || !row.text[LeftSide] || !row.text[RightSide])
            return false;
        const bool leftEmpty = IsEmptyLine(row, LeftSide);
        if (leftEmpty == IsEmptyLine(row, RightSide))
            return false;
        const int giveBack = leftEmpty ? RightSide : LeftSide;
        const int other = leftEmpty ? LeftSide : RightSide;
        if (cursor_[other] >= end_[other])
            return false;
        cursor_[giveBack] = row.text[giveBack];
        row.text[giveBack] = nullptr;
        row.length[giveBack] = 0;
        return giveBack == LeftSide;
    }

    // The inline marks of a Different row, the segments, and the append.
    // The inline marks of a Different row, the segments, the line numbers
    // (as NumberLines gives them) and the append.
    void Finish(std::unique_ptr<TextRow> owned)
    {
        TextRow &row = *owned;
        const std::uint8_t *marks[SideCount] = {};
        if (row.kind == RowKind::Different && row.text[LeftSide] && row.text[RightSide]) {
            job_.InlineDifferences(Compared(row, LeftSide), Compared(row, RightSide),
                                   marks_[LeftSide], marks_[RightSide]);
            for (const int side : BuiltSides)
                marks[side] = marks_[side].data();
        }
        for (const int side : BuiltSides) {
            if (row.text[side])
                row.segments[side] = Segments(row, side, marks[side]);
            row.lineNo[side] = row.text[side] ? lineCount_[side]++ : -1;
        }
        job_.items.push_back(std::move(owned));
    }

    // The segments of one side.  The two lines of a row without marks that
    // are byte for byte the same share one block.
    SegmentArray Segments(const TextRow &row, int side, const std::uint8_t *marks)
    {
        const char *text = row.text[side];
        const int length = row.length[side];
        const bool lineEnd = HasLineEnd(row, side);
        if (side == RightSide && !marks && row.text[LeftSide] && row.length[LeftSide] == length &&
            HasLineEnd(row, LeftSide) == lineEnd &&
            std::memcmp(row.text[LeftSide], text, length) == 0)
            return row.segments[LeftSide];
        if (side == LeftSide &&
            static_cast<std::size_t>(lineCount_[LeftSide]) < job_.preparedLines_) {
            // Read in any case: the reader keeps step with the left lines.
            SegmentArray prepared = prepared_.Next();
            if (!marks)
                return prepared;
        }
        std::uint8_t codes[Segment::MaxCount];
        return job_.segmentPool_.Add(codes, BuildSegmentCodes(text, length, lineEnd, marks, codes));
    }

    bool HasLineEnd(const TextRow &row, int side) const
    {
        const char *after = row.text[side] + row.length[side];
        return after < end_[side] && IsLineEndByte(*after);
    }

    // The bytes an inline comparison takes: the shown text and the first
    // line-end byte, so that CR LF against LF shows as a changed line end.
    std::string_view Compared(const TextRow &row, int side) const
    {
        return {row.text[side], row.length[side] + (HasLineEnd(row, side) ? 1u : 0u)};
    }

    TextComparisonJob &job_;
    std::array<const char *, SideCount> cursor_{};
    std::array<const char *, SideCount> end_{};
    std::array<int, SideCount> shown_{};
    std::array<std::int32_t, SideCount> lineCount_{};
    SegmentPool::Reader prepared_{job_.segmentPool_}; // PrepareRows's left segments
    std::array<std::vector<std::uint8_t>, SideCount> marks_;
};

int TextComparisonJob::BuildModel(std::vector<Block> blocks)
{
    const int code = LoadFiles();
    if (code != ResultCode::Done)
        return code;

    items.reserve(
        std::max(items.capacity(),
                 blocks.empty() ? 100 : static_cast<std::size_t>(blocks.back().lastRow) + 101));
    const std::array<bool, SideCount> endsWithLf = {EndsWithLineFeed(buffer[0], size[0]), false,
                                                    EndsWithLineFeed(buffer[2], size[2])};
    if (size[LeftSide] > 0 && size[RightSide] > 0 && Settings().ignoreBlanks == 0)
        AdjustFinalLineFeed(blocks, endsWithLf);

    RowBuilder builder(*this);
    // A block's rows are counted from its extent; the rows that the
    // resynchronisation adds inside it shift every later block with them.
    for (const Block &block : blocks)
        builder.AddBlock(block.kind, block.lastRow - block.firstRow + 1);
    builder.AddTrailingRows();
    preparedLines_ = 0;
    return ResultCode::Done;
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
                row.kind != without && row.kind != RowKind::Removed && row.text[shown];
            row.lineNo[side] = hasLine ? counter[side]++ : -1;
        }
    }
}

std::optional<std::string_view> TextComparisonJob::GetRowText(int side, int index) const
{
    const TextRow *row = RowAt(index);
    if (!row || side < 0 || side >= SideCount)
        return std::nullopt;
    const std::uint8_t f = row->flags[side];
    if (f & RowFlag::Removed)
        return std::nullopt;
    const int from = (f & RowFlag::OtherLine) ? (side == LeftSide ? RightSide : LeftSide) : side;
    const char *text = row->text[from];
    if (!text)
        return std::nullopt;
    const char *end = BufferEndOf(text);
    if (!end) {
        LMX_WARNING("row %d points outside the compared files", index);
        return std::nullopt;
    }
    return std::string_view(text, NextLine(text, end).next - text);
}

} // namespace lmx
