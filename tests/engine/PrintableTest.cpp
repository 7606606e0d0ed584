#include "rare/Printable.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct PrintableCase
{
    const char *name;
    std::string text;
    std::string shown;
    friend void PrintTo(const PrintableCase &c, std::ostream *os) { *os << c.name; }
};

const PrintableCase PrintableCases[] = {
    {"PlainAndUtf8StayAsGiven", "caf\xC3\xA9 \xE2\x82\xAC.txt", "caf\xC3\xA9 \xE2\x82\xAC.txt"},
    {"LineBreaksAndTab", "a\nb\rc\td", "a\\nb\\rc\\td"},
    {"EscapeSequence", "x\x1B[2J", "x\\x1b[2J"},
    {"NulAndDelete", std::string("a\0b\x7F", 4), "a\\x00b\\x7f"},
    // C1 controls written in UTF-8 (NEL, CSI) are controls too; U+00A0 is not.
    {"C1Controls", "\xC2\x85 \xC2\x9B \xC2\xA0", "\\u0085 \\u009b \xC2\xA0"},
    // A byte that is not UTF-8 passes; a lone 0xC2 at the end is no C1.
    {"InvalidBytes", "\xFF\xC2", "\xFF\xC2"},
    {"Empty", "", ""},
};

class PrintableTable : public testing::TestWithParam<PrintableCase>
{};

TEST_P(PrintableTable, Escapes)
{
    EXPECT_EQ(rare::Printable(GetParam().text), GetParam().shown);
    EXPECT_EQ(rare::QuotedName(GetParam().text), "'" + GetParam().shown + "'");
}

INSTANTIATE_TEST_SUITE_P(Printable, PrintableTable, testing::ValuesIn(PrintableCases),
                         [](const auto &info) { return std::string(info.param.name); });

const std::string Ellipsis = "\xE2\x80\xA6";

// Up to head + tail characters a name stays whole; past that its first and
// last characters stay around "…", counted as characters (a "€" is one, an
// escape is as many as it shows) and never split.
TEST(Printable, LongNamesAreCutAroundAnEllipsis)
{
    const std::size_t whole = rare::QuotedNameHead + rare::QuotedNameTail;
    const std::string fits(whole, 'x');
    EXPECT_EQ(rare::QuotedName(fits), "'" + fits + "'");

    const std::string path = "/" + std::string(100000, 'd') + "/missing.txt";
    const std::string quoted = rare::QuotedName(path);
    EXPECT_EQ(quoted, "'/" + std::string(rare::QuotedNameHead - 1, 'd') + Ellipsis +
                          std::string(rare::QuotedNameTail - 12, 'd') + "/missing.txt'");

    std::string euros;
    for (std::size_t i = 0; i < whole + 1; ++i)
        euros += "\xE2\x82\xAC";
    std::string head, tail;
    for (std::size_t i = 0; i < rare::QuotedNameHead; ++i)
        head += "\xE2\x82\xAC";
    for (std::size_t i = 0; i < rare::QuotedNameTail; ++i)
        tail += "\xE2\x82\xAC";
    EXPECT_EQ(rare::QuotedName(euros), "'" + head + Ellipsis + tail + "'");

    const std::string breaks(whole, '\n');
    const std::string quotedBreaks = rare::QuotedName(breaks);
    EXPECT_EQ(quotedBreaks.find('\n'), std::string::npos);
    EXPECT_EQ(quotedBreaks.size(), 2 + whole + Ellipsis.size()); // "\n" is two characters
}

TEST(Printable, StringsAsAPersonReadsThem)
{
    // A byte that is not UTF-8, kept in the String, shows as U+FFFD.
    EXPECT_EQ(rare::QuotedName(rare::String(std::string("a\xFF\n"))), "'a\xEF\xBF\xBD\\n'");
}

} // namespace
