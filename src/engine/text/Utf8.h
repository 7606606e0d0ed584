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

} // namespace lmx
