// Searching the rows of a text comparison for a text.
#include "src/engine/text/TextComparisonJob.h"

#include "src/engine/text/Utf8.h"

#include <cstring>

namespace lmx {

namespace {

bool IsWordByte(unsigned char c)
{
    // Bytes of multi-byte characters count as letters, so "caf" does not
    // match as a word inside "café".
    return c >= 0x80 || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
           (c >= 'A' && c <= 'Z');
}

char32_t FoldCase(char32_t c)
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 32 : c;
    if (c >= 0x10000)
        return c;
    return rare::ToUpperChar(static_cast<char16_t>(c));
}

// A text as a sequence of units to compare, with the byte offset of each
// unit and one more for the end: characters of a valid UTF-8 text, bytes
// otherwise.  Case folding folds ASCII letters in any text and the other
// letters in UTF-8 text.
struct Units
{
    std::vector<char32_t> units;
    std::vector<int> offsets;

    bool utf8 = false;

    // decode: take characters when the text is valid UTF-8 beyond ASCII.
    void Fill(std::string_view text, bool decode)
    {
        units.clear();
        offsets.clear();
        utf8 =
            decode && !IsAscii(text.data(), text.size()) && IsValidUtf8(text.data(), text.size());
        std::size_t i = 0;
        while (i < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            const int width = utf8 ? Utf8SequenceLength(c) : 1;
            const char32_t unit = utf8 ? DecodeUtf8(text.data() + i) : c;
            units.push_back(utf8 || unit < 0x80 ? FoldCase(unit) : unit);
            offsets.push_back(static_cast<int>(i));
            i += width;
        }
        offsets.push_back(static_cast<int>(text.size()));
    }
};

class Matcher
{
public:
    Matcher(std::string_view text, const FindOptions &options)
        : text_(text)
        , options_(options)
    {
        if (!options.matchCase) {
            needleBytes_.Fill(text, false);
            needleChars_.Fill(text, true);
            textIsUtf8_ = needleChars_.utf8 || IsAscii(text.data(), text.size());
        }
    }

    bool Matches(std::string_view line)
    {
        if (text_.empty() || line.size() < text_.size())
            return false;
        if (options_.matchCase)
            return MatchesExactly(line);
        if (IsAscii(line.data(), line.size()))
            return MatchesAsciiFolded(line);
        // A UTF-8 line is searched by characters, any other by bytes, and
        // every line by bytes when the text itself is not UTF-8 (its bytes
        // are no characters and would otherwise match code points).
        hay_.Fill(line, textIsUtf8_);
        const auto &h = hay_.units;
        const auto &n = hay_.utf8 ? needleChars_.units : needleBytes_.units;
        if (n.size() > h.size())
            return false;
        for (std::size_t at = 0; at + n.size() <= h.size(); ++at) {
            if (std::equal(n.begin(), n.end(), h.begin() + at) &&
                IsWholeEnough(line, hay_.offsets[at], hay_.offsets[at + n.size()]))
                return true;
        }
        return false;
    }

private:
    // Most lines are ASCII: folded byte by byte, without decoding.
    bool MatchesAsciiFolded(std::string_view line) const
    {
        const auto &n = needleBytes_.units;
        for (std::size_t at = 0; at + n.size() <= line.size(); ++at) {
            std::size_t k = 0;
            while (k < n.size() && FoldCase(static_cast<unsigned char>(line[at + k])) == n[k])
                ++k;
            if (k == n.size() &&
                IsWholeEnough(line, static_cast<int>(at), static_cast<int>(at + n.size())))
                return true;
        }
        return false;
    }

    bool MatchesExactly(std::string_view line) const
    {
        for (std::size_t at = line.find(text_); at != std::string_view::npos;
             at = line.find(text_, at + 1)) {
            if (IsWholeEnough(line, static_cast<int>(at), static_cast<int>(at + text_.size())))
                return true;
        }
        return false;
    }

    // The whole-word rule: no word byte directly before or after.
    bool IsWholeEnough(std::string_view line, int begin, int end) const
    {
        if (!options_.wholeWord)
            return true;
        if (begin > 0 && IsWordByte(static_cast<unsigned char>(line[begin - 1])))
            return false;
        return end >= static_cast<int>(line.size()) ||
               !IsWordByte(static_cast<unsigned char>(line[end]));
    }

    std::string_view text_;
    FindOptions options_;
    Units needleBytes_; // ASCII letters folded
    Units needleChars_; // every letter folded when the text is UTF-8
    Units hay_;
    bool textIsUtf8_ = true;
};

} // namespace

int TextComparisonJob::FindFrom(int side, int start, int direction, std::string_view text,
                                const FindOptions &options) const
{
    const int count = ItemCount();
    if (count == 0)
        return -1;
    Matcher matcher(text, options);
    // start + direction, start + 2 direction, ... wrapping, start itself last.
    for (int step = 1; step <= count; ++step) {
        const int index = ((start + direction * step) % count + count) % count;
        const std::optional<std::string_view> line = GetRowText(side, index);
        if (line && matcher.Matches(*line))
            return index;
    }
    return -1;
}

int TextComparisonJob::FindNext(int side, int start, std::string_view text,
                                const FindOptions &options) const
{
    return FindFrom(side, start, +1, text, options);
}

int TextComparisonJob::FindPrevious(int side, int start, std::string_view text,
                                    const FindOptions &options) const
{
    return FindFrom(side, start, -1, text, options);
}

} // namespace lmx
