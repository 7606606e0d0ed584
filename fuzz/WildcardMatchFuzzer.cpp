// Arbitrary patterns and names through rare::WildcardMatch, against a plain
// table match over whole characters ("*" any run of them, "?" one, a
// surrogate pair one character) for well-formed UTF-16.
#include "fuzz/FuzzCheck.h"
#include "rare/String.h"

#include <vector>

using namespace rare;

namespace {

std::vector<std::u16string> Characters(std::u16string_view s)
{
    std::vector<std::u16string> out;
    for (std::size_t k = 0; k < s.size();) {
        const bool pair = k + 1 < s.size() && s[k] >= 0xD800 && s[k] <= 0xDBFF &&
                          s[k + 1] >= 0xDC00 && s[k + 1] <= 0xDFFF;
        out.emplace_back(s.substr(k, pair ? 2 : 1));
        k += pair ? 2 : 1;
    }
    return out;
}

bool WellFormed(const std::vector<std::u16string> &chars)
{
    for (const std::u16string &c : chars)
        if (c.size() == 1 && c[0] >= 0xD800 && c[0] <= 0xDFFF)
            return false;
    return true;
}

bool Same(const std::u16string &a, const std::u16string &b, bool caseSensitive)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t k = 0; k < a.size(); ++k)
        if (!SameChar(a[k], b[k], caseSensitive))
            return false;
    return true;
}

bool PlainMatch(const std::vector<std::u16string> &p, const std::vector<std::u16string> &n,
                bool caseSensitive)
{
    // can[i][j]: p[i..) matches n[j..).
    std::vector<std::vector<char>> can(p.size() + 1, std::vector<char>(n.size() + 1, 0));
    can[p.size()][n.size()] = 1;
    for (std::size_t i = p.size(); i-- > 0;) {
        for (std::size_t j = n.size() + 1; j-- > 0;) {
            if (p[i] == u"*")
                can[i][j] = can[i + 1][j] || (j < n.size() && can[i][j + 1]);
            else if (j < n.size() && (p[i] == u"?" || Same(p[i], n[j], caseSensitive)))
                can[i][j] = can[i + 1][j + 1];
        }
    }
    return can[0][0];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1 || size > 2001)
        return 0;
    const bool caseSensitive = data[0] & 1;
    std::u16string all;
    // Two bytes a unit; a small alphabet half the time so that matches happen.
    const bool small = data[0] & 2;
    for (std::size_t k = 1; k + 1 < size; k += 2) {
        char16_t c = static_cast<char16_t>(data[k] | data[k + 1] << 8);
        if (small) {
            static const char16_t alphabet[] = u"*?aAbB\u00e9\u00c9\xD83D\xDE00\u0000";
            c = alphabet[c % (std::size(alphabet) - 1)];
        }
        all += c;
    }
    // The pattern ends at the first NUL, the name at the second, as the
    // terminated text WildcardMatch reads.
    const std::size_t cut = all.find(u'\0');
    const std::u16string pattern = all.substr(0, cut);
    std::u16string name = cut == std::u16string::npos ? u"" : all.substr(cut + 1);
    name = name.substr(0, name.find(u'\0'));
    const bool match = WildcardMatch(String(pattern), String(name), caseSensitive);
    const auto p = Characters(pattern), n = Characters(name);
    if (WellFormed(p) && WellFormed(n))
        FUZZ_CHECK(match == PlainMatch(p, n, caseSensitive));
    return 0;
}
