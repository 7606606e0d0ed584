// Arbitrary lines through the display runs, as a stored line and as a row's
// side with the segments that the model builds for it (marks from the input)
// or with arbitrary segment codes.  The runs must follow each other without
// gap in columns, give tabs their width to the next stop, and take the
// line's bytes in order: a Text run its letters (or " " for a control byte,
// nothing for a carriage return without white space shown), a Space run its
// spaces, a CarriageReturn run a carriage return (only with white space
// shown), a line end or a cut last.  Whatever a line does not show, a cut
// says so.  Their characters must be valid UTF-16 and UTF-8, and with
// segments every run must carry the mark of the segments that its bytes
// are in.
#include "fuzz/FuzzCheck.h"
#include "src/engine/text/DisplayRuns.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace lmx;

namespace {

bool IsValidUtf16(const std::u16string &text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit >= 0xD800 && unit < 0xDC00) {
            if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000)
                return false;
            ++i;
        } else if (unit >= 0xDC00 && unit < 0xE000) {
            return false;
        }
    }
    return true;
}

struct Reached
{
    std::size_t offset = 0; // bytes taken
    bool cut = false;       // the runs ended in a cut
};

// Walks the runs over `bytes` [0, shown) and answers how far they went.
// `marked`, when given, holds the mark of each shown byte (a row: the
// carriage return of its line end is the byte at `shown`).
Reached CheckRuns(DisplayRuns &runs, const char *bytes, std::size_t shown, const LineStyle &style,
                  const std::vector<bool> *marked)
{
    const std::size_t tabStop = static_cast<std::size_t>(std::clamp(style.tabStop, 1, MaxTabStop));
    std::size_t offset = 0, column = 0;
    DisplayRun run;
    bool ended = false, lineEndNext = false, cut = false;
    int guard = 0;
    while (runs.Next(run)) {
        FUZZ_CHECK(!ended);
        FUZZ_CHECK(!lineEndNext || run.kind == DisplayRunKind::LineEnd);
        FUZZ_CHECK(++guard <= 1000000);
        FUZZ_CHECK(run.column == column);
        column += run.columns;
        const std::size_t at = offset;
        switch (run.kind) {
        case DisplayRunKind::Text:
            if (run.bytes == bytes + offset) {
                FUZZ_CHECK(run.size > 0 && offset + run.size <= shown);
                for (std::size_t k = 0; k < run.size; ++k) {
                    const unsigned char b = static_cast<unsigned char>(bytes[offset + k]);
                    FUZZ_CHECK(b >= (style.showWhiteSpace ? 0x21 : 0x20));
                }
                offset += run.size;
            } else {
                // A control byte or a lone carriage return, shown for itself.
                FUZZ_CHECK(offset < shown);
                const unsigned char b = static_cast<unsigned char>(bytes[offset++]);
                FUZZ_CHECK(b < 0x20 && b != '\t' && b != '\n');
                FUZZ_CHECK(b != '\r' || !style.showWhiteSpace);
                FUZZ_CHECK(run.columns == 1);
                FUZZ_CHECK(std::string(run.bytes, run.size) == (b == '\r' ? "" : " "));
            }
            {
                std::u16string utf16;
                AppendUtf16(run, utf16);
                FUZZ_CHECK(IsValidUtf16(utf16));
                std::string utf8;
                AppendUtf8(run, utf8);
                FUZZ_CHECK(IsValidUtf8(utf8.data(), utf8.size()));
            }
            break;
        case DisplayRunKind::Tab:
            FUZZ_CHECK(offset < shown && bytes[offset] == '\t');
            FUZZ_CHECK(run.columns >= 1 && run.columns <= tabStop);
            FUZZ_CHECK((run.column + run.columns) % tabStop == 0);
            ++offset;
            break;
        case DisplayRunKind::Space:
            FUZZ_CHECK(style.showWhiteSpace);
            FUZZ_CHECK(run.size == run.columns && run.size > 0 && offset + run.size <= shown);
            for (std::size_t k = 0; k < run.size; ++k)
                FUZZ_CHECK(bytes[offset + k] == ' ');
            offset += run.size;
            break;
        case DisplayRunKind::CarriageReturn:
            FUZZ_CHECK(style.showWhiteSpace && run.columns == 1 && run.size == 1);
            FUZZ_CHECK(*run.bytes == '\r');
            if (offset < shown) {
                FUZZ_CHECK(run.bytes == bytes + offset);
                ++offset;
            } else {
                // The row's CR LF, after its shown bytes.
                FUZZ_CHECK(marked && run.bytes == bytes + shown);
                lineEndNext = true;
            }
            break;
        case DisplayRunKind::LineEnd:
            FUZZ_CHECK(run.columns == 0);
            ended = true;
            lineEndNext = false;
            break;
        case DisplayRunKind::Cut:
            FUZZ_CHECK(run.columns == 0 && !run.changed);
            ended = cut = true;
            break;
        }
        if (marked) {
            FUZZ_CHECK(offset <= marked->size());
            for (std::size_t k = at; k < offset; ++k)
                FUZZ_CHECK((*marked)[k] == run.changed);
        }
    }
    FUZZ_CHECK(!lineEndNext);
    return {offset, cut};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    LineStyle style;
    style.tabStop = data[0] % 20; // some out of range: taken as 1 or 16
    style.showWhiteSpace = data[0] & 0x80;
    const std::uint8_t mode = data[1];
    const char *bytes = reinterpret_cast<const char *>(data) + 2;
    const std::size_t count = size - 2;

    // The stored line: every byte up to and including the first line feed,
    // or the bytes that a row shows of it and the cut.
    DisplayRuns stored(bytes, count, style);
    const std::size_t lineFeed = std::find(bytes, bytes + count, '\n') - bytes;
    const LineStep step = NextLine(bytes, bytes + count);
    const bool cut = step.displayLength > step.length;
    const Reached reached = CheckRuns(stored, bytes, count, style, nullptr);
    FUZZ_CHECK(reached.cut == cut);
    if (cut)
        FUZZ_CHECK(reached.offset == step.length);
    else
        FUZZ_CHECK(reached.offset == lineFeed ||
                   (reached.offset + 1 == lineFeed && bytes[reached.offset] == '\r' &&
                    lineFeed < count && !style.showWhiteSpace));
    if (lineFeed == count && !cut)
        FUZZ_CHECK(reached.offset == count);

    // A row's side: the shown bytes of the first line with the model's
    // segments, marked by the bits of the input.
    const int length = step.length;
    const LineTail tail = LineTailOf(bytes, step, bytes + count);
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(length) + 1);
    for (std::size_t k = 0; k < marks.size(); ++k)
        marks[k] = (mode >> (k % 8)) & 1;
    const SegmentArray segments =
        BuildSegmentArray(bytes, length, tail, mode & 1 ? marks.data() : nullptr);
    // The mark of each byte is that of its segment.
    std::vector<bool> marked;
    for (const std::uint8_t code : segments) {
        const int type = code & Segment::TypeMask;
        const int n = type == Segment::Tab || type == Segment::Space ? 1
                      : type > Segment::RunBase                      ? type - Segment::RunBase
                                                                     : 0;
        marked.insert(marked.end(), static_cast<std::size_t>(n), (code & Segment::Marked) != 0);
    }
    const LineEncoding encoding = LineEncodingOf(bytes, count);
    DisplayRuns row(bytes, length, segments, encoding, style);
    const Reached shown = CheckRuns(row, bytes, static_cast<std::size_t>(length), style, &marked);
    FUZZ_CHECK(shown.offset == std::min(marked.size(), static_cast<std::size_t>(length)));
    // A line that the row does not show whole says so.
    FUZZ_CHECK(shown.cut ||
               (shown.offset == static_cast<std::size_t>(length) && tail != LineTail::Cut));

    // Arbitrary codes over the same bytes: whatever they claim, the runs
    // stay inside the shown bytes (and the byte after them, which a row
    // with a line end has).
    const std::string line = std::string(bytes, count) + '\n';
    const SegmentArray codes(data + 2, static_cast<int>(std::min<std::size_t>(count, 255)));
    DisplayRuns odd(line.data(), length, codes, encoding, style);
    DisplayRun run;
    int guard = 0;
    while (odd.Next(run)) {
        FUZZ_CHECK(++guard <= 100000);
        if (run.size > 0 && run.bytes >= line.data() && run.bytes < line.data() + line.size())
            FUZZ_CHECK(run.bytes + run.size <= line.data() + length + 1);
    }
    return 0;
}
