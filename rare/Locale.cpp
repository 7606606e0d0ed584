#include "rare/Locale.h"

#include "rare/Report.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <string>
#include <vector>

namespace rare {
namespace {

constexpr int FormatBufferSize = 1024;

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    return c;
}

// Each category from the environment on its own, so that one uninstalled
// locale (say LC_TIME=xx_XX) does not take the others down with it.
locale_t LocaleFromEnvironment()
{
    static const int masks[] = {LC_CTYPE_MASK,   LC_NUMERIC_MASK,  LC_TIME_MASK,
                                LC_COLLATE_MASK, LC_MONETARY_MASK, LC_MESSAGES_MASK};
    locale_t base = newlocale(LC_ALL_MASK, "C", nullptr);
    for (const int mask : masks) {
        if (const locale_t next = newlocale(mask, "", base))
            base = next;
    }
    return base;
}

std::atomic<locale_t> userLocale{nullptr};
std::once_flag environmentOnce;

locale_t UserLocale()
{
    locale_t loc = userLocale.load(std::memory_order_acquire);
    if (loc)
        return loc;
    std::call_once(environmentOnce, [] {
        locale_t expected = nullptr;
        const locale_t fresh = LocaleFromEnvironment();
        if (!userLocale.compare_exchange_strong(expected, fresh))
            freelocale(fresh);
    });
    return userLocale.load(std::memory_order_acquire);
}

// Makes `loc` the calling thread's locale for the lifetime of the scope;
// other threads and the process-wide locale are not touched.
class ThreadLocaleScope
{
public:
    explicit ThreadLocaleScope(locale_t loc)
        : previous_(uselocale(loc))
    {}
    ~ThreadLocaleScope() { uselocale(previous_); }
    ThreadLocaleScope(const ThreadLocaleScope &) = delete;
    ThreadLocaleScope &operator=(const ThreadLocaleScope &) = delete;

private:
    locale_t previous_;
};

// Text that the runtime produced for a category whose character set is
// `codeset` (nl_langinfo of _NL_*_CODESET), as a String.
String FromLocaleText(const char *text, const char *codeset)
{
    if (!codeset || !*codeset || strcasecmp(codeset, "UTF-8") == 0 ||
        strcasecmp(codeset, "ANSI_X3.4-1968") == 0)
        return String(text, CodePage::Utf8);
    iconv_t cd = iconv_open("UTF-8", codeset);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return String(text, CodePage::Utf8);
    std::string out(std::strlen(text) * 4 + 4, '\0');
    char *in = const_cast<char *>(text);
    std::size_t inLeft = std::strlen(text);
    char *dst = out.data();
    std::size_t outLeft = out.size();
    const std::size_t rc = iconv(cd, &in, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1))
        return String(text, CodePage::Utf8);
    out.resize(out.size() - outLeft);
    return String(out, CodePage::Utf8);
}

String NumericText(const char *text, locale_t loc)
{
    return FromLocaleText(text, nl_langinfo_l(_NL_NUMERIC_CODESET, loc));
}

// printf in the C locale of the calling thread, with a format the compiler
// cannot check.  False when the text does not fit or the format fails.
template<typename T>
bool PrintWithFormat(char (&buffer)[FormatBufferSize], const char *format, T value)
{
    ThreadLocaleScope scope(CLocale());
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    const int n = std::snprintf(buffer, sizeof buffer, format, value);
#pragma GCC diagnostic pop
    return n >= 0 && n < FormatBufferSize;
}

// Digits printed in the C locale ("-1234567.89") in the user's form: the
// integer part grouped by the locale's grouping with its thousands
// separator, the fraction after its decimal separator.
bool GroupDigits(const char *printed, String &out)
{
    const char *p = printed;
    std::string sign;
    if (*p == '-' || *p == '+')
        sign.assign(1, *p++);
    const char *intEnd = p;
    while (*intEnd >= '0' && *intEnd <= '9')
        ++intEnd;
    if (intEnd == p)
        return false;
    const char *fraction = nullptr;
    if (*intEnd == '.') {
        fraction = intEnd + 1;
        for (const char *f = fraction; *f; ++f)
            if (*f < '0' || *f > '9')
                return false;
    } else if (*intEnd != '\0') {
        return false;
    }

    const locale_t loc = UserLocale();
    const String separator = NumericText(nl_langinfo_l(THOUSEP, loc), loc);
    const String decimal = NumericText(nl_langinfo_l(RADIXCHAR, loc), loc);
    const char *grouping = nl_langinfo_l(GROUPING, loc);

    // Walk the integer digits from the right, cutting groups as the
    // grouping string says (its last size repeats; CHAR_MAX ends grouping).
    const std::string digits(p, intEnd);
    std::u16string grouped;
    int groupSize = (!separator.IsEmpty() && grouping && *grouping > 0 && *grouping != CHAR_MAX)
                        ? *grouping
                        : 0;
    int inGroup = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (groupSize > 0 && inGroup == groupSize) {
            grouped.insert(0, separator.View());
            inGroup = 0;
            if (grouping[1] != 0) {
                ++grouping;
                groupSize = (*grouping > 0 && *grouping != CHAR_MAX) ? *grouping : 0;
            }
        }
        grouped.insert(grouped.begin(), static_cast<char16_t>(digits[i]));
        ++inGroup;
    }
    out = String(sign);
    out.Append(String(grouped));
    if (fraction && *fraction) {
        out.Append(decimal.IsEmpty() ? String(u".") : decimal);
        out.Append(String(fraction));
    }
    return true;
}

