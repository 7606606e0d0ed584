// Text as a one-line message on a terminal shows it, and names quoted in
// such messages.
#pragma once

#include "rare/String.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace rare {

// Hands `text` to put(const char *piece, std::size_t length), in order, as a
// one-line message shows it: every control character (C0, DEL and the C1
// range U+0080..U+009F written in UTF-8) as a C escape ("\n", "\t", "\r",
// "\x1b", "\u0085"), so that the message stays one line and the text cannot
// send terminal control sequences.  Other bytes, UTF-8 or not, pass as
// given.  Allocates nothing: the failure reports use it too.
template<class Put>
void WritePrintable(std::string_view text, Put &&put)
{
    static const char hex[] = "0123456789abcdef";
    std::size_t plain = 0; // start of the run of bytes passed as given
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const bool c1 = b == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if ((b >= 0x20 && b != 0x7F) && !c1)
            continue;
        put(text.data() + plain, i - plain);
        if (c1) {
            const auto code = static_cast<unsigned char>(text[++i]);
            const char escape[] = {'\\', 'u', '0', '0', hex[code >> 4], hex[code & 15]};
            put(escape, sizeof escape);
        } else if (b == '\n' || b == '\t' || b == '\r') {
            const char escape[] = {'\\', b == '\n' ? 'n' : b == '\t' ? 't' : 'r'};
            put(escape, sizeof escape);
        } else {
            const char escape[] = {'\\', 'x', hex[b >> 4], hex[b & 15]};
            put(escape, sizeof escape);
        }
        plain = i + 1;
    }
    put(text.data() + plain, text.size() - plain);
}

// WritePrintable into a string.
std::string Printable(std::string_view text);

// Characters of a quoted name kept whole; a longer one keeps its first
// QuotedNameHead and last QuotedNameTail characters around "…" (its folder
// and its file name, for a path).
constexpr std::size_t QuotedNameHead = 150;
constexpr std::size_t QuotedNameTail = 150;

// A name (a path, an argument) as a one-line message quotes it: in single
// quotes, Printable, and cut to a few hundred characters.  Every message
// that quotes a name quotes it through this.  Characters are counted after
// the escapes, as UTF-8 sequences (a byte that begins none counts as one).
std::string QuotedName(std::string_view name);
// The same for a String, as a person reads it (ToTextUtf8).
std::string QuotedName(const String &name);

} // namespace rare
