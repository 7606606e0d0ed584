// Arbitrary line pairs through the inline differences and the segments of
// the text model.  The marks must be those of the plain table walk written
// out here: cell (i, j) is the length of the longest common subsequence of
// a[i..) and b[j..); from (0, 0) equal bytes are taken together, otherwise
// the walk advances on b when advancing on a is strictly worse, else on a.
// The segments must cover the shown bytes exactly and end with the line end
// when there is one, or end in the cut when the line goes on or the codes
// did not fit in Segment::MaxCount, and be marked exactly where a character
// they hold has a marked byte.
#include "fuzz/FuzzCheck.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/engine/text/Utf8.h"

#include <cstring>
#include <string>
#include <vector>

using namespace lmx;

namespace {

void PlainMarks(std::string_view a, std::string_view b, std::vector<std::uint8_t> &ma,
                std::vector<std::uint8_t> &mb)
{
    const std::size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> cell(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            cell[i][j] =
                a[i] == b[j] ? cell[i + 1][j + 1] + 1 : std::max(cell[i + 1][j], cell[i][j + 1]);
    ma.assign(n, 1);
    mb.assign(m, 1);
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (a[i] == b[j])
            ma[i++] = 0, mb[j++] = 0;
        else if (cell[i + 1][j] < cell[i][j + 1])
            ++j;
        else
            ++i;
    }
}

void CheckSegments(const TextRow &row, int side, const char *text, int length, LineTail tail,
                   const std::uint8_t *marks)
{
    const SegmentArray &segments = row.Segments(side);
    const bool utf8 = IsValidUtf8(text, static_cast<std::size_t>(length));
    const int count = segments.Count();
    int at = 0;
    int k = 0;
    for (; k < count && at < length && segments[k] != Segment::Cut; ++k) {
        const std::uint8_t code = segments[k];
        const std::uint8_t type = code & Segment::TypeMask;
        int bytes = 1;
        if (type == Segment::Tab)
            FUZZ_CHECK(text[at] == '\t');
        else if (type == Segment::Space)
            FUZZ_CHECK(text[at] == ' ');
        else {
            FUZZ_CHECK(type >= Segment::RunBase && type - Segment::RunBase <= Segment::MaxRun);
            bytes = type - Segment::RunBase;
        }
        FUZZ_CHECK(bytes >= 1 && at + bytes <= length);
        // Each character of the segment is marked as the segment is.
        for (int c = at; c < at + bytes;) {
            int size = utf8 ? Utf8SequenceLength(static_cast<unsigned char>(text[c])) : 1;
            FUZZ_CHECK(c + size <= at + bytes); // never cut inside a character
            bool marked = false;
            for (int q = c; q < c + size; ++q)
                marked = marked || (marks && marks[q]);
            FUZZ_CHECK(marked == ((code & Segment::Marked) != 0));
            c += size;
        }
        at += bytes;
    }
    if (count > 0 && segments[count - 1] == Segment::Cut) {
        // The rest is not shown: the line goes on, or its codes were too many.
        FUZZ_CHECK(k + 1 == count);
        FUZZ_CHECK(tail == LineTail::Cut || count == Segment::MaxCount);
        return;
    }
    FUZZ_CHECK(tail != LineTail::Cut);
    FUZZ_CHECK(at == length);
    if (tail == LineTail::LineEnd) {
        FUZZ_CHECK(k + 1 == count);
        const std::uint8_t code = segments[k];
        FUZZ_CHECK((code & Segment::TypeMask) == Segment::LineEnd);
        FUZZ_CHECK(((code & Segment::Marked) != 0) == (marks && marks[length] != 0));
    } else {
        FUZZ_CHECK(k == count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    static TextComparisonJob job(rare::String(u"a"), rare::String(u"b"), ComparisonSettings{});
    const std::size_t split = (data[0] | data[1] << 8) % (size - 1);
    const std::string_view rest(reinterpret_cast<const char *>(data) + 2, size - 2);
    const std::string_view a = rest.substr(0, std::min<std::size_t>(split, MaxLineLength + 1));
    const std::string_view b =
        rest.substr(split, std::min<std::size_t>(rest.size() - split, MaxLineLength + 1));

    std::vector<std::uint8_t> ma, mb, pa, pb;
    job.InlineDifferences(a, b, ma, mb);
    PlainMarks(a, b, pa, pb);
    FUZZ_CHECK(ma == pa);
    FUZZ_CHECK(mb == pb);

    // Each line as a row of its own buffer: the shown bytes up to the first
    // CR or LF, then the line end if one follows.
    const std::string_view lines[2] = {a, b};
    const std::vector<std::uint8_t> *marks[2] = {&ma, &mb};
    for (int k = 0; k < 2; ++k) {
        const int side = k == 0 ? LeftSide : RightSide;
        const std::string_view line = lines[k];
        job.size[side] = static_cast<std::int32_t>(line.size());
        job.buffer[side] = std::make_unique<char[]>(line.size() + 1);
        std::memcpy(job.buffer[side].get(), line.data(), line.size());
        const LineStep step =
            NextLine(job.buffer[side].get(), job.buffer[side].get() + line.size());
        TextRow row(RowKind::Different);
        row.SetLine(side, job.buffer[side].get(), step.length);
        const LineTail tail =
            LineTailOf(row.Text(side), step, job.buffer[side].get() + line.size());
        const std::uint8_t *m = marks[k]->empty() ? nullptr : marks[k]->data();
        job.BuildSegments(row, side, m);
        CheckSegments(row, side, row.Text(side), step.length, tail, m);
        job.BuildSegments(row, side, nullptr);
        CheckSegments(row, side, row.Text(side), step.length, tail, nullptr);
    }
    return 0;
}
