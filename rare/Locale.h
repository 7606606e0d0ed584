// Numbers, dates, times and collation in the user's locale.
//
// The user's locale is read once from the environment (LC_ALL, LC_NUMERIC,
// LC_TIME, LC_COLLATE, LANG ...) into a locale object that every thread uses
// through the *_l functions or a thread-local uselocale; the process-wide C
// locale is never switched, so workers may format and collate while the
// user-interface thread does the same.
#pragma once

#include "rare/String.h"

#include <cstdint>
#include <ctime>
#include <string>

namespace rare {

// The platform's system-time record.  milliseconds is always 0.
struct DateTime
{
    std::uint16_t year = 0;
    std::uint16_t month = 0;     // 1-12
    std::uint16_t dayOfWeek = 0; // 0 Sunday
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t milliseconds = 0;
};

// Calendar time in seconds, the C runtime's time value.
using TimeValue = std::time_t;

// Chooses the user's locale: from the environment when name is empty (each
// category on its own; a category whose locale is not installed stays "C"),
// else the named locale for every category.  Also reads the time zone from
// the environment.  Called by start-up before any worker exists (and by
// tests); false when the named locale is not installed (nothing changes).
bool SetUserLocale(const char *name = "");

// Decimal signed / unsigned 32-bit values.  Leading white space and a sign
// are allowed; true only when the whole text was consumed and the value is
// in range.  False for the empty text.  Independent of the user's locale.
bool ParseInt(const String &text, int &out);
bool ParseUnsigned(const String &text, unsigned &out);

// Prints value with `format` (printf style, C locale) or the default "%d" /
// "%u" / "%g".  When grouped is set the format is ignored and the digits are
// shown in the user's locale form: its thousands separator and grouping, and
// for FormatDouble / FormatFloat two decimals after its decimal separator.
// A failure gives "?" (and a warning).
void FormatInt(String &out, int value, bool grouped = false, const char *format = nullptr);
void FormatUnsigned(String &out, unsigned value, bool grouped = false,
                    const char *format = nullptr);
void FormatDouble(String &out, double value, bool grouped = false, const char *format = nullptr);
void FormatFloat(String &out, float value, bool grouped = false, const char *format = nullptr);

// Local time of `time` in the user's locale:
//   0 time with the picture `format`      1 time in the user's time format
//   2 the user's time format, no seconds  4 date in the user's short format
//   5 date in the user's long format      3 and others: date with `format`
// Pictures use the letters d dd ddd dddd M MM MMM MMMM y yy yyyy (dates) and
// h hh H HH m mm s ss t tt (times); text in single quotes is copied ('' is
// one quote), other characters stand for themselves.  Failure gives "?".
void FormatDateTime(String &out, TimeValue time, int mode, const char *format = nullptr);

// Locale-aware comparison: -1, 0 or 1.  In the "C" locale a plain
// comparison of code points.
int Collate(const String &a, const String &b);
int CollateNoCase(const String &a, const String &b);
// The text as CollateNoCase sees it: code points, lower-cased in the user's
// locale.  Texts that CollateNoCase finds equal have equal folds (when the
// collation tells every two different texts apart), so a fold can index
// names for either collation.
std::wstring FoldCase(const String &text);
// A key whose plain order (std::wstring's <) is the order of CollateNoCase:
// made once per text, it spares a sort the conversions of every comparison.
std::wstring CollationKeyNoCase(const String &text);

TimeValue Now();
DateTime ToLocalDateTime(TimeValue time);
// The local calendar time of those components (month 1-12), daylight saving
// decided by the runtime; -1 when they cannot be represented.
TimeValue MakeTime(int year, int month, int day, int hour, int minute, int second);

} // namespace rare
