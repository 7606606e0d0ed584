/*
 * Turns the raw bytes of one line into HTML text in the caller's buffer and answers the end of
 * what was written. A table sorts every byte value into a class; EscapeLine copies stretches of
 * plain bytes and lone spaces in bulk and sends the other classes through a switch. One validity
 * test over the whole line decides whether bytes from 0x80 up are read as UTF-8 or as
 * Windows-1252. Both ways of writing keep the same column count, on which the width of a tab
 * depends.
 */
#include "src/engine/HtmlLine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lmx {

namespace {

// What a byte needs; Plain bytes are copied.
enum ByteClass : std::uint8_t { Plain, Tab, Space, LineFeed, Return, Entity, Control, High };

// Filled at compile time. The loop sets the broad ranges and the lines after it overwrite single
// bytes, so their order matters: tab, line feed and return are Control at first, the space and the
// four entity characters Plain.
struct ClassTable
{
    std::uint8_t of[256];
    constexpr ClassTable()
        : of()
    {
        for (int b = 0; b < 256; ++b)
            of[b] = b < 32 ? Control : b < 128 ? Plain : High;
        of['\t'] = Tab;
        of[' '] = Space;
        of['\n'] = LineFeed;
        of['\r'] = Return;
        of['&'] = of['<'] = of['>'] = of['"'] = Entity;
    }
};
constexpr ClassTable Classes;

// Windows-1252 code points of 0x80..0x9F; the five unassigned bytes show as
// U+FFFD.  0xA0..0xFF are U+00A0..U+00FF.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

char *Put(char *out, const char *text, std::size_t size)
{
    std::memcpy(out, text, size);
    return out + size;
}

// For string literals: N counts the closing null, which is left out, so "&amp;" has N = 6 and
// writes 5 bytes.
template<std::size_t N>
char *Put(char *out, const char (&literal)[N])
{
    return Put(out, literal, N - 1);
}

// Needs b >= 0x80, since the table index is b - 0x80.
char *PutWindows1252(char *out, unsigned char b)
{
    const char16_t cp = b < 0xA0 ? Windows1252High[b - 0x80] : b;
    // Two bytes are enough below U+0800 and three for the rest, as no code point here exceeds
    // 0xFFFF. Byte 0x80 is U+20AC and becomes E2 82 AC; byte 0xE9 is U+00E9 and becomes C3 A9.
    if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
    } else {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    return out;
}

// Length of the UTF-8 sequence led by `b` (in a line known to be valid).
int SequenceLength(unsigned char b)
{
    // Right for lead bytes only. EscapeLine steps over the continuation bytes of each sequence, so
    // it never asks about one.
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
}

} // namespace

// The limit is tested before a step, not within it: a step begun just below the limit may end
// beyond it. The buffer therefore needs room past EscapedLineLimit for the longest step, which can
// be a tab of tabStop columns. No closing null is written.
char *EscapeLine(const char *bytes, std::size_t size, const LineStyle &style, char *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const bool utf8 = IsValidUtf8(bytes, size);
    // A tab stop of zero or less counts as 1, as the tab case divides by it.
    const unsigned tabStop = style.tabStop > 0 ? static_cast<unsigned>(style.tabStop) : 1;
    char *const limit = out + EscapedLineLimit;
    unsigned column = 0;   // in characters, for the tab stops
    unsigned spaceRun = 0; // spaces written so far in the current run
    for (std::size_t i = 0; i < size && out < limit; ++i) {
        // Most bytes are plain or lone spaces, both copied as they are: take
        // the whole run at once, as far as the limit.
        const std::size_t stop = std::min(size, i + static_cast<std::size_t>(limit - out));
        std::size_t end = i;
        while (end < stop) {
            const std::uint8_t kind = Classes.of[p[end]];
            // A space may stay in the bulk copy only when white space is not shown and neither
            // neighbour is a space. Runs of spaces go to the switch, because a browser folds
            // adjacent ordinary spaces into one.
            if (kind != Plain &&
                (kind != Space || style.showWhiteSpace || (end > 0 && p[end - 1] == ' ') ||
                 (end + 1 < size && p[end + 1] == ' ')))
                break;
            ++end;
        }
        if (end > i) {
            std::memcpy(out, bytes + i, end - i);
            out += end - i;
            // Everything in the run is a single byte for a single character, so bytes can be added
            // as columns.
            column += static_cast<unsigned>(end - i);
            spaceRun = 0;
            // One less than the end, because the loop's own ++i then moves on to the first byte
            // not copied.
            i = end - 1;
            continue;
        }
        const unsigned char b = p[i];
        switch (Classes.of[b]) {
        case Plain:
            *out++ = static_cast<char>(b);
            break;
        case Tab: {
            // Columns up to the next stop, at least one. With a tab stop of 8, column 3 gives 5
            // and column 8 gives 8.
            unsigned width = tabStop - column % tabStop;
            column += width;
            // The visible mark fills the first of the tab's columns, so one less is left to pad.
            if (style.showWhiteSpace)
                out = Put(out, "\xC2\xBB"), --width;
            // Non-breaking and ordinary spaces alternate, so that no two ordinary ones meet within
            // the tab and fold into one, while the line can still wrap there. A width of 5 is
            // written as three &nbsp; with two spaces between them.
            for (unsigned k = 0; k < width; ++k)
                out = k % 2 == 0 ? Put(out, "&nbsp;") : Put(out, " ");
            spaceRun = 0;
            continue; // the column has moved already
        }
        case Space:
            if (style.showWhiteSpace) {
                out = Put(out, "\xC2\xB7");
            } else if ((i > 0 && p[i - 1] == ' ') || (i + 1 < size && p[i + 1] == ' ')) {
                // Alternates as a tab does, starting with &nbsp; at the head of each run: three
                // spaces become &nbsp;, a space, &nbsp;.
                out = spaceRun % 2 == 0 ? Put(out, "&nbsp;") : Put(out, " ");
                ++spaceRun;
            } else {
                *out++ = ' ';
            }
            ++column;
            continue; // a space keeps the run going
        case LineFeed:
            // Writes something even when marks are off, so that a line holding nothing but its
            // line feed still yields content.
            out = style.showWhiteSpace ? Put(out, "\xC2\xB6") : Put(out, "&nbsp;");
            break;
        // Writes nothing, so a CR LF ending shows as its line feed alone.
        case Return:
            break;
        case Entity:
            out = b == '&'   ? Put(out, "&amp;")
                  : b == '<' ? Put(out, "&lt;")
                  : b == '>' ? Put(out, "&gt;")
                             : Put(out, "&quot;");
            break;
        // Control characters do not belong in HTML text; a space in their place keeps the columns
        // after them where they were.
        case Control:
            *out++ = ' ';
            break;
        case High:
            if (utf8) {
                const int len = SequenceLength(b);
                out = Put(out, bytes + i, static_cast<std::size_t>(len));
                // Skips the continuation bytes, the loop's ++i taking the last step. The whole
                // sequence counts as one column. It cannot reach past the end, as the line has
                // passed the validity test.
                i += static_cast<std::size_t>(len - 1);
            } else {
                out = PutWindows1252(out, b);
            }
            break;
        }
        // Reached by the classes that end a run of spaces and fill one column. Tab and Space leave
        // by continue, having moved the column themselves.
        spaceRun = 0;
        ++column;
    }
    return out;
}

} // namespace lmx
