/*
 * Checks number parsing, number and date formatting, local time and collation under a chosen user
 * locale. The fixture resets that locale to "C" around each test, and a test that wants another
 * language first looks for an installed one. Where no such locale can be had, the part that
 * depends on it is skipped. Small helpers turn the formatters, which write into a String argument,
 * into functions whose result can be compared directly. One test also formats on several threads
 * and checks that the C library's process locale stays as it was.
 */
#include "rare/Locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <locale.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

using rare::String;

namespace {

// Every test starts and ends in the "C" user locale.
class LocaleTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test compares "C" results under
    // a locale left over from another.
    void SetUp() override { ASSERT_TRUE(rare::SetUserLocale("C")); }
    void TearDown() override { rare::SetUserLocale("C"); }
};

// The UTF-8 locale of `language` ("de_DE"), generated when it is missing and
// we may (root with the locales package); empty when none can be had.
std::string UsableLocale(const std::string &language)
{
    // Both spellings of the codeset are tried, and the one that opens is returned. newlocale only
    // builds an object to prove the locale exists; it does not change the current locale, and the
    // object is freed at once.
    for (const std::string &candidate : {language + ".UTF-8", language + ".utf8"}) {
        if (locale_t l = newlocale(LC_ALL_MASK, candidate.c_str(), nullptr)) {
            freelocale(l);
            return candidate;
        }
    }
    const std::string name = language + ".UTF-8";
    const std::string generate =
        "localedef -i " + language + " -f UTF-8 " + name + " >/dev/null 2>&1";
    // The exit status alone is not enough: the new locale is opened once more before its name is
    // given out.
    if (geteuid() == 0 && std::system(generate.c_str()) == 0) {
        if (locale_t l = newlocale(LC_ALL_MASK, name.c_str(), nullptr)) {
            freelocale(l);
            return name;
        }
    }
    return "";
}

const char *GermanLocale()
{
    // Static, so the search and a possible localedef run happen once per process, and the returned
    // pointer stays valid after the call.
    static const std::string name = UsableLocale("de_DE");
    return name.c_str();
}

String Int(int v, bool grouped, const char *format = nullptr)
{
    String s;
    rare::FormatInt(s, v, grouped, format);
    return s;
}

String Double(double v, bool grouped, const char *format = nullptr)
{
    String s;
    rare::FormatDouble(s, v, grouped, format);
    return s;
}

String Date(rare::TimeValue t, int mode, const char *format = nullptr)
{
    String s;
    rare::FormatDateTime(s, t, mode, format);
    return s;
}

} // namespace

// Leading space and a sign are accepted, while trailing space, a bare sign, hexadecimal and values
// past the int range are refused. The lowest int is written as -2147483647 - 1 because 2147483648
// by itself does not fit an int.
TEST_F(LocaleTest, ParseIntTakesWholeDecimalTextsInRange)
{
    const struct
    {
        const char16_t *text;
        bool ok;
        int value;
    } cases[] = {
        {u"12", true, 12},
        {u" 7", true, 7},
        {u"-42", true, -42},
        {u"+5", true, 5},
        {u"2147483647", true, 2147483647},
        {u"-2147483648", true, -2147483647 - 1},
        {u"2147483648", false, 0},
        {u"-2147483649", false, 0},
        {u"99999999999999999999", false, 0},
        {u"12x", false, 0},
        {u"", false, 0},
        {u"7 ", false, 0},
        {u"0x10", false, 0},
        {u"-", false, 0},
        {u" ", false, 0},
    };
    for (const auto &c : cases) {
        // No case expects -99, so a parser that reports success without storing a value is caught.
        // What a failed parse leaves in the value is not checked.
        int value = -99;
        EXPECT_EQ(rare::ParseInt(c.text, value), c.ok) << String(c.text);
        if (c.ok) {
            EXPECT_EQ(value, c.value) << String(c.text);
        }
    }
    int value = 0;
    // The escape \000 takes three octal digits, so the text is '1', NUL, '2'. The length 3 is
    // given because a plain pointer would end at the NUL and parse as 1.
    EXPECT_FALSE(rare::ParseInt(String(std::u16string(u"1\0002", 3)), value))
        << "an embedded NUL is not the end of the text";
}

// A minus sign is refused even before zero, as in " -0". The strtoul family accepts "-1" and wraps
// it round to the largest value, which must not come through here.
TEST_F(LocaleTest, ParseUnsignedRefusesNegativeAndOverflow)
{
    const struct
    {
        const char16_t *text;
        bool ok;
        unsigned value;
    } cases[] = {
        {u"0", true, 0u},          {u"4294967295", true, 4294967295u},
        {u"4294967296", false, 0}, {u"-1", false, 0},
        {u" -0", false, 0},        {u"12a", false, 0},
        {u"", false, 0},           {u" 8", true, 8u},
    };
    for (const auto &c : cases) {
        unsigned value = 99;
        EXPECT_EQ(rare::ParseUnsigned(c.text, value), c.ok) << String(c.text);
        if (c.ok) {
            EXPECT_EQ(value, c.value) << String(c.text);
        }
    }
}

