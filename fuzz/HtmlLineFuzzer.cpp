// Arbitrary line bytes through EscapeLine with every tab stop and both
// white-space styles.  The text must be the one of the plain byte walk
// written out here (the rules of the report: a line up to its first line
// feed, UTF-8 or Windows-1252 by the validity of the bytes, tabs by
// characters, runs of spaces as "&nbsp;" and " ", the marks, the entities,
// a line longer than a row shows cut where NextLine cuts it and ended in
// "…"), and it must be valid UTF-8, hold "<",
// ">" and '"' only as entities and "&" only as the start of one, and stay
// within EscapedLineRoom.
#include "fuzz/FuzzCheck.h"
#include "src/engine/report/HtmlLine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

using namespace lmx;

namespace {

void PutCodePoint(std::string &out, char32_t c)
{
    char bytes[4];
    out.append(bytes, EncodeUtf8(c, bytes));
}

std::string PlainEscape(const char *bytes, std::size_t count, const LineStyle &style)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const bool utf8 = IsValidUtf8(bytes, count);
    std::size_t line =
        std::min(count, static_cast<std::size_t>(std::find(p, p + count, '\n') - p + 1));
    const LineStep step = NextLine(bytes, bytes + count);
    const bool cut = step.displayLength > step.length;
    if (cut)
        line = step.length;
    const unsigned tabStop = static_cast<unsigned>(std::clamp(style.tabStop, 1, MaxTabStop));
    std::string out;
    unsigned long column = 0;
    for (std::size_t i = 0; i < line; ++i) {
        const unsigned char b = p[i];
        if (b == '\t') {
            unsigned width = tabStop - column % tabStop;
            column += width;
            if (style.showWhiteSpace)
                out += "\xC2\xBB", --width;
            for (unsigned k = 0; k < width; ++k)
                out += k % 2 == 0 ? "&nbsp;" : " ";
            continue;
        }
        ++column;
        if (b == ' ') {
            const bool inRun = (i > 0 && p[i - 1] == ' ') || (i + 1 < line && p[i + 1] == ' ');
            std::size_t k = 0; // place in the run of spaces
            while (k < i && p[i - 1 - k] == ' ')
                ++k;
            out += style.showWhiteSpace ? "\xC2\xB7" : !inRun ? " " : k % 2 == 0 ? "&nbsp;" : " ";
        } else if (b == '\n') {
            out += style.showWhiteSpace ? "\xC2\xB6" : "&nbsp;";
        } else if (b == '\r') {
            if (style.showWhiteSpace)
                out += "\xE2\x90\x8D";
        } else if (b < 32) {
            out += ' ';
        } else if (b == '&' || b == '<' || b == '>' || b == '"') {
            out += b == '&' ? "&amp;" : b == '<' ? "&lt;" : b == '>' ? "&gt;" : "&quot;";
        } else if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (utf8) {
            const std::size_t length = static_cast<std::size_t>(Utf8SequenceLength(b));
            out.append(bytes + i, length);
            i += length - 1;
        } else {
            PutCodePoint(out, Windows1252CodePoint(b));
        }
    }
    if (cut)
        out += "\xE2\x80\xA6";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    LineStyle style;
    style.tabStop = 1 + data[0] % 16;
    style.showWhiteSpace = data[0] & 0x10;
    const char *bytes = reinterpret_cast<const char *>(data) + 1;
    const std::size_t count = size - 1;

    // A guard after the room catches a write past it even where the
    // sanitizer's red zone would not.
    static char room[EscapedLineRoom + 64];
    std::memset(room, 0x5A, sizeof room);
    char *const end = EscapeLine(bytes, count, style, room);
    FUZZ_CHECK(end >= room && end <= room + EscapedLineRoom);
    for (std::size_t k = EscapedLineRoom; k < sizeof room; ++k)
        FUZZ_CHECK(room[k] == 0x5A);
    const std::size_t written = static_cast<std::size_t>(end - room);
    FUZZ_CHECK(IsValidUtf8(room, written));

    const std::string_view text(room, written);
    FUZZ_CHECK(text == PlainEscape(bytes, count, style));
    static const std::string_view entities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;"};
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        FUZZ_CHECK(c != '<' && c != '>' && c != '"');
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 32);
        if (c != '&')
            continue;
        bool known = false;
        for (const std::string_view entity : entities)
            known = known || text.substr(k, entity.size()) == entity;
        FUZZ_CHECK(known);
    }
    return 0;
}
