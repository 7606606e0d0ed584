#include "src/engine/text/InlineDiffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace lmx {
namespace {

std::string Marks(const std::vector<std::uint8_t> &marks)
{
    std::string text;
    for (const std::uint8_t m : marks)
        text += m ? '1' : '0';
    return text;
}

TEST(InlineDiffer, TableWalkMarks)
{
    struct Case
    {
        std::string a, b, marksA, marksB;
    } cases[] = {
        {"a b", "a c", "001", "001"},
        {"", "abc", "", "111"},
        {"abc", "abc", "000", "000"},
        {"abc\r", "abc\n", "0001", "0001"},
        // Ties advance on the left: the walk keeps the right's earlier byte.
        {"ab", "ba", "10", "01"},
        {"axxb", "ab", "0110", "00"},
    };
    InlineDiffer differ;
    for (const Case &c : cases) {
        std::vector<std::uint8_t> ma, mb;
        differ.Compare(c.a, c.b, ma, mb);
        EXPECT_EQ(Marks(ma), c.marksA) << c.a << " / " << c.b;
        EXPECT_EQ(Marks(mb), c.marksB) << c.a << " / " << c.b;
    }
}

// The shortcuts and the bit-vector table against the plain table walk: many
// pairs that share a prefix and a suffix, over small alphabets where the
// walk meets the suffix early; unrelated pairs of several table words; long
// lines changed in a few places.
TEST(InlineDiffer, ShortcutsGiveThePlainTableMarks)
{
    std::mt19937 random(7);
    auto text = [&](int length, int alphabet) {
        std::string s;
        for (int k = 0; k < length; ++k)
            s += static_cast<char>('a' + random() % alphabet);
        return s;
    };
    InlineDiffer fast;
    InlineDiffer plain;
    std::vector<std::uint8_t> fa, fb, pa, pb;
    for (int round = 0; round < 20000; ++round) {
        const int alphabet = 1 + round % 4;
        const std::string prefix = text(random() % 4, alphabet);
        const std::string suffix = text(random() % 5, alphabet);
        std::string a = prefix + text(random() % 7, alphabet) + suffix;
        std::string b = prefix + text(random() % 7, alphabet) + suffix;
        if (round % 200 == 0) { // a long line changed in a few bytes
            a = text(800, 20);
            b = a;
            for (int k = random() % 4; k >= 0; --k)
                b[random() % b.size()] = 'Z';
        } else if (round % 40 == 0) { // several table words, many matches
            a = text(60 + random() % 200, alphabet + 1);
            b = text(60 + random() % 200, alphabet + 1);
        }
        fast.Compare(a, b, fa, fb);
        plain.CompareFullTable(a, b, pa, pb);
        ASSERT_EQ(fa, pa) << a << " / " << b;
        ASSERT_EQ(fb, pb) << a << " / " << b;
    }
}

} // namespace
} // namespace lmx