TEST_F(LocaleTest, NumbersInTheCLocale)
{
    EXPECT_EQ(Int(1234, false), String(u"1234"));
    // The C locale has no thousands separator, so grouping changes nothing for an int. For a
    // double it still fixes two decimals: 1234.5 gives 1234.50 below, while the ungrouped 1.5
    // stays 1.5.
    EXPECT_EQ(Int(1234, true), String(u"1234"));
    EXPECT_EQ(Int(42, false, "%05d"), String(u"00042"));
    EXPECT_EQ(Int(42, true, "%05d"), String(u"42")) << "grouped ignores the format";
    String u;
    rare::FormatUnsigned(u, 4294967295u, false);
    EXPECT_EQ(u, String(u"4294967295"));
    EXPECT_EQ(Double(1.5, false), String(u"1.5"));
    EXPECT_EQ(Double(1.5, false, "%.2f"), String(u"1.50"));
    EXPECT_EQ(Double(1234.5, true), String(u"1234.50"));
    // 0.25 is exact in binary, so widening the float to a double adds no stray digits.
    rare::FormatFloat(u, 0.25f, false);
    EXPECT_EQ(u, String(u"0.25"));
}

TEST_F(LocaleTest, GermanGroupingAndDecimals)
{
    const char *german = GermanLocale();
    if (!*german)
        GTEST_SKIP() << "no German locale can be had here";
    ASSERT_TRUE(rare::SetUserLocale(german));
    EXPECT_EQ(Int(1234, true), String(u"1.234"));
    // Digits are grouped in threes from the right and the sign does not count: -1234567 becomes
    // -1.234.567.
    EXPECT_EQ(Int(-1234567, true), String(u"-1.234.567"));
    EXPECT_EQ(Int(123, true), String(u"123"));
    EXPECT_EQ(Int(1234, false), String(u"1234")) << "plain digits stay plain";
    EXPECT_EQ(Double(1536.0 / 1024, true), String(u"1,50"));
    EXPECT_EQ(Double(1234567.891, true), String(u"1.234.567,89"));
    EXPECT_EQ(Double(1.5, false), String(u"1.5")) << "printf conversions stay in the C locale";

    const rare::TimeValue t = rare::MakeTime(2026, 12, 18, 14, 5, 9);
    EXPECT_EQ(Date(t, 4), String(u"18.12.2026"));
    EXPECT_EQ(Date(t, 1), String(u"14:05:09"));
    EXPECT_EQ(Date(t, 2), String(u"14:05"));
    // Only the month and weekday names are looked for, which leaves the order and punctuation of
    // the long date open.
    const String longDate = Date(t, 5);
    EXPECT_GE(longDate.Find(String(u"Dezember")), 0) << longDate;
    EXPECT_GE(longDate.Find(String(u"Freitag")), 0) << longDate;
    EXPECT_EQ(Date(t, 3, "dddd, d. MMMM yyyy"), String(u"Freitag, 18. Dezember 2026"));
}

