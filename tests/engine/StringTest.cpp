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
        String out(u"keep");
        EXPECT_EQ(rare::Unescape(String(c.source), out), c.ok) << String(c.source);
        EXPECT_EQ(out, String(c.out)) << String(c.source);
    }
}

TEST(String, NarrowConversions)
{
    // Invalid UTF-8 becomes U+FFFD; an unpaired surrogate narrows to "?".
    EXPECT_EQ(String("a\xFF"
                     "b"),
              String(u"a\uFFFDb"));
    EXPECT_EQ(String("\xC0\x80"), String(u"\uFFFD\uFFFD")) << "overlong NUL";
    EXPECT_STREQ(String(u"x\xD800y").Narrow(), "x?y");
    const String all(u"\u00E9\u20AC\U0001F600");
    EXPECT_STREQ(all.Narrow(), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(String(all.Narrow()), all);
    // The worst case for the mirror: three bytes for every unit.
    const String wide(std::u16string(1000, u'\u20AC'));
    EXPECT_EQ(std::string(wide.Narrow()).size(), 3000u);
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
