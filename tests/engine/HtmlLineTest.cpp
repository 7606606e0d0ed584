#include "src/engine/report/HtmlLine.h"
#include "src/engine/report/HtmlOutput.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Escape(const std::string &line, int tabStop = 4, bool showWhiteSpace = false)
{
    char out[lmx::EscapedLineRoom];
    const lmx::LineStyle style{tabStop, showWhiteSpace};
    return std::string(out, lmx::EscapeLine(line.data(), line.size(), style, out));
}

TEST(HtmlLine, EscapesAsThePanesShowTheLine)
{
    struct Case
    {
        const char *name;
        std::string line;
        int tabStop;
        bool showWhiteSpace;
        std::string expected;
    } cases[] = {
        {"markup and line end", "a<b&c\n", 4, false, "a&lt;b&amp;c&nbsp;"},
        {"quote and greater", "\"x\">\r\n", 4, false, "&quot;x&quot;&gt;&nbsp;"},
        {"tab at column 1", "a\tb", 4, false, "a&nbsp; &nbsp;b"},
        {"tab at column 0", "\tb", 4, false, "&nbsp; &nbsp; b"},
        {"tab at a stop", "abcd\tx", 4, false, "abcd&nbsp; &nbsp; x"},
        {"tab stop 1", "a\tb", 1, false, "a&nbsp;b"},
        {"three spaces", "a   b", 4, false, "a&nbsp; &nbsp;b"},
        {"one space", "a b", 4, false, "a b"},
        {"two runs", "a  b  c", 4, false, "a&nbsp; b&nbsp; c"},
        {"control bytes", std::string("a\0b\x1b", 4), 4, false, "a b "},
        {"lone carriage return", "a\rb\n", 4, false, "ab&nbsp;"},
        {"marks", "ab c\td\n", 4, true,
         "ab\xC2\xB7"
         "c\xC2\xBB&nbsp; &nbsp;d\xC2\xB6"},
        {"tab mark at a stop", "\tx", 2, true, "\xC2\xBB&nbsp;x"},
        {"tab mark width 1", "abc\tx", 4, true, "abc\xC2\xBBx"},
        // A UTF-8 character is one column: the tab after "é" still fills 3.
        {"utf-8 counts characters", "\xC3\xA9\tx", 4, false, "\xC3\xA9&nbsp; &nbsp;x"},
        {"utf-8 four bytes", "\xF0\x9F\x98\x80<", 4, false, "\xF0\x9F\x98\x80&lt;"},
        // Not UTF-8: each byte is a Windows-1252 character, written as UTF-8.
        {"windows-1252", "caf\xE9 \x80\x93\n", 4, false,
         "caf\xC3\xA9 \xE2\x82\xAC\xE2\x80\x9C&nbsp;"},
        {"windows-1252 tab", "\xE9\tx", 4, false, "\xC3\xA9&nbsp; &nbsp;x"},
        {"unassigned windows-1252", "\x81", 4, false, "\xEF\xBF\xBD"},
        {"overlong is not utf-8", "\xC0\xAF", 4, false, "\xC3\x80\xC2\xAF"},
        // Long words are copied eight bytes at a time: what they hold to
        // escape may stand anywhere in those bytes or across two of them.
        {"space pair across eight bytes", "abcdefg  h\n", 4, false, "abcdefg&nbsp; h&nbsp;"},
        {"lone space at the end of eight", "abcdefg hijklmno p", 4, false, "abcdefg hijklmno p"},
        {"entities in long words", "abcdefghij&klmnop<q>\"r", 4, false,
         "abcdefghij&amp;klmnop&lt;q&gt;&quot;r"},
        {"windows-1252 after eight", "abcdefgh\xE9ijklmnopq\x80", 4, false,
         "abcdefgh\xC3\xA9ijklmnopq\xE2\x82\xAC"},
        {"empty", "", 4, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Escape(c.line, c.tabStop, c.showWhiteSpace), c.expected) << c.name;
}

TEST(HtmlLine, CutOnceTheOutputReachesTheLimit)
{
    // 1023 plain bytes then "&": the entity crosses the limit and is written whole.
    const std::string text = Escape(std::string(1023, 'x') + "&yyyy");
    EXPECT_EQ(text, std::string(1023, 'x') + "&amp;");

    // A character begun before the limit is written whole.
    EXPECT_EQ(Escape(std::string(1023, 'x') + "\xC3\xA9yyyy"), std::string(1023, 'x') + "\xC3\xA9");

    // Counted in output bytes: 512 two-byte characters fill the limit.
    std::string accents;
    for (int i = 0; i < 600; ++i)
        accents += "\xC3\xA9";
    EXPECT_EQ(Escape(accents).size(), 1024u);

    // A tab of width 16 near the limit is still written whole.
    const std::string tabbed = Escape(std::string(1008, 'x') + "\tz", 16, true);
    EXPECT_EQ(tabbed.size(), 1008u + 2 + 8 * 6 + 7);
    EXPECT_LE(tabbed.size(), lmx::EscapedLineRoom);

    // The worst line stays inside the room.
    EXPECT_LE(Escape(std::string(3000, '\t'), 16, true).size(), lmx::EscapedLineRoom);
    EXPECT_LE(Escape(std::string(3000, '\x93'), 16, true).size(), lmx::EscapedLineRoom);
}

TEST(HtmlLine, Utf8Validity)
{
    struct Case
    {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain ascii text, longer than a word", true},
        {"\xC3\xA9t\xC3\xA9", true},
        {"\xE2\x82\xAC", true},
        {"\xF4\x8F\xBF\xBF", true},
        {"\xF4\x90\x80\x80", false}, // past U+10FFFF
        {"\xED\xA0\x80", false},     // a surrogate
        {"\xE0\x80\xAF", false},     // overlong
        {"abcdefgh\xC3", false},     // cut at the end
        {"\xBF", false},             // stray continuation
    };
    for (const Case &c : cases)
        EXPECT_EQ(lmx::IsValidUtf8(c.bytes.data(), c.bytes.size()), c.valid) << c.bytes;
}

TEST(HtmlText, TextsAreEscapedAndColoursAreRgb)
{
    std::string out;
    lmx::AppendHtmlEscaped(out, "/tmp/<script>&\"x\".c");
    EXPECT_EQ(out, "/tmp/&lt;script&gt;&amp;&quot;x&quot;.c");

    out.clear();
    lmx::AppendHtmlColour(out, 0xF0CAA6); // stored as 0x00BBGGRR
    lmx::AppendHtmlColour(out, 0x000001);
    EXPECT_EQ(out, "#A6CAF0#010000");
}

} // namespace
