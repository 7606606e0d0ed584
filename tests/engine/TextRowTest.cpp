/*
 * Checks the pieces that text rows are built from: cutting a byte buffer into lines, coding a line
 * as segments, and storing lines and pointers per side. Two tests are tables, where each case
 * gives raw bytes with the expected result and is named in the failure message; the others walk
 * one or two objects through a sequence in which later checks depend on earlier steps. LineTail
 * links the two tables: LineTailOf derives it from a line step, and BuildSegmentArray takes it to
 * choose the closing code. No files are read and no diff program runs.
 */
#include "src/engine/text/TextComparisonJob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lmx {
namespace {

// Combined with a code by OR, so a marked piece keeps its kind and length: 12 | M is a marked run
// of two bytes.
constexpr std::uint8_t M = Segment::Marked;

// Widens the byte codes to int so that they compare directly with the expected lists.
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
        LineTail tail;
        std::string marks; // '1' per marked byte ("" for none), the line end last
        // Expected codes: 0 for a tab, 1 for a space, 2 for the line end, 3 for a cut, and 10 plus
        // the byte count for a run of other bytes. A run holds at most 117 bytes, so 130 letters
        // give 127 and then 23.
        std::vector<int> codes;
    } cases[] = {
        {"words and blanks", "a b\tc", LineTail::LineEnd, "", {11, 1, 11, 0, 11, 2}},
        {"empty line with a line end", "", LineTail::LineEnd, "", {2}},
        {"empty line at the end of a file", "", LineTail::None, "", {}},
        {"130 letters: runs of 117 and 13", std::string(130, 'x'), LineTail::None, "", {127, 23}},
        {"marks split runs", "abcd", LineTail::LineEnd, "01100", {11, 12 | M, 11, 2}},
        {"a mark change does not restart the count of 117",
         std::string(150, 'x'),
         LineTail::None,
         std::string(50, '0') + std::string(100, '1'),
         {60, (10 + 67) | M, (10 + 33) | M}},
        {"marked blanks and line end", "a b", LineTail::LineEnd, "0101", {11, 1 | M, 11, 2 | M}},
        {"a UTF-8 character is never cut at 117 bytes",
         std::string(116, 'x') + "é",
         LineTail::None,
         "",
         {126, 12}},
        {"other bytes are cut at 117 exactly",
         std::string(116, 'x') + "\xE9y",
         LineTail::None,
         "",
         {127, 11}},
        {"a UTF-8 character is marked when any byte is", "é", LineTail::None, "01", {12 | M}},
        {"outside UTF-8, marks stay per byte", "\xE9\xE9", LineTail::None, "01", {11, 11 | M}},
        // A line that goes on says so, unmarked, in place of its line end.
        {"a cut line", "ab", LineTail::Cut, "", {12, 3}},
        {"a cut line with marks", "a b", LineTail::Cut, "011", {11, 1 | M, 11 | M, 3}},
        // Codes that do not fit: the first 254, then the cut.
        {"at most 255 segments", std::string(300, ' '), LineTail::LineEnd, "",
         [] {
             // 300 spaces and the line end would need 301 codes. The cut takes the 255th place, so
             // 254 spaces remain.
             std::vector<int> codes(254, 1);
             codes.push_back(3);
             return codes;
         }()},
        {"marked, at most 255 segments", std::string(300, ' '), LineTail::None,
         std::string(300, '1'),
         [] {
             // The cut stays unmarked even where every byte of the line is marked.
             std::vector<int> codes(254, 1 | M);
             codes.push_back(3);
             return codes;
         }()},
        {"255 segments that fit", std::string(255, ' '), LineTail::None, "",
         std::vector<int>(255, 1)},
        {"254 segments and the line end fit", std::string(254, ' '), LineTail::LineEnd, "",
         [] {
             // Exactly at the limit: 254 spaces and the line end make 255 codes, so nothing is
             // dropped.
             std::vector<int> codes(254, 1);
             codes.push_back(2);
             return codes;
         }()},
        {"255 segments and no room for the line end", std::string(255, ' '), LineTail::LineEnd, "",
         [] {
             // One code too many: 255 spaces and the line end make 256, so the last space gives
             // way to the cut as well.
             std::vector<int> codes(254, 1);
             codes.push_back(3);
             return codes;
         }()},
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> marks;
        for (const char m : c.marks)
            marks.push_back(m == '1');
        // Null stands for no marks at all. When marks are given there is one per byte of text,
        // plus one for the line end if the tail is LineEnd.
        const SegmentArray got = BuildSegmentArray(c.text.data(), int(c.text.size()), c.tail,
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
    // Equal codes at different addresses: the copy has its own storage, so changing b below leaves
    // a intact.
    EXPECT_NE(a.Data(), b.Data());
    // The source lies inside the array being assigned, so its codes must survive until they have
    // been copied.
    b.Assign(b.Data(), 3); // from its own codes
    EXPECT_EQ(b.Count(), 3);
    SegmentArray c = std::move(a);
    EXPECT_EQ(c.Count(), 40);
    // A moved-from array must read as empty, not keep a count for codes it has given away.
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
    // Text, length and line number change sides together. The left side never got a number, so its
    // -1 is what the right side shows afterwards.
    compared.SwapTextSides();
    EXPECT_STREQ(compared.Text(LeftSide), "right");
    EXPECT_EQ(compared.Length(RightSide), 4);
    EXPECT_EQ(compared.LineNo(LeftSide), 7);
    EXPECT_EQ(compared.LineNo(RightSide), -1);

    const std::unique_ptr<TextRow> merge = TextRow::ForMergeSide(RowKind::RightOnly);
    const std::uint8_t end = Segment::LineEnd;
    merge->SetLine(MergeSide, EmptyLineLf, 0);
    merge->SetSegments(MergeSide, SegmentArray(&end, 1));
    // Swapping must leave a merge row as it is, since it has neither of the two sides to exchange.
    merge->SwapTextSides();
    EXPECT_EQ(merge->Text(MergeSide), EmptyLineLf);
    EXPECT_EQ(merge->Segments(MergeSide).Count(), 1);
    for (const int side : {LeftSide, RightSide}) {
        EXPECT_EQ(merge->Text(side), nullptr);
        EXPECT_TRUE(merge->Segments(side).IsEmpty());
        EXPECT_EQ(merge->LineNo(side), -1);
    }

    // The death checks run their statement in a child process, so the rows here stay unchanged.
    // The messages show the side numbers: merge is 1 and left is 0.
    EXPECT_DEATH(compared.SetLine(MergeSide, "x", 1), "no place for a line on side 1");
    EXPECT_DEATH(merge->SetLine(LeftSide, "x", 1), "no place for a line on side 0");
}

// Row pointers are kept in six bytes: every user-space address fits, a wider
// value is a fault instead of a cut pointer.
TEST(TextRows, PackedPointers)
{
    // The last value is 2^48 - 1, the largest that fits; the death check below uses 2^48, the
    // first that does not.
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
        // advance counts the bytes up to the next line, line end included; shown leaves the line
        // end out; length is shown limited to 2000. With 1999 letters before a two-byte character,
        // a cut at 2000 would split it, so length falls back to 1999.
        int advance, shown, length;
        LineTail tail;
    } cases[] = {
        {"line feed", "ab\ncd", 3, 2, 2, LineTail::LineEnd},
        {"CR LF", "ab\r\ncd", 4, 2, 2, LineTail::LineEnd},
        {"last line without a line end", "abc", 3, 3, 3, LineTail::None},
        {"a lone CR is an ordinary byte", "a\rb\n", 4, 3, 3, LineTail::LineEnd},
        {"a CR at the end of the file is shown", "ab\r", 3, 3, 3, LineTail::None},
        {"an empty line", "\n", 1, 0, 0, LineTail::LineEnd},
        {"NUL bytes are ordinary", std::string("a\0b\n", 4), 4, 3, 3, LineTail::LineEnd},
        {"a long line is cut for display only", std::string(2500, 'x') + "\n", 2501, 2500, 2000,
         LineTail::Cut},
        {"the cut never splits a UTF-8 character", std::string(1999, 'x') + "éx\n", 2003, 2002,
         1999, LineTail::Cut},
        {"a lone CR after the cut is no line end", std::string(2000, 'x') + "\rx\n", 2003, 2002,
         2000, LineTail::Cut},
        {"a line of the most shown bytes is whole", std::string(2000, 'x') + "\r\n", 2002, 2000,
         2000, LineTail::LineEnd},
        {"and so is such a last line", std::string(2000, 'x'), 2000, 2000, 2000, LineTail::None},
    };
    for (const Case &c : cases) {
        const char *begin = c.bytes.data();
        // Taken from the string's size, so a NUL byte inside a line does not end the buffer early.
        const char *end = begin + c.bytes.size();
        const LineStep step = NextLine(begin, end);
        EXPECT_EQ(step.next - begin, c.advance) << c.name;
        EXPECT_EQ(step.displayLength, c.shown) << c.name;
        EXPECT_EQ(step.length, c.length) << c.name;
        EXPECT_EQ(LineTailOf(begin, step, end), c.tail) << c.name;
    }
    // The shared empty-line texts lie in no file buffer, so they are stepped over with a null end.
    // The step must stop at their terminating NUL, past the one or two bytes of line end.
    for (const char *empty : {EmptyLineLf, EmptyLineCrLf}) {
        const LineStep step = NextLine(empty, nullptr);
        EXPECT_EQ(step.next, empty + std::strlen(empty));
        EXPECT_EQ(step.length, 0);
    }
}

} // namespace
} // namespace lmx
