/*
 * Classifies raw bytes as ASCII or well-formed UTF-8 and decodes single sequences. DecodeUtf8
 * makes no checks of its own: it relies on bytes of the kind IsValidUtf8 accepts and reads as many
 * as the lead byte announces.
 */
#include "src/engine/text/Utf8.h"

#include <cstring>

namespace lmx {

bool IsAscii(const char *bytes, std::size_t n)
{
    // Eight bytes at a time: the lines are long and mostly ASCII.
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t word;
        // Copied, not cast, because the bytes may start at any address. The mask tests the top bit
        // of each byte, so byte order does not matter.
        std::memcpy(&word, bytes + i, sizeof word);
        if (word & 0x8080808080808080ull)
            return false;
    }
    for (; i < n; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

bool IsValidUtf8(const char *bytes, std::size_t n)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    std::size_t i = 0;
    while (i < n) {
        // Most lines are ASCII: skip eight bytes at a time while they are.
        if (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, sizeof word);
            if ((word & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        char32_t cp;
        // C0 and C1 could only begin overlong forms, and F5 upwards only values above U+10FFFF.
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1, min = 0x80, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2, min = 0x800, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3, min = 0x10000, cp = c & 0x07;
        } else {
            return false;
        }
        // A lead with two continuation bytes needs n - i of at least 3.
        if (n - i <= static_cast<std::size_t>(extra))
            return false;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char t = p[i + k];
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // E0 80 80 decodes to 0, below its minimum 0x800; ED A0 80 gives the surrogate D800.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

char32_t DecodeUtf8(const char *bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes);
    const int n = Utf8SequenceLength(p[0]);
    if (n == 1)
        return p[0];
    // The shift leaves the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four.
    // C3 A9 gives 3, then 0xE9.
    char32_t cp = p[0] & (0x7F >> n);
    for (int k = 1; k < n; ++k)
        cp = (cp << 6) | (p[k] & 0x3F);
    return cp;
}

} // namespace lmx
