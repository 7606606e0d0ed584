// What a person sees of one stored line: the rules that every display of
// file text shares (the text panes, printing and the HTML report draw the
// runs; the clipboard takes the characters alone).
//
// - A line is read as UTF-8 when its bytes are valid UTF-8, else as
//   Windows-1252, so that every byte shows as some character.  The choice is
//   made per line.
// - Every character takes one column; a tab reaches the next multiple of the
//   tab stop.
// - Control bytes other than tab, line feed and carriage return show as a
//   space.  A carriage return takes its column but shows nothing, unless
//   white space is shown: then every carriage return, the one of a CR LF
//   line end included, shows ReturnMark, so that CR LF and LF differ.
// - A line shows at most its first MaxLineLength bytes, never cut inside a
//   UTF-8 character, and a row at most the bytes of its segments; a line
//   that goes on past what is shown ends in a Cut run, always.
// - The marks (TabMark, SpaceMark, ReturnMark, LineEndMark and CutMark) are
//   drawn by the display from the runs' kinds, all in one colour (the panes'
//   glyph colour); with the segments of a row, runs are split where the
//   inline-difference mark changes and carry it.
#pragma once

#include "src/engine/text/TextRow.h"
#include "src/engine/text/Utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace lmx {

enum class LineEncoding : std::uint8_t { Utf8, Windows1252 };

// UTF-8 when the bytes are valid UTF-8, else Windows-1252.
inline LineEncoding LineEncodingOf(const char *bytes, std::size_t size)
{
    return IsValidUtf8(bytes, size) ? LineEncoding::Utf8 : LineEncoding::Windows1252;
}

// The character of a byte in Windows-1252; the five bytes that it leaves
// unassigned give U+FFFD.
char32_t Windows1252CodePoint(unsigned char byte);

// The marks that ShowWhiteSpace draws: in a tab's first column, on each
// space, on each carriage return, and after the text of a line that has a
// line end.
constexpr char32_t TabMark = U'\u00BB';
constexpr char32_t SpaceMark = U'\u00B7';
constexpr char32_t ReturnMark = U'\u240D';
constexpr char32_t LineEndMark = U'\u00B6';
// The mark after the shown text of a line that goes on, always drawn.
constexpr char32_t CutMark = U'\u2026';

// Tab stops are 1 to this many columns (the setting TabStop); others are
// taken as the nearest of the two.
constexpr int MaxTabStop = 16;

// How a display shows white space: the settings TabStop and ShowWhiteSpace.
struct LineStyle
{
    int tabStop = 4;             // 1..MaxTabStop
    bool showWhiteSpace = false; // marks for tabs, spaces and line ends
};

enum class DisplayRunKind : std::uint8_t {
    Text,           // characters: `bytes` in `encoding`, one column each
    Tab,            // one tab, `columns` wide
    Space,          // `columns` spaces, which a display marks (only with
                    // showWhiteSpace; otherwise spaces are characters of the Text
                    // runs, which makes fewer and longer runs)
    CarriageReturn, // one carriage return, one column (only with
                    // showWhiteSpace; otherwise a lone one is a Text run of no
                    // bytes and that of CR LF part of the LineEnd); before a
                    // LineEnd when it is the line end's
    LineEnd,        // the line end (LF or CR LF, or the row's line-end
                    // segment): no column, always the last run
    Cut,            // the line goes on past the runs: no column, always the
                    // last run, in place of a LineEnd
};

// One piece of a line with one look: a display draws it at `column` and
// moves on by `columns`; the runs of a line follow each other without gap.
struct DisplayRun
{
    DisplayRunKind kind = DisplayRunKind::Text;
    // Part of an inline difference (the segments' mark); false without them.
    bool changed = false;
    LineEncoding encoding = LineEncoding::Utf8;
    std::size_t column = 0;  // first column, counted in characters from 0
    std::size_t columns = 0; // columns taken
    // Text: the bytes to show, in `encoding` and without control bytes (a
    // control byte comes as " ", a carriage return as nothing).  Tab, Space
    // and CarriageReturn: the line's bytes.  LineEnd and Cut: none.
    const char *bytes = nullptr;
    std::size_t size = 0;
};

// The runs of one line, from the left: a reader over bytes that it does not
// own.  A painter asks for the runs of a row's side with its segments; the
// HTML report for those of the whole line without them.
class DisplayRuns
{
public:
    // The stored line (the text of a row: the line end included) up to and
    // including its first line feed; nothing is changed.  The encoding is
    // that of the whole `size` bytes.  A line longer than MaxLineLength shows
    // the bytes that NextLine gives a row, then a Cut.
    DisplayRuns(const char *bytes, std::size_t size, const LineStyle &style);
    DisplayRuns(const char *bytes, std::size_t size, LineEncoding encoding, const LineStyle &style);