template<typename T>
void FormatNumber(String &out, T value, bool grouped, const char *format, const char *defaultFormat,
                  const char *groupedFormat)
{
    char buffer[FormatBufferSize];
    const bool printed = PrintWithFormat(
        buffer, grouped || !format ? (grouped ? groupedFormat : defaultFormat) : format, value);
    if (!printed) {
        out = u"?";
        return;
    }
    if (!grouped) {
        out = String(buffer, CodePage::Utf8);
        return;
    }
    if (!GroupDigits(buffer, out)) {
        LMX_WARNING("could not convert number '%s'", buffer);
        out = u"?";
    }
}

// std::wstring (UTF-32) of a String, for the wide C runtime functions.
std::wstring Wide32(const String &text)
{
    std::wstring out;
    const std::u16string_view v = text.View();
    out.reserve(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) {
        char32_t c = v[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < v.size() && v[i + 1] >= 0xDC00 &&
            v[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (v[i + 1] - 0xDC00);
            ++i;
        }
        out.push_back(static_cast<wchar_t>(c));
    }
    return out;
}

int Sign(int v)
{
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// One strftime conversion of the user's locale as a String.
String TimeText(const char *conversion, const std::tm &tm, locale_t loc)
{
    char buffer[FormatBufferSize];
    const std::size_t n = strftime_l(buffer, sizeof buffer, conversion, &tm, loc);
    if (n == 0)
        return String();
    return FromLocaleText(buffer, nl_langinfo_l(_NL_TIME_CODESET, loc));
}

// The strftime conversion of a picture token: a run of one letter.
const char *PictureConversion(char letter, int count)
{
    switch (letter) {
    case 'd':
        return count == 1 ? "%-d" : count == 2 ? "%d" : count == 3 ? "%a" : "%A";
    case 'M':
        return count == 1 ? "%-m" : count == 2 ? "%m" : count == 3 ? "%b" : "%B";
    case 'y':
        return count == 1 ? "%-y" : count == 2 ? "%y" : "%Y";
    case 'h':
        return count == 1 ? "%-I" : "%I";
    case 'H':
        return count == 1 ? "%-H" : "%H";
    case 'm':
        return count == 1 ? "%-M" : "%M";
    case 's':
        return count == 1 ? "%-S" : "%S";
    case 't':
        return "%p";
    case 'g':
        return ""; // eras are not shown
    default:
        return nullptr;
    }
}

// Formats the date and time picture language (see the header).
bool FormatPicture(const char *picture, const std::tm &tm, locale_t loc, String &out)
{
    out.Clear();
    for (const char *p = picture; *p;) {
        if (*p == '\'') {
            ++p;
            std::string literal;
            for (; *p; ++p) {
                if (*p == '\'') {
                    if (p[1] != '\'')
                        break;
                    ++p;
                }
                literal.push_back(*p);
            }
            if (*p == '\'')
                ++p;
            out.Append(String(literal, CodePage::Utf8));
            continue;
        }
        int count = 1;
        while (p[count] == *p)
            ++count;
        const char *conversion = PictureConversion(*p, count);
        if (!conversion) {
            const char *next = p + 1;
            while ((*next & 0xC0) == 0x80) // keep a UTF-8 sequence whole
                ++next;
            out.Append(String(std::string_view(p, next - p), CodePage::Utf8));
            p = next;
            continue;
        }
        String piece = *conversion ? TimeText(conversion, tm, loc) : String();
        if (*p == 't' && count == 1 && piece.Length() > 1)
            piece.Truncate(1);
        out.Append(piece);
        p += count;
    }
    return out.Length() < FormatBufferSize;
}

// Where the seconds conversion of a strftime format lies ('%', flags,
// width, E or O, 'S'), and where the conversion before it ends; `at` is npos
// when there is none.
struct SecondsField
{
    std::size_t previousEnd = 0;
    std::size_t at = std::string::npos;
    std::size_t end = 0;
};

SecondsField FindSeconds(const std::string &format)
{
    SecondsField field;
    for (std::size_t i = 0; i < format.size();) {
        if (format[i] != '%') {
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        while (j < format.size() && format[j] != '\0' && std::strchr("_-0^#", format[j]))
            ++j;
        while (j < format.size() && format[j] >= '0' && format[j] <= '9')
            ++j;
        if (j < format.size() && (format[j] == 'E' || format[j] == 'O'))
            ++j;
        if (j >= format.size())
            break;
        if (format[j] == 'S') {
            field.at = i;
            field.end = j + 1;
            break;
        }
        field.previousEnd = i = j + 1;
    }
    return field;
}

// The locale's time format with its seconds left out, together with the
// text that belongs to them: the separator before them ("%H:%M:%S" becomes
// "%H:%M", "%I:%M:%S %p" becomes "%I:%M %p"), or, where every field carries
// a unit word, the seconds' unit after them ("%H時%M分%S秒" becomes
// "%H時%M分").
std::string WithoutSeconds(std::string format, locale_t loc)
{
    for (std::size_t at; (at = format.find("%T")) != std::string::npos;)
        format.replace(at, 2, "%H:%M:%S");
    for (std::size_t at; (at = format.find("%r")) != std::string::npos;)
        format.replace(at, 2, nl_langinfo_l(T_FMT_AMPM, loc));
    const SecondsField seconds = FindSeconds(format);
    if (seconds.at == std::string::npos)
        return format;
    const auto isSeparator = [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x80 && (std::ispunct(u) || u == ' ');
    };
    const auto before = format.begin() + static_cast<std::ptrdiff_t>(seconds.previousEnd);
    const auto secondsAt = format.begin() + static_cast<std::ptrdiff_t>(seconds.at);
    if (before != secondsAt && std::all_of(before, secondsAt, isSeparator)) {
        format.erase(seconds.previousEnd, seconds.end - seconds.previousEnd);
        return format;
    }
    // Unit words: the minutes keep theirs; the blanks before the seconds and
    // the seconds' unit go.
    std::size_t from = seconds.at;
    while (from > seconds.previousEnd && format[from - 1] == ' ')
        --from;
    std::size_t to = seconds.end;
    while (to < format.size() && format[to] != '%' && format[to] != ' ')
        ++to;
    format.erase(from, to - from);
    return format;
}

// The long date form, shaped after the order of the short one (day, month
// or year first).
std::string LongDateFormat(locale_t loc)
{
    std::string shortFormat = nl_langinfo_l(D_FMT, loc);
    if (shortFormat.find("%D") != std::string::npos)
        shortFormat = "%m/%d/%y";
    if (shortFormat.find("%F") != std::string::npos)
        shortFormat = "%Y-%m-%d";
    const std::size_t day = shortFormat.find("%d");
    const std::size_t month = shortFormat.find("%m");
    const std::size_t year = std::min(shortFormat.find("%Y"), shortFormat.find("%y"));
    if (day != std::string::npos && month != std::string::npos && day < month)
        return shortFormat.compare(day + 2, 1, ".") == 0 ? "%A, %-d. %B %Y" : "%A, %-d %B %Y";
    if (year != std::string::npos && month != std::string::npos && year < month)
        return "%Y %B %-d, %A";
    return "%A, %B %-d, %Y";
}

} // namespace

void FormatDateTime(String &out, TimeValue time, int mode, const char *format)
{
    const locale_t loc = UserLocale();
    std::tm tm{};
    if (!localtime_r(&time, &tm)) {
        out = u"?";
        return;
    }
    bool ok = false;
    switch (mode) {
    case 0:
        ok = format && FormatPicture(format, tm, loc, out);
        break;
    case 1:
        out = TimeText(nl_langinfo_l(T_FMT, loc), tm, loc);
        ok = !out.IsEmpty();
        break;
    case 2:
        out = TimeText(WithoutSeconds(nl_langinfo_l(T_FMT, loc), loc).c_str(), tm, loc);
        ok = !out.IsEmpty();
        break;
    case 4:
        out = TimeText(nl_langinfo_l(D_FMT, loc), tm, loc);
        ok = !out.IsEmpty();
        break;
    case 5:
        out = TimeText(LongDateFormat(loc).c_str(), tm, loc);
        ok = !out.IsEmpty();
        break;
    default:
        ok = format && FormatPicture(format, tm, loc, out);
        break;
    }
    if (!ok)
        out = u"?";
}

bool SetUserLocale(const char *name)
{
    const locale_t fresh =
        (name && *name) ? newlocale(LC_ALL_MASK, name, nullptr) : LocaleFromEnvironment();
    if (!fresh)
        return false;
    tzset();
    // The old locale object is never freed: a worker may still be using it.
    // This runs at start-up and in tests only, so nothing piles up; the
    // retired objects stay listed so that they are still owned, not leaked.
    static std::mutex retiredMutex;
    // Never destroyed: the list must outlive every thread, to the end.
    static auto *const retired = new std::vector<locale_t>;
    const locale_t old = userLocale.exchange(fresh, std::memory_order_acq_rel);
    if (old) {
        std::lock_guard<std::mutex> lock(retiredMutex);
        retired->push_back(old);
    }
    return true;
}

bool ParseInt(const String &text, int &out)
{
    if (text.IsEmpty())
        return false;
    const std::string narrow = text.ToUtf8();
    char *end = nullptr;
    errno = 0;
    const long long v = strtoll_l(narrow.c_str(), &end, 10, CLocale());
    if (errno != 0 || end != narrow.c_str() + narrow.size() || end == narrow.c_str() ||
        v < INT_MIN || v > INT_MAX)
        return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseUnsigned(const String &text, unsigned &out)
{
    // strtoull would take "-1" as 2^64-1 reduced: a negative text is out of
    // range for an unsigned value, so the minus sign is refused here.
    if (text.IsEmpty())
        return false;
    const std::string narrow = text.ToUtf8();
    const std::size_t first = narrow.find_first_not_of(" \t\n\v\f\r");
    if (first != std::string::npos && narrow[first] == '-')
        return false;
    char *end = nullptr;
    errno = 0;
    const unsigned long long v = strtoull_l(narrow.c_str(), &end, 10, CLocale());
    if (errno != 0 || end != narrow.c_str() + narrow.size() || end == narrow.c_str() ||
        v > UINT_MAX)
        return false;
    out = static_cast<unsigned>(v);
    return true;
}

void FormatInt(String &out, int value, bool grouped, const char *format)
{
    FormatNumber(out, value, grouped, format, "%d", "%d");
}

void FormatUnsigned(String &out, unsigned value, bool grouped, const char *format)
{
    FormatNumber(out, value, grouped, format, "%u", "%u");
}

void FormatDouble(String &out, double value, bool grouped, const char *format)
{
    FormatNumber(out, value, grouped, format, "%g", "%.2f");
}

void FormatFloat(String &out, float value, bool grouped, const char *format)
{
    FormatDouble(out, static_cast<double>(value), grouped, format);
}

int Collate(const String &a, const String &b)
{
    return Sign(wcscoll_l(Wide32(a).c_str(), Wide32(b).c_str(), UserLocale()));
}

std::wstring FoldCase(const String &text)
{
    const locale_t loc = UserLocale();
    std::wstring folded = Wide32(text);
    for (wchar_t &c : folded)
        c = static_cast<wchar_t>(towlower_l(static_cast<wint_t>(c), loc));
    return folded;
}

int CollateNoCase(const String &a, const String &b)
{
    return Sign(wcscoll_l(FoldCase(a).c_str(), FoldCase(b).c_str(), UserLocale()));
}

std::wstring CollationKeyNoCase(const String &text)
{
    const locale_t loc = UserLocale();
    const std::wstring folded = FoldCase(text);
    std::wstring key(folded.size() * 2 + 8, L'\0');
    std::size_t length = wcsxfrm_l(key.data(), folded.c_str(), key.size(), loc);
    if (length >= key.size()) {
        key.assign(length + 1, L'\0');
        length = wcsxfrm_l(key.data(), folded.c_str(), key.size(), loc);
    }
    key.resize(length);
    return key;
}

TimeValue Now()
{
    return std::time(nullptr);
}

DateTime ToLocalDateTime(TimeValue time)
{
    UserLocale(); // reads the time zone with the locale on first use
    std::tm tm{};
    DateTime out;
    if (!localtime_r(&time, &tm))
        return out;
    out.year = static_cast<std::uint16_t>(tm.tm_year + 1900);
    out.month = static_cast<std::uint16_t>(tm.tm_mon + 1);
    out.dayOfWeek = static_cast<std::uint16_t>(tm.tm_wday);
    out.day = static_cast<std::uint16_t>(tm.tm_mday);
    out.hour = static_cast<std::uint16_t>(tm.tm_hour);
    out.minute = static_cast<std::uint16_t>(tm.tm_min);
    out.second = static_cast<std::uint16_t>(tm.tm_sec);
    return out;
}

TimeValue MakeTime(int year, int month, int day, int hour, int minute, int second)
{
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

} // namespace rare
