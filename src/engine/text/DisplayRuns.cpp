/*
 * Splits one stored line into display runs, left to right, and turns the characters of a run or
 * line into UTF-16 or UTF-8. The constructors settle the encoding, the end of the shown bytes and
 * the tail that comes after them. Next in the header handles letters and spaces and falls through
 * to NextOther for tabs, control bytes, a change of mark and the end, where TailRun takes over.
 * The calls share pos_, column_ and stop_ and only go forward, and runs point into the caller's
 * bytes, so those must outlive the reader and its runs.
 */
#include "src/engine/text/DisplayRuns.h"

#include <algorithm>

namespace lmx {

namespace {

// What a Text run shows for a control byte and for a carriage return.
constexpr char ShownControl[] = " ";
constexpr char ShownReturn[] = "";

// Windows-1252 characters of 0x80..0x9F; 0xA0..0xFF are U+00A0..U+00FF.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

constexpr char32_t Replacement = 0xFFFD;

std::size_t ClampedTabStop(const LineStyle &style)
{
    // The clamp comes before the cast, since a negative setting would turn into a huge unsigned
    // one. The lower bound of 1 also keeps the remainder in NextOther from dividing by zero: 0
    // gives 1, 40 gives 16.
    return static_cast<std::size_t>(std::clamp(style.tabStop, 1, MaxTabStop));
}

unsigned char FirstLetter(const LineStyle &style)
{
    // '!' is the byte after ' ', so a space then ends a Text run and becomes a Space run; with ' '
    // the bytes of "a b" stay one Text run.
    return style.showWhiteSpace ? '!' : ' ';
}

// Bytes of the line that a segment stands for (none for a line end or a
// code that names no run).
std::size_t SegmentBytes(std::uint8_t code)
{
    const int type = code & Segment::TypeMask;
    if (type == Segment::Tab || type == Segment::Space)
        return 1;
    // A run code carries its own length: RunBase + 5 stands for 5 bytes.
    return type > Segment::RunBase ? static_cast<std::size_t>(type - Segment::RunBase) : 0;
}

bool IsMarked(std::uint8_t code)
{
    return (code & Segment::Marked) != 0;
}

// Calls f with each character of the bytes; in UTF-8 a byte that does not
// start a whole sequence within them stands for U+FFFD.
template<class F>
void ForEachCharacter(const char *bytes, std::size_t size, LineEncoding encoding, F f)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    if (encoding == LineEncoding::Windows1252) {
        for (std::size_t i = 0; i < size; ++i)
            f(Windows1252CodePoint(p[i]));
        return;
    }
    for (std::size_t i = 0; i < size;) {
        const unsigned char lead = p[i];
        const std::size_t length = static_cast<std::size_t>(Utf8SequenceLength(lead));
        // Comparing with size - i cannot wrap, as i < size. A three-byte lead with two bytes left
        // gives one U+FFFD and moves on by one byte, so the next byte is judged by itself.
        if ((lead & 0xC0) == 0x80 || length > size - i) {
            f(Replacement);
            ++i;
        } else {
            f(length == 1 ? char32_t{lead} : DecodeUtf8(bytes + i));
            i += length;
        }
    }
}

void PutUtf16(char32_t c, std::u16string &out)
{
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // Surrogate pair: U+1F600 leaves 0xF600, whose upper bits 0x3D give 0xD83D and whose lower
        // ten bits 0x200 give 0xDE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

void PutUtf8(char32_t c, std::string &out)
{
    char bytes[4];
    out.append(bytes, EncodeUtf8(c, bytes));
}

} // namespace

char32_t Windows1252CodePoint(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? Windows1252High[byte - 0x80] : char32_t{byte};
}

DisplayRuns::DisplayRuns(const char *bytes, std::size_t size, const LineStyle &style)
    : bytes_(reinterpret_cast<const unsigned char *>(bytes))
    , end_(size)
    , tabStop_(ClampedTabStop(style))
    , firstLetter_(FirstLetter(style))
    , ascii_(IsAscii(bytes, size))
    , showWhiteSpace_(style.showWhiteSpace)
    , stop_(size)
{
    // An ASCII line is UTF-8: most lines are read once only.
    encoding_ = ascii_ ? LineEncoding::Utf8 : LineEncodingOf(bytes, size);
    // Comes after the encoding is settled, so bytes beyond the cut still count towards the
    // encoding and ascii_.
    CutLongLine(size);
}

DisplayRuns::DisplayRuns(const char *bytes, std::size_t size, LineEncoding encoding,
                         const LineStyle &style)
    : bytes_(reinterpret_cast<const unsigned char *>(bytes))
    , end_(size)
    , tabStop_(ClampedTabStop(style))
    , firstLetter_(FirstLetter(style))
    , encoding_(encoding)
    , ascii_(IsAscii(bytes, size))
    , showWhiteSpace_(style.showWhiteSpace)
    , stop_(size)
{
    CutLongLine(size);
}

// Keeps a pointer to the segments' codes, which must stay in place while runs are read. With stop_
// at 0 the first Next goes through NextStretch, which loads the first mark.
DisplayRuns::DisplayRuns(const char *text, int length, const SegmentArray &segments,
                         LineEncoding encoding, const LineStyle &style)
    : bytes_(reinterpret_cast<const unsigned char *>(text))
    , tabStop_(ClampedTabStop(style))
    , firstLetter_(FirstLetter(style))
    , encoding_(encoding)
    , showWhiteSpace_(style.showWhiteSpace)
    , codes_(segments.Data())
    , stop_(0)
{
    // The runs end where the segments end or at the line-end or cut segment.
    std::size_t covered = 0;
    const int count = segments.Count();
    for (; segmentLimit_ < count; ++segmentLimit_) {
        const std::uint8_t code = codes_[segmentLimit_];
        const int type = code & Segment::TypeMask;
        if (type == Segment::LineEnd || type == Segment::Cut) {
            tail_ = type == Segment::Cut ? Tail::Cut : Tail::LineEnd;
            tailMarked_ = type == Segment::LineEnd && IsMarked(code);
            break;
        }
        covered += SegmentBytes(code);
    }
    const std::size_t shown = static_cast<std::size_t>(std::max(length, 0));
    // The smaller count wins: segments covering 12 bytes of a length of 10 show 10.
    end_ = text ? std::min(covered, shown) : 0;
    // The CR gets its own run only if the segments reach `length`; otherwise text[shown] would not
    // be the byte after the last shown one, where TailRun points.
    if (!text)
        tail_ = Tail::None;
    else if (tail_ == Tail::LineEnd && showWhiteSpace_ && end_ == shown && text[shown] == '\r')
        tail_ = Tail::Return;
    ascii_ = IsAscii(text, end_);
}

void DisplayRuns::CutLongLine(std::size_t size)
{
    // Only a line of more bytes than a row shows can be cut.
    if (size <= static_cast<std::size_t>(MaxLineLength))
        return;
    const char *text = reinterpret_cast<const char *>(bytes_);
    const LineStep step = NextLine(text, text + size);
    if (step.displayLength > step.length) {
        // Both limits move together: Next reads up to stop_, so a stale one would show bytes
        // beyond the cut.
        end_ = stop_ = step.length;
        tail_ = Tail::Cut;
    }
}

std::size_t DisplayRuns::Characters(std::size_t from, std::size_t to) const
{
    if (encoding_ == LineEncoding::Windows1252)
        return to - from;
    // Continuation bytes belong to the character before them.
    std::size_t characters = 0;
    // The bytes 61 C3 A9 count as 2 here, but as 3 in Windows-1252.
    for (std::size_t i = from; i < to; ++i)
        characters += (bytes_[i] & 0xC0) != 0x80;
    return characters;
}

void DisplayRuns::NextStretch()
{
    // Neighbouring codes with the same mark are joined: 3 and 2 unmarked bytes, then 4 marked
    // ones, stop at 5 and then at 9. The outer loop repeats when a stretch adds no bytes.
    while (stop_ <= pos_ && segment_ < segmentLimit_) {
        marked_ = IsMarked(codes_[segment_]);
        while (segment_ < segmentLimit_ && IsMarked(codes_[segment_]) == marked_)
            segmentPos_ += SegmentBytes(codes_[segment_++]);
        stop_ = std::min(segmentPos_, end_);
    }
    // The caller has checked pos_ < end_, so this keeps pos_ < stop_, which TextRun and SpaceRun
    // need because they take the byte at pos_ untested.
    if (stop_ <= pos_)
        stop_ = end_;
}

bool DisplayRuns::NextOther(DisplayRun &run)
{
    run.encoding = encoding_;
    run.column = column_;
    if (pos_ >= end_)
        return TailRun(run);
    if (pos_ >= stop_)
        NextStretch();
    const unsigned char b = bytes_[pos_];
    // Tested again because Next skips its own tests when a stretch is used up.
    if (b >= firstLetter_)
        return TextRun(run);
    if (b == ' ')
        return SpaceRun(run);
    run.changed = marked_;
    run.bytes = reinterpret_cast<const char *>(bytes_ + pos_);
    run.size = 1;
    run.columns = 1;
    switch (b) {
    case '\t':
        run.kind = DisplayRunKind::Tab;
        // With a tab stop of 4, column 6 gives 2 columns and column 8 gives 4; the result is never
        // 0.
        run.columns = tabStop_ - column_ % tabStop_;
        break;
    case '\n':
        return EndLine(run);
    case '\r':
        if (showWhiteSpace_) {
            run.kind = DisplayRunKind::CarriageReturn; // a line feed may follow
            break;
        }
        // A CR that is the last shown byte is treated as a lone one, as nothing from end_ on is
        // read here.
        if (pos_ + 1 < end_ && bytes_[pos_ + 1] == '\n')
            return EndLine(run);
        run.kind = DisplayRunKind::Text;
        // An empty run that still keeps the column count of 1 set above.
        run.bytes = ShownReturn;
        run.size = 0;
        break;
    default:
        run.kind = DisplayRunKind::Text;
        run.bytes = ShownControl;
        break;
    }
    ++pos_;
    column_ += run.columns;
    return true;
}

bool DisplayRuns::TailRun(DisplayRun &run)
{
    switch (tail_) {
    case Tail::None:
        return false;
    case Tail::Return:
        // The row's CR LF: the CR is the byte after the shown ones.
        run.kind = DisplayRunKind::CarriageReturn;
        run.changed = tailMarked_;
        run.bytes = reinterpret_cast<const char *>(bytes_ + pos_);
        run.size = 1;
        run.columns = 1;
        ++column_;
        // pos_ stays at end_, so the next call comes back here and gives the LineEnd.
        tail_ = Tail::LineEnd;
        return true;
    case Tail::LineEnd:
        run.changed = tailMarked_;
        return EndLine(run);
    case Tail::Cut:
        run.kind = DisplayRunKind::Cut;
        run.changed = false;
        run.columns = 0;
        run.bytes = nullptr;
        run.size = 0;
        tail_ = Tail::None;
        return true;
    }
    return false;
}

// Callers set `changed` first, as it is left untouched here.
bool DisplayRuns::EndLine(DisplayRun &run)
{
    // What follows a line feed belongs to no line shown here.
    run.kind = DisplayRunKind::LineEnd;
    run.columns = 0;
    run.bytes = nullptr;
    run.size = 0;
    // Pulling the limits back to pos_ sends later calls to TailRun, and the cleared tail makes
    // them return false. Without that, a line feed among the shown bytes could be followed by a
    // second end or a Cut.
    end_ = stop_ = pos_;
    tail_ = Tail::None;
    return true;
}

void AppendUtf16(const DisplayRun &run, std::u16string &out)
{
    if (run.kind == DisplayRunKind::Text)
        ForEachCharacter(run.bytes, run.size, run.encoding, [&](char32_t c) { PutUtf16(c, out); });
}

void AppendUtf8(const DisplayRun &run, std::string &out)
{
    if (run.kind == DisplayRunKind::Text)
        ForEachCharacter(run.bytes, run.size, run.encoding, [&](char32_t c) { PutUtf8(c, out); });
}

// Needs the whole line: a piece of a Windows-1252 line may be valid UTF-8 by itself and be read
// differently.
void AppendLineUtf16(const char *bytes, std::size_t size, std::u16string &out)
{
    ForEachCharacter(bytes, size, LineEncodingOf(bytes, size),
                     [&](char32_t c) { PutUtf16(c, out); });
}

void AppendLineUtf8(const char *bytes, std::size_t size, std::string &out)
{
    ForEachCharacter(bytes, size, LineEncodingOf(bytes, size),
                     [&](char32_t c) { PutUtf8(c, out); });
}

} // namespace lmx
