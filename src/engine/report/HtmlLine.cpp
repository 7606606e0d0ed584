#include "src/engine/report/HtmlLine.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace lmx {

namespace {

// The words below are read with their first byte lowest.
static_assert(std::endian::native == std::endian::little);

// A short UTF-8 text made at compile time.
struct Utf8Text
{
    char bytes[4] = {};
    std::size_t size = 0;
};

constexpr Utf8Text Utf8Of(char32_t c)
{
    Utf8Text text;
    text.size = static_cast<std::size_t>(EncodeUtf8(c, text.bytes) - text.bytes);
    return text;
}

constexpr Utf8Text TabMarkText = Utf8Of(TabMark);
constexpr Utf8Text SpaceMarkText = Utf8Of(SpaceMark);
constexpr Utf8Text ReturnMarkText = Utf8Of(ReturnMark);
constexpr Utf8Text LineEndMarkText = Utf8Of(LineEndMark);
constexpr Utf8Text CutMarkText = Utf8Of(CutMark);

// The entity of each ASCII byte that HTML text may not hold as it is; the
// other ASCII bytes but the space are plain.
struct EntityTable
{
    std::string_view of[128];
    bool plain[256];
    constexpr EntityTable()
        : of()
        , plain()
    {
        Set('&', "&amp;");
        Set('<', "&lt;");
        Set('>', "&gt;");
        Set('"', "&quot;");
        for (int b = 0; b < 128; ++b)
            plain[b] = of[b].empty() && b != ' ';
    }
    constexpr void Set(char c, std::string_view entity)
    {
        of[static_cast<unsigned char>(c)] = entity;
    }
};
constexpr EntityTable Entities;

constexpr std::string_view Nbsp = "&nbsp;";

char *Put(char *out, const char *text, std::size_t size)
{
    std::memcpy(out, text, size);
    return out + size;
}

char *Put(char *out, std::string_view text)
{
    return Put(out, text.data(), text.size());
}

char *Put(char *out, const Utf8Text &text)
{
    return Put(out, text.bytes, text.size);
}

// Piece k of a run of blank columns: "&nbsp;" and " " alternately,
// beginning with "&nbsp;", so that a browser keeps every column.
char *PutBlank(char *out, std::size_t k)
{
    if (k % 2 != 0) {
        *out = ' ';
        return out + 1;
    }
    return Put(out, Nbsp);
}

constexpr std::uint64_t Ones = 0x0101010101010101ull;
constexpr std::uint64_t Highs = 0x8080808080808080ull;

// 0x80 in each byte of v that is zero.  Exact up to the first zero byte: a
// borrow starts only there, and may mark a byte above it that is not zero.
constexpr std::uint64_t ZeroBytes(std::uint64_t v)
{
    return (v - Ones) & ~v & Highs;
}

// 0x80 in each of the `take` first bytes of `word` (eight for a whole word)
// that is not copied as it is: an entity byte, a space before another one
// (or at the word's end, where the next word decides), and in a
// Windows-1252 line any byte above 0x7F.  Exact up to the first one; a byte
// marked past it is only taken the slow way.
std::uint64_t SpecialBytes(std::uint64_t word, std::size_t take, bool windows1252)
{
    // '"' 0x22 and '&' 0x26 differ in bit 2 only, '<' 0x3C and '>' 0x3E in bit 1.
    std::uint64_t special = ZeroBytes((word & (0xFB * Ones)) ^ ('"' * Ones)) |
                            ZeroBytes((word & (0xFD * Ones)) ^ ('<' * Ones));
    const std::uint64_t spaces = ZeroBytes(word ^ (' ' * Ones));
    special |= spaces & ((spaces >> 8) | (0x80ull << 56));
    if (windows1252)
        special |= word & Highs;
    return take < 8 ? special & ((1ull << (8 * take)) - 1) : special;
}

// The eight bytes of `line` from `at` on; where fewer remain, the last eight
// of the line shifted down to start at `at` (the line holds eight or more).
std::uint64_t LoadWord(std::string_view line, const char *at)
{
    const char *const end = line.data() + line.size();
    std::uint64_t word;
    if (end - at >= 8) {
        std::memcpy(&word, at, sizeof word);
        return word;
    }
    std::memcpy(&word, end - 8, sizeof word);
    return word >> (8 * (8 - (end - at)));
}

// A Text run, one piece per character (one per space in a run of spaces).
// Without marks the run holds the spaces.  `line` holds the bytes that the
// runs were made of, so the run's bytes may be read eight at a time with
// their neighbours (a control byte's run lies elsewhere); a whole word is
// written, the output advancing by the bytes copied.
char *PutText(const DisplayRun &run, std::string_view line, char *out)
{
    const auto *p = reinterpret_cast<const unsigned char *>(run.bytes);
    const std::size_t size = run.size;
    const bool windows1252 = run.encoding == LineEncoding::Windows1252;
    const bool inLine =
        line.size() >= 8 && run.bytes >= line.data() && run.bytes < line.data() + line.size();
    std::size_t i = 0;
    while (i < size) {
        unsigned char b = p[i];
        // Most bytes are copied as they are: eight are tested at once and
        // copied whole, the output advancing by those before the first that
        // is not.  The room's last eight bytes take the rest of the word.
        const std::size_t take = std::min<std::size_t>(8, size - i);
        if (inLine) {
            const std::uint64_t word = LoadWord(line, run.bytes + i);
            const std::uint64_t special = SpecialBytes(word, take, windows1252);
            const std::size_t plain =
                special ? static_cast<std::size_t>(__builtin_ctzll(special)) / 8 : take;
            std::memcpy(out, &word, sizeof word);
            out += plain;
            i += plain;
            if (plain == take)
                continue;
            b = p[i];
        }
        ++i;
        if (b == ' ' && i < size && p[i] == ' ') {
            // A run of spaces: "&nbsp;" first, so that a browser keeps them.
            out = PutBlank(out, 0);
            for (std::size_t k = 1; i < size && p[i] == ' '; ++k, ++i)
                out = PutBlank(out, k);
        } else if (b < 0x80) {
            out = Entities.plain[b] || b == ' ' ? (*out = static_cast<char>(b), out + 1)
                                                : Put(out, Entities.of[b]);
        } else if (windows1252) {
            out = EncodeUtf8(Windows1252CodePoint(b), out);
        } else {
            *out++ = static_cast<char>(b); // the line is valid UTF-8: copied as it is
        }
    }
    return out;
}

// With marks: one mark per space.
char *PutSpaces(const DisplayRun &run, char *out)
{
    for (std::size_t k = 0; k < run.columns; ++k)
        out = Put(out, SpaceMarkText);
    return out;
}

// The mark takes the first column.
char *PutTab(const DisplayRun &run, bool marks, char *out)
{
    std::size_t blanks = run.columns;
    if (marks)
        out = Put(out, TabMarkText), --blanks;
    for (std::size_t k = 0; k < blanks; ++k)
        out = PutBlank(out, k);
    return out;
}

} // namespace

char *EscapeLine(const char *bytes, std::size_t size, const LineStyle &style, char *out)
{
    // The runs show at most MaxLineLength bytes: the room holds them all.
    DisplayRuns runs(bytes, size, style);
    DisplayRun run;
    while (runs.Next(run)) {
        switch (run.kind) {
        case DisplayRunKind::Text:
            out = PutText(run, {bytes, size}, out);
            break;
        case DisplayRunKind::Space:
            out = PutSpaces(run, out);
            break;
        case DisplayRunKind::Tab:
            out = PutTab(run, style.showWhiteSpace, out);
            break;
        case DisplayRunKind::CarriageReturn:
            out = Put(out, ReturnMarkText);
            break;
        case DisplayRunKind::LineEnd:
            out = style.showWhiteSpace ? Put(out, LineEndMarkText) : Put(out, Nbsp);
            break;
        case DisplayRunKind::Cut:
            out = Put(out, CutMarkText);
            break;
        }
    }
    return out;
}

} // namespace lmx
