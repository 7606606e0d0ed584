/*
 * Escapes text into a string and shortens long names without splitting a UTF-8 sequence. Escaping
 * comes first, so both the count and the cut apply to the text as shown.
 */
#include "rare/Printable.h"

#include <vector>

namespace rare {

namespace {

bool IsContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where each character of `text` begins.
std::vector<std::size_t> CharacterStarts(std::string_view text)
{
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A continuation byte joins the character before it; at the very start there is none, so
        // it begins one.
        if (!IsContinuation(text[i]) || starts.empty())
            starts.push_back(i);
    }
    return starts;
}

} // namespace

std::string Printable(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    WritePrintable(text,
                   [&out](const char *piece, std::size_t length) { out.append(piece, length); });
    return out;
}

std::string QuotedName(std::string_view name)
{
    const std::string shown = Printable(name);
    const std::vector<std::size_t> starts = CharacterStarts(shown);
    if (starts.size() <= QuotedNameHead + QuotedNameTail)
        return "'" + shown + "'";
    const std::string_view view(shown);
    const std::size_t headEnd = starts[QuotedNameHead];
    // Of 400 characters, 0-149 and 250-399 stay. The length check above keeps the two parts from
    // overlapping.
    const std::size_t tailStart = starts[starts.size() - QuotedNameTail];
    return "'" + std::string(view.substr(0, headEnd)) + "\xE2\x80\xA6" + // "…"
           std::string(view.substr(tailStart)) + "'";
}

std::string QuotedName(const String &name)
{
    return QuotedName(name.ToTextUtf8());
}

} // namespace rare