    // A line as a row shows it: the bytes that `segments` cover of the
    // `length` shown bytes at `text`, each run marked as its segments are,
    // then a line end or a Cut when the segments hold one.  `encoding` is
    // that of the whole line (LineEncodingOf its row text, as the report
    // reads it; a painter may keep it per row).  Nothing past `length` bytes
    // is read but, when the segments hold a line end, the CR or LF at
    // `length` that it stands for.
    DisplayRuns(const char *text, int length, const SegmentArray &segments, LineEncoding encoding,
                const LineStyle &style);

    LineEncoding Encoding() const { return encoding_; }
    // Every byte shown is below 0x80: a byte is a character and a column.
    bool Ascii() const { return ascii_; }

    // The next run into `run`; false after the last.
    bool Next(DisplayRun &run)
    {
        // Letters and spaces inline: lines are mostly words between spaces.
        if (pos_ < stop_) {
            const unsigned char b = bytes_[pos_];
            if (b >= firstLetter_)
                return TextRun(run);
            if (b == ' ')
                return SpaceRun(run);
        }
        return NextOther(run);
    }

private:
    // Runs from pos_, which is inside the stretch of one mark.
    bool TextRun(DisplayRun &run);
    std::size_t Characters(std::size_t from, std::size_t to) const;
    bool SpaceRun(DisplayRun &run);
    bool NextOther(DisplayRun &run);
    void NextStretch();
    void CutLongLine(std::size_t size);
    bool TailRun(DisplayRun &run);
    bool EndLine(DisplayRun &run);

    const unsigned char *bytes_;
    std::size_t end_;        // bytes to show
    std::size_t pos_ = 0;    // next byte
    std::size_t column_ = 0; // column of the next run
    std::size_t tabStop_;
    unsigned char firstLetter_; // the lowest byte of Text runs: ' ' or '!'
    LineEncoding encoding_;
    bool ascii_; // every byte is below 0x80: a byte is a character
    bool showWhiteSpace_;
    // What comes after the shown bytes and is still to come: nothing, the
    // row's line end (its CR first when that shows), or the Cut.
    enum class Tail : std::uint8_t { None, Return, LineEnd, Cut };
    Tail tail_ = Tail::None;
    bool tailMarked_ = false; // the line-end segment's mark
    // The segments: the stretch of equally marked ones that holds pos_ ends
    // at stop_ (never past end_; end_ itself without segments); the next
    // stretch starts with code segment_ at segmentPos_.
    const std::uint8_t *codes_ = nullptr;
    int segment_ = 0;
    int segmentLimit_ = 0; // codes before the line-end segment
    std::size_t segmentPos_ = 0;
    std::size_t stop_;
    bool marked_ = false;
};

inline bool DisplayRuns::TextRun(DisplayRun &run)
{
    // Bytes from firstLetter_ up are letters.  Eight bytes at a time, the
    // first byte below it found by its borrow, spare the processor a guess
    // per byte on short words.
    const std::size_t stop = stop_;
    const std::size_t start = pos_;
    std::size_t i = start + 1;
    for (;;) {
        if (i + 8 > stop) {
            while (i < stop && bytes_[i] >= firstLetter_)
                ++i;
            break;
        }
        std::uint64_t word;
        std::memcpy(&word, bytes_ + i, sizeof word);
        const std::uint64_t below =
            (word - firstLetter_ * 0x0101010101010101ull) & ~word & 0x8080808080808080ull;
        if (below) {
            // Exact up to the first byte below: a borrow starts there only.
            i += static_cast<std::size_t>(__builtin_ctzll(below)) / 8;
            break;
        }
        i += 8;
    }
    run.kind = DisplayRunKind::Text;
    run.changed = marked_;
    run.encoding = encoding_;
    run.column = column_;
    run.bytes = reinterpret_cast<const char *>(bytes_ + start);
    run.size = i - start;
    run.columns = ascii_ ? run.size : Characters(start, i);
    pos_ = i;
    column_ += run.columns;
    return true;
}

inline bool DisplayRuns::SpaceRun(DisplayRun &run)
{
    const std::size_t stop = stop_;
    const std::size_t start = pos_;
    std::size_t i = start + 1;
    while (i < stop && bytes_[i] == ' ')
        ++i;
    run.kind = DisplayRunKind::Space;
    run.changed = marked_;
    run.encoding = encoding_;
    run.column = column_;
    run.bytes = reinterpret_cast<const char *>(bytes_ + start);
    run.size = run.columns = i - start;
    pos_ = i;
    column_ += run.columns;
    return true;
}

// The characters of a Text run, appended; nothing for the other kinds (a
// display draws them).  A byte that is not part of a whole UTF-8 sequence of
// the run gives U+FFFD.
void AppendUtf16(const DisplayRun &run, std::u16string &out);
void AppendUtf8(const DisplayRun &run, std::string &out);

// The characters of the bytes of one line exactly as stored, tabs, control
// bytes and line end included, in the line's encoding: the plain text that
// the clipboard gets.
void AppendLineUtf16(const char *bytes, std::size_t size, std::u16string &out);
void AppendLineUtf8(const char *bytes, std::size_t size, std::string &out);

} // namespace lmx