TEST_F(LocaleTest, FormattingOnManyThreadsLeavesTheProcessLocaleAlone)
{
    const char *german = GermanLocale();
    // Without a German locale the test still runs, in the "C" user locale set by the fixture.
    if (*german) {
        ASSERT_TRUE(rare::SetUserLocale(german));
    }
    // The expected texts are made on this thread before the others start; each thread must then
    // reproduce them exactly.
    const String grouped = Int(1234567, true);
    const String decimals = Double(2.5, true);
    const char *before = std::setlocale(LC_ALL, nullptr);
    // A null argument only asks for the locale name. The answer is copied because a later
    // setlocale call may overwrite the buffer it points to.
    const std::string processLocale = before ? before : "";

    std::vector<std::thread> threads;
    std::vector<int> failures(8, 0);
    for (int t = 0; t < 8; ++t) {
        // The index is captured by value, since the loop goes on changing it. Each thread counts
        // in its own element of failures, so no lock is needed, and the counts are read after the
        // joins.
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                int parsed = 0;
                if (Int(1234567, true) != grouped || Double(2.5, true) != decimals ||
                    Double(0.5, false) != String(u"0.5") || !rare::ParseInt(u"-17", parsed) ||
                    parsed != -17)
                    ++failures[t];
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(failures[t], 0) << "thread " << t;
    const char *after = std::setlocale(LC_ALL, nullptr);
    EXPECT_EQ(processLocale, std::string(after ? after : ""));
    char buffer[16];
    // printf follows the locale in force on the calling thread, so a German one left behind would
    // print "0,5".
    std::snprintf(buffer, sizeof buffer, "%.1f", 0.5);
    EXPECT_STREQ(buffer, "0.5");
}

TEST_F(LocaleTest, DatePicturesAndModes)
{
    const rare::TimeValue t = rare::MakeTime(2003, 2, 12, 9, 7, 3);
    EXPECT_EQ(Date(t, 3, "yyyy-MM-dd"), String(u"2003-02-12"));
    // The number of letters picks the form: d and M give no leading zero, yy gives two digits of
    // the year. Three letters give the short name of a day or month and four the full one, as in
    // the next check.
    EXPECT_EQ(Date(t, 3, "d/M/yy"), String(u"12/2/03"));
    EXPECT_EQ(Date(t, 3, "ddd dddd MMM MMMM"), String(u"Wed Wednesday Feb February"));
    EXPECT_EQ(Date(t, 0, "HH':'mm':'ss"), String(u"09:07:03"));
    // H counts to 24 and h to 12. tt writes the whole AM or PM mark and t just its first letter.
    EXPECT_EQ(Date(t, 0, "H.m.s h tt t"), String(u"9.7.3 9 AM A"));
    // Text between quotes is copied as it stands, and a doubled quote inside it stands for one
    // quote.
    EXPECT_EQ(Date(t, 0, "'It''s' HH 'o''clock'"), String(u"It's 09 o'clock"));
    EXPECT_EQ(Date(t, 0, "100% HH"), String(u"100% 09")) << "a percent sign is plain text";
    EXPECT_EQ(Date(t, 1), String(u"09:07:03"));
    EXPECT_EQ(Date(t, 2), String(u"09:07"));
    EXPECT_EQ(Date(t, 4), String(u"02/12/03"));
    EXPECT_EQ(Date(t, 5), String(u"Wednesday, February 12, 2003"));
    EXPECT_EQ(Date(t, 0), String(u"?")) << "a picture mode without a picture";
}

// The time without seconds leaves out what belongs to the seconds: the
// separator before them, or their unit word where every field has one.
TEST_F(LocaleTest, TimeWithoutSecondsInOtherLocales)
{
    const rare::TimeValue t = rare::MakeTime(2026, 12, 18, 14, 5, 9);
    const struct
    {
        const char *language;
        const char16_t *expected;
    } cases[] = {
        {"en_US", u"02:05 PM"}, {"ja_JP", u"14時05分"}, {"ko_KR", u"14시 05분"},
        {"zh_CN", u"14时05分"}, {"fa_IR", u"۱۴:۰۵"},
    };
    int ran = 0;
    for (const auto &c : cases) {
        const std::string name = UsableLocale(c.language);
        // A missing locale passes over its own case. The test counts as skipped only if none of
        // them could run.
        if (name.empty() || !rare::SetUserLocale(name.c_str()))
            continue;
        ++ran;
        EXPECT_EQ(Date(t, 2), String(c.expected)) << name;
    }
    if (ran == 0)
        GTEST_SKIP() << "none of the locales can be had here";
}

TEST_F(LocaleTest, LocalTimeRoundTrip)
{
    // Both directions use local time, so the fields come back the same whatever the time zone of
    // the machine.
    const rare::TimeValue t = rare::MakeTime(2003, 2, 12, 12, 0, 0);
    ASSERT_NE(t, -1);
    const rare::DateTime d = rare::ToLocalDateTime(t);
    EXPECT_EQ(d.year, 2003);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 12);
    // Days count from Sunday as 0, so this Wednesday is 3.
    EXPECT_EQ(d.dayOfWeek, 3);
    EXPECT_EQ(d.hour, 12);
    EXPECT_EQ(d.minute, 0);
    EXPECT_EQ(d.second, 0);
    EXPECT_EQ(d.milliseconds, 0);
    // The two clocks are read one after the other, so a difference of up to two seconds is
    // allowed.
    EXPECT_NEAR(static_cast<double>(rare::Now()), static_cast<double>(std::time(nullptr)), 2.0);
}

TEST_F(LocaleTest, Collation)
{
    EXPECT_EQ(rare::Collate(u"a", u"b"), -1);
    EXPECT_EQ(rare::Collate(u"b", u"a"), 1);
    EXPECT_EQ(rare::Collate(u"abc", u"abc"), 0);
    // 'B' is 0x42 and 'a' is 0x61, so the capital comes first here. Ignoring case, as two lines
    // below, B follows a.
    EXPECT_EQ(rare::Collate(u"B", u"a"), -1) << "the C locale compares code points";
    EXPECT_EQ(rare::CollateNoCase(u"ABC", u"abc"), 0);
    EXPECT_EQ(rare::CollateNoCase(u"B", u"a"), 1);
    EXPECT_EQ(rare::Collate(u"", u"a"), -1);
    const char *german = GermanLocale();
    // A plain return rather than a skip, because the checks for the C locale above have already
    // run.
    if (!*german)
        return;
    ASSERT_TRUE(rare::SetUserLocale(german));
    EXPECT_EQ(rare::Collate(u"B", u"a"), 1) << "German sorts letters, not code points";
    EXPECT_EQ(rare::CollateNoCase(u"ÄRGER", u"ärger"), 0);
    // By code point Ä (0xC4) would come after Z (0x5A); German puts it with the letter A.
    EXPECT_EQ(rare::Collate(u"Äpfel", u"Zebra"), -1);
}
