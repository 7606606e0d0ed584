// Arbitrary line bytes through EscapeLine with every tab stop and both
// white-space styles.  The text must be valid UTF-8, hold "<", ">" and '"'
// only inside nothing (they become entities) and "&" only as the start of
// an entity the escaper writes, stay within EscapedLineRoom, and stop only
// once it has reached EscapedLineLimit bytes.
#include "fuzz/FuzzCheck.h"
#include "src/engine/report/HtmlLine.h"

#include <algorithm>
#include <cstring>
#include <string_view>

using namespace lmx;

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
    static const std::string_view entities[] = {"&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;"};
    for (std::size_t k = 0; k < text.size(); ++k) {
        const char c = text[k];
        FUZZ_CHECK(c != '<' && c != '>' && c != '"');
        FUZZ_CHECK(c == '\t' || c == '\n' || c == '\r' || static_cast<unsigned char>(c) >= 32);
        if (c != '&')
            continue;
        bool known = false;
        for (const std::string_view entity : entities)
            known = known || text.substr(k, entity.size()) == entity;
        FUZZ_CHECK(known);
    }
    // Every input byte but a carriage return makes at least one byte, so a
    // text that stops short of the limit must hold the whole line.
    std::size_t shown = 0;
    for (std::size_t k = 0; k < count; ++k)
        shown += bytes[k] != '\r';
    FUZZ_CHECK(written >= std::min(shown, EscapedLineLimit));
    return 0;
}
