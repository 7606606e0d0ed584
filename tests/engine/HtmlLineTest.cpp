#include "src/engine/report/HtmlLine.h"
#include "src/engine/report/HtmlOutput.h"
#include "tests/engine/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string Escape(const std::string &line, int tabStop = 4, bool showWhiteSpace = false)
{
    std::vector<char> out(lmx::EscapedLineRoom);
    const lmx::LineStyle style{tabStop, showWhiteSpace};
    return std::string(out.data(), lmx::EscapeLine(line.data(), line.size(), style, out.data()));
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
        // With marks a carriage return has its own: CR LF is not LF.
        {"CR LF marked", "a\r\n", 4, true, "a\xE2\x90\x8D\xC2\xB6"},
        {"LF marked", "a\n", 4, true, "a\xC2\xB6"},
        {"lone carriage return marked", "a\rb", 4, true,
         "a\xE2\x90\x8D"
         "b"},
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

TEST(HtmlLine, CutWhereARowIsCut)
{
    const std::string cutMark = "\xE2\x80\xA6";
    // A line shows the bytes that a row shows, whatever they take in HTML,
    // and a longer one ends in the cut mark.
    EXPECT_EQ(Escape(std::string(1023, 'x') + "&yyyy\n"),
              std::string(1023, 'x') + "&amp;yyyy&nbsp;");
    std::string entities;
    for (int i = 0; i < 2000; ++i)
        entities += "&amp;";
    EXPECT_EQ(Escape(std::string(2000, '&') + "\n"), entities + "&nbsp;");
    EXPECT_EQ(Escape(std::string(2001, '&') + "\n"), entities + cutMark);
    EXPECT_EQ(Escape(std::string(2000, 'x') + "yz", 4, true), std::string(2000, 'x') + cutMark);
    // Never inside a character.
    EXPECT_EQ(Escape(std::string(1999, 'x') + "\xC3\xA9"), std::string(1999, 'x') + cutMark);

    // The widest lines fill the room exactly, the mark included.
    EXPECT_EQ(Escape(std::string(3000, '\t'), 16, true).size() + 6 + 8 - cutMark.size(),
              lmx::EscapedLineRoom);
    EXPECT_LE(Escape(std::string(3000, '\t'), 16, false).size(), lmx::EscapedLineRoom);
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

// A page's pieces go to the file with their storage, the texts around them
// through the output's own buffer: everything arrives in order, however the
// pieces and texts compare with the buffer's size.
TEST(HtmlOutput, PiecesAndTextsKeepTheirOrder)
{
    const lmxtest::ScratchFolder folder;
    const std::string path = folder / "page.html";
    lmx::HtmlOutput out;
    ASSERT_TRUE(out.Open(path));
    std::string expected;
    auto text = [&](const std::string &piece) {
        out.Append(piece);
        expected += piece;
    };
    auto page = [&](const std::string &bytes) {
        lmx::PageBuffer piece;
        piece.Append(bytes);
        out.AppendPage(piece);
        EXPECT_EQ(piece.Size(), 0u) << "the piece's bytes stay with it";
        expected += bytes;
    };
    text("<HTML>");
    page(std::string(3 << 20, 'a')); // larger than the buffer
    text(std::string(2 << 20, 'b')); // a text larger than the buffer
    page("small piece");
    for (int n = 0; n < 2000; ++n)
        text("row " + std::to_string(n) + std::string(n, 'c')); // fills the buffer several times
    page("");
    out.Append('!');
    expected += '!';
    ASSERT_TRUE(out.Close());
    std::ifstream in(path, std::ios::binary);
    std::ostringstream written;
    written << in.rdbuf();
    EXPECT_TRUE(written.str() == expected)
        << written.str().size() << " bytes against " << expected.size();
}

} // namespace
