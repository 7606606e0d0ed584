// Byte-level UTF-8 helpers for file contents, which stay raw bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lmx {

// True when the n bytes form valid UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF, no sequence cut at the end).
bool IsValidUtf8(const char *bytes, std::size_t n);

// True when every byte is below 0x80.
bool IsAscii(const char *bytes, std::size_t n);

// The byte count of the sequence that `lead` starts in valid UTF-8: 1 for
// ASCII and for bytes that cannot start a sequence.
inline int Utf8SequenceLength(unsigned char lead)
{
    if (lead < 0xC0)
        return 1;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    return 4;
}

// The code point of the valid sequence at bytes (length from its lead byte).
char32_t DecodeUtf8(const char *bytes);

// Writes the 1 to 4 bytes of code point `cp` (a Unicode scalar value) at
// `out` and answers their end.
constexpr char *EncodeUtf8(char32_t cp, char *out)
{
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace lmx
