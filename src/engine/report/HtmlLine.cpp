#include "src/engine/report/HtmlLine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lmx {

namespace {

// What a byte needs; Plain bytes are copied.
// Plain and Space first: the copying loop tests "kind > Space".
enum ByteClass : std::uint8_t { Plain, Space, Tab, LineFeed, Return, Entity, Control, High };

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

template<std::size_t N>
char *Put(char *out, const char (&literal)[N])
{
    return Put(out, literal, N - 1);
}

char *PutWindows1252(char *out, unsigned char b)
{
    const char16_t cp = b < 0xA0 ? Windows1252High[b - 0x80] : b;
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
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
}

} // namespace

char *EscapeLine(const char *bytes, std::size_t size, const LineStyle &style, char *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const bool utf8 = IsValidUtf8(bytes, size);
    const bool marks = style.showWhiteSpace;
    const unsigned tabStop = style.tabStop > 0 ? static_cast<unsigned>(style.tabStop) : 1;
    char *const limit = out + EscapedLineLimit;
    unsigned column = 0; // in characters, for the tab stops
    std::size_t i = 0;
    while (i < size && out < limit) {
        // Most bytes are plain or lone spaces, both copied as they are.  A
        // space met here never follows another: runs of spaces are taken
        // whole below, so only the next byte decides whether it is lone.
        const std::size_t stop = std::min(size, i + static_cast<std::size_t>(limit - out));
        const std::size_t start = i;
        while (i < stop) {
            const std::uint8_t kind = Classes.of[p[i]];
            if (kind != Plain && (kind != Space || marks || (i + 1 < size && p[i + 1] == ' ')))
                break;
            *out++ = static_cast<char>(p[i]);
            ++i;
        }
        column += static_cast<unsigned>(i - start);
        if (i >= stop)
            break;
        const unsigned char b = p[i];
        switch (Classes.of[b]) {
        case Plain:
            break; // taken above
        case Space:
            if (marks) {
                out = Put(out, "\xC2\xB7");
                ++i, ++column;
                break;
            }
            // A run: "&nbsp;" and spaces alternately, beginning with "&nbsp;".
            for (unsigned k = 0; i < size && p[i] == ' ' && out < limit; ++k, ++i, ++column)
                out = k % 2 == 0 ? Put(out, "&nbsp;") : Put(out, " ");
            break;
        case Tab: {
            unsigned width = tabStop - column % tabStop;
            column += width;
            if (marks)
                out = Put(out, "\xC2\xBB"), --width;
            for (unsigned k = 0; k < width; ++k)
                out = k % 2 == 0 ? Put(out, "&nbsp;") : Put(out, " ");
            ++i;
            break;
        }
        case LineFeed:
            out = marks ? Put(out, "\xC2\xB6") : Put(out, "&nbsp;");
            ++i, ++column;
            break;
        case Return:
            ++i, ++column;
            break;
        case Entity:
            out = b == '&'   ? Put(out, "&amp;")
                  : b == '<' ? Put(out, "&lt;")
                  : b == '>' ? Put(out, "&gt;")
                             : Put(out, "&quot;");
            ++i, ++column;
            break;
        case Control:
            *out++ = ' ';
            ++i, ++column;
            break;
        case High:
            if (utf8) {
                const std::size_t len = static_cast<std::size_t>(SequenceLength(b));
                out = Put(out, bytes + i, len);
                i += len;
            } else {
                out = PutWindows1252(out, b);
                ++i;
            }
            ++column;
            break;
        }
    }
    return out;
}

} // namespace lmx
