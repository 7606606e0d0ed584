#include "src/engine/update/UpdateResponse.h"

#include <limits>
#include <string_view>

namespace lmx {

namespace {

using View = std::u16string_view;

// Hands out the lines of a text: each ends at a line feed, a carriage return
// just before it is dropped, and text after the last line feed is never
// handed out.
class LineReader
{
public:
    explicit LineReader(View text)
        : text_(text)
    {}

    bool Next(View &line)
    {
        const std::size_t end = text_.find(u'\n', position_);
        if (end == View::npos)
            return false;
        line = text_.substr(position_, end - position_);
        if (!line.empty() && line.back() == u'\r')
            line.remove_suffix(1);
        position_ = end + 1;
        return true;
    }

private:
    View text_;
    std::size_t position_ = 0;
};

bool StartsWith(View text, View prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The value of a "key=value" line whose value is not empty.
bool KeyedValue(View line, View key, View &value)
{
    if (line.size() < key.size() + 2 || !StartsWith(line, key) || line[key.size()] != u'=')
        return false;
    value = line.substr(key.size() + 1);
    return true;
}

// An unsigned decimal number: digits only, the whole text, no overflow.
// Independent of any locale.
bool ParseDecimal(View text, std::uint32_t &out)
{
    if (text.empty())
        return false;
    std::uint64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - u'0');
        if (value > std::numeric_limits<std::uint32_t>::max())
            return false;
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

// "YYMMDD": each pair decimal, month 1-12, day 1-31.
bool ParseReleaseDate(View text, ReleaseDate &out)
{
    if (text.size() != 6)
        return false;
    std::uint32_t pair[3];
    for (int i = 0; i < 3; ++i) {
        if (!ParseDecimal(text.substr(2 * i, 2), pair[i]))
            return false;
    }
    if (pair[1] < 1 || pair[1] > 12 || pair[2] < 1 || pair[2] > 31)
        return false;
    out.year = 2000 + static_cast<int>(pair[0]);
    out.month = static_cast<int>(pair[1]);
    out.day = static_cast<int>(pair[2]);
    out.hour = 12;
    return true;
}

// Reads the six keyed lines of an offer, the first of them already in `line`.
bool ReadOffer(LineReader &lines, View line, UpdateInfo &offer)
{
    View value;
    if (!KeyedValue(line, u"InternalVersion", value) ||
        !ParseDecimal(value, offer.internalVersion) ||
        offer.internalVersion <= ProgramInternalVersion)
        return false;
    if (!lines.Next(line) || !KeyedValue(line, u"DisplayVersion", value))
        return false;
    offer.displayVersion = rare::String(value);
    if (!lines.Next(line) || !KeyedValue(line, u"ReleaseDate", value) ||
        !ParseReleaseDate(value, offer.releaseDate))
        return false;
    if (!lines.Next(line) || !KeyedValue(line, u"DownloadSize", value) ||
        !ParseDecimal(value, offer.downloadSize))
        return false;
    if (!lines.Next(line) || !KeyedValue(line, u"DownloadUrl", value))
        return false;
    offer.downloadUrl = rare::String(value);
    if (!IsWebAddress(offer.downloadUrl))
        return false;
    return lines.Next(line) && KeyedValue(line, u"Description", value) &&
           rare::Unescape(rare::String(value), offer.description);
}

// Equal ignoring the case of ASCII letters only (`lower` is lower case).
bool SameAsciiLetters(View text, View lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i] >= u'A' && text[i] <= u'Z' ? text[i] - u'A' + u'a' : text[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

} // namespace

UpdateResult ParseUpdateResponse(const rare::String &response, UpdateInfo &info)
{
    LineReader lines(response.View());
    View line;
    if (!lines.Next(line) || line.find(u"404") == View::npos)
        return NoUpdate;
    do {
        if (!lines.Next(line))
            return NoUpdate;
    } while (!line.empty());
    // The first body line says "No update" or is the first line of an offer.
    if (!lines.Next(line) || StartsWith(line, u"No update"))
        return NoUpdate;
    UpdateInfo offer;
    if (!ReadOffer(lines, line, offer))
        return NoUpdate;
    info = std::move(offer);
    return UpdateAvailable;
}

bool IsWebAddress(const rare::String &url)
{
    const View text = url.View();
    for (const char16_t c : text) {
        if (c <= u' ' || c == 0x7F || (c >= 0x80 && c <= 0x9F))
            return false;
    }
    const std::size_t schemeEnd = text.find(u"://");
    if (schemeEnd == View::npos)
        return false;
    if (!SameAsciiLetters(text.substr(0, schemeEnd), u"http") &&
        !SameAsciiLetters(text.substr(0, schemeEnd), u"https"))
        return false;
    // A host must follow: something before the path, query or fragment.
    const View rest = text.substr(schemeEnd + 3);
    return !rest.empty() && rest.front() != u'/' && rest.front() != u'?' && rest.front() != u'#';
}

} // namespace lmx
