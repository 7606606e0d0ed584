/*
 * Checks a UTF-16 string class and the free functions around it against literal results, often
 * with a table of cases whose failure message names the case. Two ways out to UTF-8 are kept
 * apart: ToUtf8 and Narrow give back the exact bytes a string was read from, while ToTextUtf8 and
 * DisplayText yield valid text and lose bytes that were not UTF-8. The tests share no state, so
 * their order does not matter.
 */
#include "rare/String.h"

#include <gtest/gtest.h>

using rare::String;

TEST(String, EmptyYieldsNonNullTexts)
{
    String s;
    ASSERT_NE(s.Wide(), nullptr);
    EXPECT_EQ(s.Wide()[0], u'\0');
    ASSERT_NE(s.Narrow(), nullptr);
    EXPECT_STREQ(s.Narrow(), "");
    EXPECT_EQ(String("").Length(), 0);
}

TEST(String, FindAndAffixes)
{
    const String ab(u"ab"), empty;
    // An empty string is never found and is neither prefix nor suffix, unlike in the standard
    // library, where searching for one succeeds at once.
    EXPECT_EQ(ab.Find(String()), -1);
    EXPECT_EQ(ab.ReverseFind(String()), -1);
    EXPECT_FALSE(ab.StartsWith(empty));
    EXPECT_FALSE(ab.EndsWith(empty));
    EXPECT_FALSE(empty.StartsWith(ab));
    EXPECT_FALSE(empty.EndsWithChar(u'a'));
    EXPECT_FALSE(ab.EndsWith(String(u"xyz")));
    EXPECT_TRUE(ab.EndsWith(String(u"b")));
    EXPECT_TRUE(ab.EndsWith(ab));
    EXPECT_TRUE(ab.EndsWithChar(u'b'));
    // The second argument is the first index looked at, and the answer counts from the start of
    // the string. The letter c stands at 2 and 5, so a search from 3 gives 5 and one from 6, the
    // length, gives -1.
    EXPECT_EQ(String(u"abcabc").Find(u'c', 3), 5);
    EXPECT_EQ(String(u"abcabc").Find(u'c', 6), -1);
    EXPECT_EQ(String(u"abcabc").Find(String(u"bc"), 2), 4);
    EXPECT_EQ(String(u"abcabc").ReverseFind(String(u"ab")), 3);
    EXPECT_EQ(String(u"abc").CharAt(3), u'\0');
}

TEST(String, Substrings)
{
    const String s(u"hello");
    EXPECT_EQ(s.Mid(5), String());
    EXPECT_EQ(s.Mid(5, 7), String());
    // The second argument is an end index, not a count: 1 and 3 give the units at 1 and 2. An end
    // before the start gives an empty string.
    EXPECT_EQ(s.Mid(1, 3), String(u"el"));
    EXPECT_EQ(s.Mid(2, 0), String());
    EXPECT_EQ(s.Left(0), String());
    EXPECT_EQ(s.Left(9), s);
    String t = s;
    t.RemoveLeft(2);
    t.Truncate(2);
    EXPECT_EQ(t, String(u"ll"));
    EXPECT_EQ(s, String(u"hello")) << "copies are independent";
}

TEST(String, Replace)
{
    String s(u"abc");
    EXPECT_EQ(s.Replace(String(u"x"), String(u"y"), true), 0);
    EXPECT_EQ(s, String(u"abc"));
    String a(u"aaaa");
    // Matches are taken from the left without overlap, and replaced text is not searched again.
    // The two pairs in "aaaa" leave "aa"; searching that result too would have made a third
    // replacement.
    EXPECT_EQ(a.Replace(String(u"aa"), String(u"a"), true), 2);
    EXPECT_EQ(a, String(u"aa"));
    String b(u"a-b-c");
    EXPECT_EQ(b.Replace(String(u"-"), String(u"--"), false), 1);
    EXPECT_EQ(b, String(u"a--b-c"));
}

TEST(String, TrimKeepsNonBreakingSpaces)
{
    String s(u"\t \r\n\u00A0x\uFEFF \n");
    s.TrimLeft();
    s.TrimRight();
    EXPECT_EQ(s, String(u"\u00A0x\uFEFF"));
    for (char16_t c : {u'\u00A0', u'\u2007', u'\u202F', u'\uFEFF'})
        EXPECT_FALSE(rare::IsBlankChar(c)) << int(c);
    for (char16_t c : {u' ', u'\t', u'\u0085', u'\u1680', u'\u2000', u'\u200A', u'\u3000'})
        EXPECT_TRUE(rare::IsBlankChar(c)) << int(c);
}

