#include "src/engine/text/TextComparisonJob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lmx {
namespace {

constexpr std::uint8_t M = Segment::Marked;

std::vector<int> Codes(const SegmentArray &segments)
{
    return std::vector<int>(segments.begin(), segments.end());
}

TEST(Segments, BuiltFromLineBytesAndMarks)
{
    struct Case
    {
        const char *name;
        std::string text; // shown bytes
        bool lineEnd;
        std::string marks; // '1' per marked byte ("" for none), the line end last
        std::vector<int> codes;
    } cases[] = {
        {"words and blanks", "a b\tc", true, "", {11, 1, 11, 0, 11, 2}},
        {"empty line with a line end", "", true, "", {2}},
        {"empty line at the end of a file", "", false, "", {}},
        {"130 letters: runs of 117 and 13", std::string(130, 'x'), false, "", {127, 23}},
        {"marks split runs", "abcd", true, "01100", {11, 12 | M, 11, 2}},
        {"a mark change does not restart the count of 117",
         std::string(150, 'x'),
         false,
         std::string(50, '0') + std::string(100, '1'),
         {60, (10 + 67) | M, (10 + 33) | M}},
        {"marked blanks and line end", "a b", true, "0101", {11, 1 | M, 11, 2 | M}},
        {"a UTF-8 character is never cut at 117 bytes",
         std::string(116, 'x') + "é",
         false,
         "",
         {126, 12}},
        {"other bytes are cut at 117 exactly",
         std::string(116, 'x') + "\xE9y",
         false,
         "",
         {127, 11}},
        {"a UTF-8 character is marked when any byte is", "é", false, "01", {12 | M}},
        {"outside UTF-8, marks stay per byte", "\xE9\xE9", false, "01", {11, 11 | M}},
        {"at most 255 segments", std::string(300, ' '), true, "", std::vector<int>(255, 1)},
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> marks;
        for (const char m : c.marks)
            marks.push_back(m == '1');
        const SegmentArray got = BuildSegmentArray(c.text.data(), int(c.text.size()), c.lineEnd,
                                                   marks.empty() ? nullptr : marks.data());
        EXPECT_EQ(Codes(got), c.codes) << c.name;
    }
}

TEST(Segments, ArrayCopiesAndAssigns)
{
    std::vector<std::uint8_t> many(40, 11);
    SegmentArray a(many.data(), 40);
    SegmentArray b = a;
    EXPECT_EQ(a, b);
    EXPECT_NE(a.Data(), b.Data());
    b.Assign(b.Data(), 3); // from its own codes
    EXPECT_EQ(b.Count(), 3);
    SegmentArray c = std::move(a);
    EXPECT_EQ(c.Count(), 40);
    EXPECT_TRUE(a.IsEmpty());
    const std::uint8_t end = Segment::LineEnd;
    c.Assign(&end, 1);
    EXPECT_EQ(Codes(c), std::vector<int>{2});
}

// A row made for the merge side holds that side's line alone; a compared
// row holds sides 0 and 2.  A side a row does not hold reads as no line, and
// giving it a line is a fault, never a write into the other side's place.
TEST(TextRows, SidesARowHolds)
{
    TextRow compared(RowKind::Different);
    compared.SetLine(LeftSide, "left", 4);
    compared.SetLine(RightSide, "right", 5);
    compared.SetLineNo(RightSide, 7);
    compared.SetLineNo(MergeSide, -1); // no line: allowed anywhere
    EXPECT_EQ(compared.Text(MergeSide), nullptr);
    EXPECT_EQ(compared.LineNo(MergeSide), -1);
    compared.SwapTextSides();
    EXPECT_STREQ(compared.Text(LeftSide), "right");
    EXPECT_EQ(compared.Length(RightSide), 4);
    EXPECT_EQ(compared.LineNo(LeftSide), 7);
    EXPECT_EQ(compared.LineNo(RightSide), -1);

    const std::unique_ptr<TextRow> merge = TextRow::ForMergeSide(RowKind::RightOnly);
    const std::uint8_t end = Segment::LineEnd;
    merge->SetLine(MergeSide, EmptyLineLf, 0);
    merge->SetSegments(MergeSide, SegmentArray(&end, 1));
    merge->SwapTextSides();
    EXPECT_EQ(merge->Text(MergeSide), EmptyLineLf);
    EXPECT_EQ(merge->Segments(MergeSide).Count(), 1);
    for (const int side : {LeftSide, RightSide}) {
        EXPECT_EQ(merge->Text(side), nullptr);
        EXPECT_TRUE(merge->Segments(side).IsEmpty());
        EXPECT_EQ(merge->LineNo(side), -1);
    }

    EXPECT_DEATH(compared.SetLine(MergeSide, "x", 1), "no place for a line on side 1");
    EXPECT_DEATH(merge->SetLine(LeftSide, "x", 1), "no place for a line on side 0");
}

// Row pointers are kept in six bytes: every user-space address fits, a wider
// value is a fault instead of a cut pointer.
TEST(TextRows, PackedPointers)
{
    for (const std::uint64_t value : {std::uint64_t(0), std::uint64_t(1),
                                      std::uint64_t(0x7fffffffeff1), std::uint64_t(0xffffffffffff)})
        EXPECT_EQ(PackedWord48(value).Get(), value);
    const char *address = "text";
    EXPECT_EQ(static_cast<const char *>(PackedPointer<const char>(address)), address);
    EXPECT_DEATH(PackedWord48(std::uint64_t(1) << 48), "does not fit in 48 bits");
}

TEST(TextLines, NextLine)
{
    struct Case
    {
        const char *name;
        std::string bytes;
        int advance, shown, length;
    } cases[] = {
        {"line feed", "ab\ncd", 3, 2, 2},
        {"CR LF", "ab\r\ncd", 4, 2, 2},
        {"last line without a line end", "abc", 3, 3, 3},
        {"a lone CR is an ordinary byte", "a\rb\n", 4, 3, 3},
        {"a CR at the end of the file is shown", "ab\r", 3, 3, 3},
        {"an empty line", "\n", 1, 0, 0},
        {"NUL bytes are ordinary", std::string("a\0b\n", 4), 4, 3, 3},
        {"a long line is cut for display only", std::string(2500, 'x') + "\n", 2501, 2500, 2000},
        {"the cut never splits a UTF-8 character", std::string(1999, 'x') + "éx\n", 2003, 2002,
         1999},
    };
    for (const Case &c : cases) {
        const char *begin = c.bytes.data();
        const LineStep step = NextLine(begin, begin + c.bytes.size());
        EXPECT_EQ(step.next - begin, c.advance) << c.name;
        EXPECT_EQ(step.displayLength, c.shown) << c.name;
        EXPECT_EQ(step.length, c.length) << c.name;
    }
    for (const char *empty : {EmptyLineLf, EmptyLineCrLf}) {
        const LineStep step = NextLine(empty, nullptr);
        EXPECT_EQ(step.next, empty + std::strlen(empty));
        EXPECT_EQ(step.length, 0);
    }
}

} // namespace
} // namespace lmx
