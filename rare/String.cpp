/*
 * Stores text as UTF-16, converts it to and from UTF-8, and builds searching, slicing, case
 * mapping, wildcard matching and escape decoding on that form. For names, a byte that is not valid
 * UTF-8 becomes a lone low surrogate on the way in and the same byte again on the way out; the
 * text conversions put U+FFFD there instead. Positions and lengths count UTF-16 units, so a
 * character outside the BMP takes two. The narrow form is made on request in a buffer the string
 * keeps.
 */
#include "rare/String.h"

#include "rare/Report.h"

#include <cstring>
#include <cwctype>
#include <locale.h>
#include <new>
#include <ostream>

namespace rare {

namespace {

constexpr char16_t ReplacementChar = 0xFFFD;

bool IsHighSurrogate(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

void AppendCodePoint(std::u16string &out, char32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        // Less 0x10000 the value fits in 20 bits, ten for each half: U+1F600 leaves 0xF600, which
        // gives D83D and DE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

// Decodes one UTF-8 sequence at s[i]; returns its length, or 0 when invalid
// (overlong forms, surrogates and values past U+10FFFF are invalid).
int DecodeUtf8(std::string_view s, std::size_t i, char32_t &cp)
{
    const auto b0 = static_cast<unsigned char>(s[i]);
    int len;
    char32_t min;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        len = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the
    // input counts as invalid.
    if (i + len > s.size())
        return 0;
    for (int k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min is the smallest value that needs this length: C0 AF decodes to 0x2F, below 0x80, and is
    // refused as overlong. ED A0 80 gives 0xD800, a surrogate, and is refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

bool IsEscapedByte(char16_t c)
{
    return c >= FirstEscapedByte && c <= LastEscapedByte;
}

// What an invalid byte becomes when decoding, and an unpaired surrogate
// when encoding: the byte itself (names), or U+FFFD (texts).
enum class Strays { Bytes, Replaced };

std::u16string DecodeUtf8Text(std::string_view narrow, Strays strays)
{
    std::u16string out;
    // Enough for any input, since no sequence yields more units than it has bytes; four bytes give
    // two units.
    out.reserve(narrow.size());
    for (std::size_t i = 0; i < narrow.size();) {
        char32_t cp;
        const int len = DecodeUtf8(narrow, i, cp);
        if (len == 0) {
            const auto byte = static_cast<unsigned char>(narrow[i]);
            // Bytes below 0x80 always decode, so the bytes kept here are 0x80 to 0xFF and land on
            // DC80 to DCFF.
            out.push_back(strays == Strays::Bytes ? char16_t(0xDC00 + byte) : ReplacementChar);
            // Steps over one byte only, so that in E2 41 42 just the E2 is a stray and the two
            // letters still decode.
            ++i;
        } else {
            AppendCodePoint(out, cp);
            i += len;
        }
    }
    return out;
}

// Writes the UTF-8 form of `wide` to `out` (room for NarrowCapacityFor
// units); returns the number of bytes written, terminator excluded.
std::size_t EncodeUtf8(std::u16string_view wide, char *out, Strays strays)
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        char32_t cp = wide[i];
        if (IsHighSurrogate(wide[i]) && i + 1 < wide.size() && IsLowSurrogate(wide[i + 1])) {
            // The reverse of AppendCodePoint: D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is
            // U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(wide[i]) || IsLowSurrogate(wide[i])) {
            if (strays == Strays::Replaced) {
                cp = ReplacementChar;
            } else if (IsEscapedByte(wide[i])) {
                // Written raw, past the encoding below, which would turn the unit into three bytes
                // instead of the one it stands for.
                out[n++] = static_cast<char>(wide[i] - 0xDC00);
                continue;
            } else {
                // Any other lone surrogate stands for no byte and has no UTF-8 form, so the
                // original unit is lost here.
                cp = '?';
            }
        }
        if (cp < 0x80) {
            out[n++] = static_cast<char>(cp);
        } else if (cp < 0x800) {
            out[n++] = static_cast<char>(0xC0 | (cp >> 6));
            out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out[n++] = static_cast<char>(0xE0 | (cp >> 12));
            out[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out[n++] = static_cast<char>(0xF0 | (cp >> 18));
            out[n++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out[n++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[n++] = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    out[n] = '\0';
    return n;
}

std::string EncodeUtf8(std::u16string_view wide, Strays strays)
{
    // Sized for the longest possible result including the terminator, then cut to the bytes really
    // written.
    std::string out(NarrowCapacityFor(wide.size()), '\0');
    out.resize(EncodeUtf8(wide, out.data(), strays));
    return out;
}

// Upper-case mapping of a fixed UTF-8 locale, so that the answer does not
// depend on whatever the process locale happens to be.
locale_t CaseLocale()
{
    // Made once, at the first use, and kept for the life of the process. If the system lacks
    // C.UTF-8, a copy of the global locale as it is at that moment serves instead.
    static const locale_t locale = [] {
        locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
        return l ? l : duplocale(LC_GLOBAL_LOCALE);
    }();
    return locale;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view narrow)
{
    return DecodeUtf8Text(narrow, Strays::Bytes);
}

std::string Utf16ToUtf8(std::u16string_view wide)
{
    return EncodeUtf8(wide, Strays::Bytes);
}

namespace {

// The index of the first unpaired surrogate at or after `from`, or npos.
std::size_t FindLoneSurrogate(std::u16string_view v, std::size_t from)
{
    for (std::size_t i = from; i < v.size(); ++i) {
        if (IsHighSurrogate(v[i]) && i + 1 < v.size() && IsLowSurrogate(v[i + 1]))
            ++i;
        else if (IsHighSurrogate(v[i]) || IsLowSurrogate(v[i]))
            return i;
    }
    return std::u16string_view::npos;
}

} // namespace

bool HasLoneSurrogates(const String &text)
{
    return FindLoneSurrogate(text.View(), 0) != std::u16string_view::npos;
}

String TextFromUtf8(std::string_view bytes)
{
    return String(std::u16string_view(DecodeUtf8Text(bytes, Strays::Replaced)));
}

String DisplayText(const String &text)
{
    std::size_t at = FindLoneSurrogate(text.View(), 0);
    if (at == std::u16string_view::npos)
        return text;
    std::u16string shown(text.View());
    // One unit replaces one unit, so positions stay valid and the search can go on right after the
    // last hit.
    for (; at != std::u16string_view::npos; at = FindLoneSurrogate(shown, at + 1))
        shown[at] = ReplacementChar;
    return String(std::u16string_view(shown));
}

String::String(const char16_t *wide)
    : wide_(wide ? wide : u"")
{}
String::String(char16_t c)
    : wide_(1, c)
{}
String::String(std::u16string_view wide)
    : wide_(wide)
{}
String::String(const char *narrow, CodePage)
    : wide_(Utf8ToUtf16(narrow ? narrow : ""))
{}
String::String(std::string_view narrow, CodePage)
    : wide_(Utf8ToUtf16(narrow))
{}
// Takes the wide text only; the narrow buffer is a cache that Narrow fills for each object.
String::String(const String &other)
    : wide_(other.wide_)
{}
String::String(String &&other) noexcept
    : wide_(std::move(other.wide_))
{
    // The standard leaves a moved-from string with unspecified contents; clearing it guarantees an
    // empty one.
    other.wide_.clear();
}
String::~String() = default;

String &String::operator=(const String &other)
{
    wide_ = other.wide_;
    return *this;
}

String &String::operator=(String &&other) noexcept
{
    wide_ = std::move(other.wide_);
    other.wide_.clear();
    return *this;
}

String &String::operator=(const char16_t *wide)
{
    wide_ = wide ? wide : u"";
    return *this;
}

String &String::Append(char16_t c)
{
    wide_.push_back(c);
    return *this;
}

String &String::Append(const char16_t *wide)
{
    if (wide)
        wide_.append(wide);
    return *this;
}

String &String::Append(const String &other)
{
    wide_.append(other.wide_);
    return *this;
}

String &String::Append(std::u16string_view wide)
{
    wide_.append(wide);
    return *this;
}

// Encodes anew at each call, so the result matches the text at that time and does not follow later
// changes. The pointer belongs to this object: a later call may overwrite the buffer or, for a
// longer text, replace it. Although const, the method writes the cache, so threads sharing one
// object must take turns.
const char *String::Narrow(CodePage) const
{
    const std::size_t needed = NarrowCapacityFor(wide_.size());
    if (narrowCapacity_ < needed) {
        // The nothrow form answers null on failure, which leads to the fatal report instead of an
        // exception.
        narrow_.reset(new (std::nothrow) char[needed]);
        if (!narrow_)
            LMX_OUT_OF_MEMORY();
        narrowCapacity_ = needed;
    }
    EncodeUtf8(wide_, narrow_.get(), Strays::Bytes);
    return narrow_.get();
}

void String::ReleaseNarrow() const
{
    // Both go together: a capacity left behind would make Narrow skip the allocation and write
    // through a null pointer.
    narrow_.reset();
    narrowCapacity_ = 0;
}

std::string String::ToUtf8() const
{
    return EncodeUtf8(wide_, Strays::Bytes);
}

std::string String::ToTextUtf8() const
{
    return EncodeUtf8(wide_, Strays::Replaced);
}

char16_t String::CharAt(int index) const
{
    // An index outside the text reads as NUL, so callers can look one past the end without a
    // length check.
    return index >= 0 && index < Length() ? wide_[index] : u'\0';
}

bool String::Equals(const char16_t *wide) const
{
    return wide_ == (wide ? wide : u"");
}

int String::Find(char16_t c, int start) const
{
    if (start < 0 || start >= Length())
        return -1;
    const auto pos = wide_.find(c, start);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int String::Find(const String &text, int start) const
{
    // An empty text is never found. Replace relies on this, since an empty match would not move it
    // forward and its loop would not end.
    if (text.IsEmpty() || start < 0 || start >= Length())
        return -1;
    const auto pos = wide_.find(text.wide_, start);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int String::ReverseFind(char16_t c) const
{
    const auto pos = wide_.rfind(c);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

int String::ReverseFind(const String &text) const
{
    if (text.IsEmpty())
        return -1;
    const auto pos = wide_.rfind(text.wide_);
    return pos == std::u16string::npos ? -1 : static_cast<int>(pos);
}

bool String::StartsWith(const String &text) const
{
    // An empty prefix answers false, unlike the standard starts_with; EndsWith treats an empty
    // suffix the same way.
    return !IsEmpty() && !text.IsEmpty() && View().starts_with(text.View());
}

bool String::EndsWithChar(char16_t c) const
{
    return !IsEmpty() && wide_.back() == c;
}

bool String::EndsWith(const String &text) const
{
    return !IsEmpty() && !text.IsEmpty() && View().ends_with(text.View());
}

String String::Left(int n) const
{
    if (n <= 0)
        return String();
    // substr stops at the end of the text, so an n beyond the length gives the whole string.
    return String(View().substr(0, static_cast<std::size_t>(n)));
}

// end is a position just past the last unit, not a count: Mid(2, 5) of "abcdef" is "cde". An end
// past the text is pulled back, but start must not be negative, since substr would throw
// std::out_of_range.
String String::Mid(int start, int end) const
{
    if (start >= Length() || end <= start)
        return String();
    if (end > Length())
        end = Length();
    return String(View().substr(start, end - start));
}

String String::Mid(int start) const
{
    if (start >= Length())
        return String();
    return String(View().substr(start));
}

void String::Clear()
{
    wide_.clear();
}

void String::RemoveLeft(int n)
{
    // erase stops at the end of the text, so a large n empties it; zero or less changes nothing.
    if (n > 0)
        wide_.erase(0, static_cast<std::size_t>(n));
}

void String::Truncate(int index)
{
    // Only ever shortens; an index at or past the end must not make resize pad the text with NULs.
    if (index >= 0 && index < Length())
        wide_.resize(index);
}

void String::TrimLeft()
{
    int n = 0;
    while (n < Length() && IsBlankChar(wide_[n]))
        ++n;
    RemoveLeft(n);
}

void String::TrimRight()
{
    int end = Length();
    while (end > 0 && IsBlankChar(wide_[end - 1]))
        --end;
    Truncate(end);
}

void String::MakeUpper()
{
    // One unit maps to one unit, so length and positions stay the same. Surrogate halves come back
    // unchanged, which leaves characters outside the BMP in their case.
    for (auto &c : wide_)
        c = ToUpperChar(c);
}

// Builds the result apart and assigns it last, so find and replacement may be this very string.
// The search goes on after each match and never looks into inserted text: "aa" to "a" in "aaa"
// matches at 0, copies the rest from 2 and gives "aa" with a count of 1.
int String::Replace(const String &find, const String &replacement, bool all)
{
    std::u16string result;
    int p = 0, count = 0;
    for (;;) {
        const int at = Find(find, p);
        if (at < 0)
            break;
        result.append(wide_, p, at - p).append(replacement.wide_);
        ++count;
        p = at + find.Length();
        if (!all)
            break;
    }
    if (count > 0) {
        result.append(wide_, p, std::u16string::npos);
        wide_ = std::move(result);
    }
    return count;
}

bool IsBlankChar(char16_t c)
{
    switch (c) {
    case 0x20:
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x85:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        // The gap at 0x2007 is deliberate in effect: it is a no-break space, and like 0xA0 and
        // 0x202F it is not blank here, so trimming keeps it.
        return (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A);
    }
}

int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    return -1;
}

char16_t ToUpperChar(char16_t c)
{
    // ASCII is settled without the locale, whose lookup is needed only for the rest.
    if (c < 0x80)
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    if (IsHighSurrogate(c) || IsLowSurrogate(c))
        return c;
    const wint_t upper = towupper_l(static_cast<wint_t>(c), CaseLocale());
    // An upper-case form outside the BMP would not fit in one unit, so the character then stays as
    // it is.
    return upper < 0x10000 ? static_cast<char16_t>(upper) : c;
}

bool SameChar(char16_t a, char16_t b, bool caseSensitive)
{
    return a == b || (!caseSensitive && ToUpperChar(a) == ToUpperChar(b));
}

std::uint32_t ByteSwap32(std::uint32_t v)
{
    // Moves each byte to its mirrored place: 0x11223344 becomes 0x44332211.
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}

namespace {

// The code units of the character at `s`: 2 for a surrogate pair, else 1.
int CharUnits(const char16_t *s)
{
    // Needs a terminated text: s[1] is read only after a high surrogate, so at worst it is the
    // terminator.
    return s[0] >= 0xD800 && s[0] <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF ? 2 : 1;
}

} // namespace

bool WildcardMatch(const String &pattern, const String &name, bool caseSensitive)
{
    // "?" and each step of "*" take whole characters, so a character
    // outside the BMP counts as one.
    const char16_t *p = pattern.Wide();
    const char16_t *n = name.Wide();
    // The part before the first star has to match from the start of the name, with nothing to fall
    // back on. A pattern that ends early fails here too, as its terminator differs from the name's
    // next character.
    while (*n && *p != u'*') {
        if (*p == u'?') {
            ++p, n += CharUnits(n);
            continue;
        }
        if (!SameChar(*p, *n, caseSensitive))
            return false;
        ++p, ++n;
    }
    // resume is the pattern just after the latest star, retry the next place in the name to try it
    // from. Earlier stars need no such memory, because their parts have already matched at the
    // earliest place possible.
    const char16_t *resume = nullptr, *retry = nullptr;
    while (*n) {
        if (*p == u'*') {
            // A star at the end of the pattern takes whatever is left of the name.
            if (!*++p)
                return true;
            resume = p;
            retry = n + CharUnits(n);
        } else if (*p == u'?') {
            ++p, n += CharUnits(n);
        } else if (*p && SameChar(*p, *n, caseSensitive)) {
            ++p, ++n;
        } else {
            if (!resume)
                return false;
            // Lets the star take one more character and starts its part over. For "*ab" and "aab",
            // the b fails against the second a; the retry from there matches both letters.
            p = resume;
            n = retry;
            retry += CharUnits(retry);
        }
    }
    // The name is used up; stars left over match nothing, so "abc*" accepts "abc", while any other
    // remainder fails.
    while (*p == u'*')
        ++p;
    return !*p;
}

bool Unescape(const String &source, String &out)
{
    std::u16string result;
    bool escaped = false;
    int pendingHex = 0;
    char16_t value = 0;
    for (const char16_t c : source.View()) {
        if (pendingHex > 0) {
            const int digit = HexDigitValue(c);
            if (digit < 0)
                return false;
            // Shifts in four bits per digit: 00E9 passes through 0, 0 and 0xE to 0xE9.
            value = static_cast<char16_t>((value << 4) + digit);
            if (--pendingHex == 0)
                result.push_back(value);
        } else if (escaped) {
            escaped = false;
            switch (c) {
            case u'\\':
                result.push_back(u'\\');
                break;
            case u'a':
                result.push_back(7);
                break;
            case u'b':
                result.push_back(8);
                break;
            case u'f':
                result.push_back(12);
                break;
            case u'n':
                result.push_back(10);
                break;
            case u'r':
                result.push_back(13);
                break;
            case u't':
                result.push_back(9);
                break;
            case u'v':
                result.push_back(11);
                break;
            case u'u':
                pendingHex = 4, value = 0;
                break;
            default:
                // An unknown escape is no error; both characters stay, so "\q" comes out as it
                // went in.
                result.push_back(u'\\'), result.push_back(c);
                break;
            }
        } else if (c == u'\\') {
            escaped = true;
        } else {
            result.push_back(c);
        }
    }
    // Assigned only after the whole source has been read, so source and out may be the same
    // string.
    out = String(std::u16string_view(result));
    return true;
}

std::ostream &operator<<(std::ostream &os, const String &s)
{
    return os << '"' << s.ToUtf8() << '"';
}

} // namespace rare