TEST(String, WildcardMatch)
{
    // A star may take nothing, a question mark needs one unit, and the pattern must use up the
    // whole name: "*x" fails on "xxa" because the final a is left over.
    struct Case
    {
        const char16_t *pattern, *name;
        bool caseSensitive, match;
    } cases[] = {
        {u"*", u"", true, true},
        {u"*.*", u"a.b", true, true},
        {u"a?c", u"ac", true, false},
        {u"A*", u"abc", false, true},
        {u"A*", u"abc", true, false},
        {u"*.txt", u"notes.txt", true, true},
        {u"*.txt", u"notes.txt.bak", true, false},
        {u"a*b*c", u"aXbYbZc", true, true},
        {u"?", u"", true, false},
        {u"", u"", true, true},
        {u"*x", u"xxa", true, false},
        {u"\u00E9*", u"\u00C9t\u00E9", false, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rare::WildcardMatch(String(c.pattern), String(c.name), c.caseSensitive), c.match)
            << String(c.pattern) << " vs " << String(c.name);
}

TEST(String, Unescape)
{
    struct Case
    {
        const char16_t *source;
        bool ok;
        const char16_t *out;
    } cases[] = {
        {u"\\q", true, u"\\q"},
        {u"\\u0041", true, u"A"},
        {u"\\u00G0", false, u"keep"},
        {u"a\\", true, u"a"},
        {u"", true, u""},
        {u"\\\\n\\n", true, u"\\n\n"},
        {u"\\t\\r\\a", true, u"\t\r\a"},
        {u"x\\u00", true, u"x"},
    };
    for (const auto &c : cases) {
        // The preset text shows that a failed call leaves the output alone. A bad hex digit is a
        // failure, but an escape cut short by the end of the source succeeds and is dropped.
        String out(u"keep");
        EXPECT_EQ(rare::Unescape(String(c.source), out), c.ok) << String(c.source);
        EXPECT_EQ(out, String(c.out)) << String(c.source);
    }
}

TEST(String, BytesRoundTripExactly)
{
    // Every run of bytes is a name some file may carry: each byte of a
    // sequence that is not valid UTF-8 is held as U+DC80 + byte and written
    // back as that byte, so no two byte runs become the same String.
    const struct
    {
        const char *what;
        // Where the letter b follows a hex escape the literal is split, because b is a hex digit
        // and would be read as part of the escape.
        std::string bytes;
        std::u16string wide;
    } cases[] = {
        {"ASCII", "a/b.txt", u"a/b.txt"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         u"\u00E9\u20AC\U0001F600"},
        {"U+FFFD itself", "x\xEF\xBF\xBD", u"x\uFFFD"},
        {"Latin-1 byte", "caf\xE9", u"caf\xDCE9"},
        {"stray continuation bytes", "\x80\xBF", u"\xDC80\xDCBF"},
        {"bytes never in UTF-8", "\xC0\xC1\xF5\xFF", u"\xDCC0\xDCC1\xDCF5\xDCFF"},
        {"overlong NUL", "\xC0\x80", u"\xDCC0\xDC80"},
        {"overlong slash", "a\xE0\x80\xAF", u"a\xDCE0\xDC80\xDCAF"},
        {"encoded surrogate", "\xED\xB2\x80", u"\xDCED\xDCB2\xDC80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"truncated at the end", "a\xE2\x82", u"a\xDCE2\xDC82"},
        {"truncated before a character",
         "\xF0\x9F\x98"
         "b",
         u"\xDCF0\xDC9F\xDC98"
         "b"},
        {"escaped byte after a pair", "\xF0\x9F\x98\x80\x80", u"\U0001F600\xDC80"},
    };
    for (const auto &c : cases) {
        const String s(c.bytes);
        // The byte 0xE9 is held as the unit 0xDCE9, with the byte in its low eight bits, which is
        // what lets the conversions below write it back.
        EXPECT_EQ(s.View(), c.wide) << c.what;
        EXPECT_EQ(s.ToUtf8(), c.bytes) << c.what;
        EXPECT_EQ(std::string(s.Narrow()), c.bytes) << c.what;
        EXPECT_EQ(rare::Utf16ToUtf8(rare::Utf8ToUtf16(c.bytes)), c.bytes) << c.what;
    }
    // Names that differ only in their invalid bytes stay different.
    EXPECT_NE(String("x\xE9"), String("x\xE8"));
    // The lone byte is held as 0xDCE9, while the three bytes are valid UTF-8 for a real U+FFFD.
    EXPECT_NE(String("x\xE9"), String("x\xEF\xBF\xBD"));
}

TEST(String, TextAndDisplayForms)
{
    // What reaches a person or a file that must be UTF-8: every unpaired
    // surrogate is U+FFFD, one per escaped byte.
    const struct
    {
        const char *what;
        std::u16string wide;
        std::string bytes; // ToUtf8: for the system calls
        std::string text;  // ToTextUtf8, and the UTF-8 of DisplayText
        bool lone;
    } cases[] = {
        {"valid", u"\u00E9\U0001F600", "\xC3\xA9\xF0\x9F\x98\x80", "\xC3\xA9\xF0\x9F\x98\x80",
         false},
        {"escaped byte", u"caf\xDCE9", "caf\xE9", "caf\xEF\xBF\xBD", true},
        {"lone high surrogate", u"x\xD800y", "x?y", "x\xEF\xBF\xBDy", true},
        {"lone low surrogate below the escapes", u"x\xDC7F", "x?", "x\xEF\xBF\xBD", true},
        {"high surrogate at the end", u"x\xD83D", "x?", "x\xEF\xBF\xBD", true},
        {"reversed pair", u"\xDE00\xD83D", "??", "\xEF\xBF\xBD\xEF\xBF\xBD", true},
    };
    for (const auto &c : cases) {
        const String s(std::u16string_view(c.wide));
        // Units from 0xDC80 to 0xDCFF become one byte again. Other lone surrogates stand for no
        // byte and become a question mark, as 0xDC7F does just below that range.
        EXPECT_EQ(s.ToUtf8(), c.bytes) << c.what;
        EXPECT_EQ(s.ToTextUtf8(), c.text) << c.what;
        EXPECT_EQ(rare::DisplayText(s).ToUtf8(), c.text) << c.what;
        EXPECT_EQ(rare::HasLoneSurrogates(s), c.lone) << c.what;
        EXPECT_FALSE(rare::HasLoneSurrogates(rare::DisplayText(s))) << c.what;
    }
    // Bytes read as a text never hold an escaped byte.
    EXPECT_EQ(rare::TextFromUtf8("a\xFF\xC0\x80"
                                 "b"),
              String(u"a\uFFFD\uFFFD\uFFFDb"));
    EXPECT_EQ(rare::TextFromUtf8("\xE2\x82\xAC"), String(u"\u20AC"));
}

TEST(String, NarrowConversions)
{
    const String all(u"\u00E9\u20AC\U0001F600");
    EXPECT_STREQ(all.Narrow(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(String(all.Narrow()), all);
    // The worst case for the mirror: three bytes for every unit.
    const String wide(std::u16string(1000, u'\u20AC'));
    // Three bytes a unit is the upper bound because a character of four bytes takes two units. A
    // lone surrogate written as U+FFFD reaches the same bound.
    EXPECT_EQ(std::string(wide.Narrow()).size(), 3000u);
    EXPECT_EQ(String(std::u16string(1000, u'\xD800')).ToTextUtf8().size(), 3000u);
}

TEST(String, MakeUpperAndSameChar)
{
    String s(u"abc\u00E9\u0434z");
    s.MakeUpper();
    EXPECT_EQ(s, String(u"ABC\u00C9\u0414Z"));
    EXPECT_TRUE(rare::SameChar(u'a', u'A', false));
    EXPECT_FALSE(rare::SameChar(u'a', u'A', true));
    EXPECT_EQ(rare::ByteSwap32(0x00C0FFEEu), 0xEEFFC000u);
    EXPECT_EQ(rare::HexDigitValue(u'f'), 15);
    EXPECT_EQ(rare::HexDigitValue(u'g'), -1);
}
