#include "src/engine/text/DisplayRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using lmx::DisplayRun;
using lmx::DisplayRunKind;
using lmx::DisplayRuns;
using lmx::LineStyle;

// The runs as one text: "text"@column for a Text run, \t@column+width,
// ·@column+count, ␍@column, ¶@column, …@column; a changed run ends in "*".
std::string Describe(DisplayRuns &&runs)
{
    std::string text;
    DisplayRun run;
    std::size_t column = 0;
    while (runs.Next(run)) {
        EXPECT_EQ(run.column, column) << "the runs follow each other without gap";
        column += run.columns;
        if (!text.empty())
            text += ' ';
        switch (run.kind) {
        case DisplayRunKind::Text:
            text += '"';
            lmx::AppendUtf8(run, text);
            text += '"';
            break;
        case DisplayRunKind::Tab:
            text += "\\t";
            break;
        case DisplayRunKind::Space:
            text += "\xC2\xB7";
            break;
        case DisplayRunKind::CarriageReturn:
            text += "\xE2\x90\x8D";
            break;
        case DisplayRunKind::LineEnd:
            text += "\xC2\xB6";
            break;
        case DisplayRunKind::Cut:
            text += "\xE2\x80\xA6";
            break;
        }
        text += '@' + std::to_string(run.column);
        if (run.kind == DisplayRunKind::Tab || run.kind == DisplayRunKind::Space)
            text += '+' + std::to_string(run.columns);
        if (run.changed)
            text += '*';
    }
    return text;
}

std::string Runs(const std::string &line, int tabStop = 4, bool marks = false)
{
    return Describe(DisplayRuns(line.data(), line.size(), LineStyle{tabStop, marks}));
}

const std::string CrMark = "\xE2\x90\x8D";
const std::string LfMark = "\xC2\xB6";
const std::string CutMark = "\xE2\x80\xA6";

// A Text run of `count` letters x at column 0.
std::string Xs(int count)
{
    return '"' + std::string(static_cast<std::size_t>(count), 'x') + "\"@0";
}

TEST(DisplayRuns, StoredLines)
{
    struct Case
    {
        const char *name;
        std::string line;
        int tabStop;
        bool marks;
        std::string expected;
    } cases[] = {
        {"tab to the next stop", "ab\tc\n", 4, false, "\"ab\"@0 \\t@2+2 \"c\"@4 \xC2\xB6@5"},
        {"tab at a stop", "abcd\tx", 4, false, "\"abcd\"@0 \\t@4+4 \"x\"@8"},
        {"tab stop 1", "a\t\tb", 1, false, "\"a\"@0 \\t@1+1 \\t@2+1 \"b\"@3"},
        {"tab stop below 1", "\tb", 0, false, "\\t@0+1 \"b\"@1"},
        {"tab stop above 16", "\tb", 40, false, "\\t@0+16 \"b\"@16"},
        // Without marks spaces are characters of the text; with them, runs.
        {"spaces in the text", "a  b c", 4, false, "\"a  b c\"@0"},
        {"spaces marked", "a  b c", 4, true, "\"a\"@0 \xC2\xB7@1+2 \"b\"@3 \xC2\xB7@4+1 \"c\"@5"},
        {"a character is a column", "\xC3\xA9\xE2\x82\xAC\tx", 4, false,
         "\"\xC3\xA9\xE2\x82\xAC\"@0 \\t@2+2 \"x\"@4"},
        {"four-byte character", "\xF0\x9D\x84\x9E\tx", 2, false,
         "\"\xF0\x9D\x84\x9E\"@0 \\t@1+1 \"x\"@2"},
        // Not UTF-8: every byte is a Windows-1252 character.
        {"windows-1252", "caf\xE9\t\x80\x81", 8, false,
         "\"caf\xC3\xA9\"@0 \\t@4+4 \"\xE2\x82\xAC\xEF\xBF\xBD\"@8"},
        {"control bytes as a space", std::string("a\0b\x1b", 4), 4, false,
         "\"a\"@0 \" \"@1 \"b\"@2 \" \"@3"},
        {"lone carriage return", "a\rb\tc\r\n", 4, false,
         "\"a\"@0 \"\"@1 \"b\"@2 \\t@3+1 \"c\"@4 \xC2\xB6@5"},
        {"carriage return at the end", "a\r", 4, false, "\"a\"@0 \"\"@1"},
        {"line feed ends the line", "a\nb\n", 4, false, "\"a\"@0 \xC2\xB6@1"},
        {"the inserted empty line", "\r\n", 4, false, LfMark + "@0"},
        // With white space shown every carriage return has its mark: CR LF
        // and LF look different.
        {"CR LF marked", "a\r\n", 4, true, "\"a\"@0 " + CrMark + "@1 " + LfMark + "@2"},
        {"LF alone", "a\n", 4, true, "\"a\"@0 " + LfMark + "@1"},
        {"lone carriage return marked", "a\rb", 4, true, "\"a\"@0 " + CrMark + "@1 \"b\"@2"},
        {"the inserted empty line marked", "\r\n", 4, true, CrMark + "@0 " + LfMark + "@1"},
        // A line shows the bytes that a row shows, then the cut.
        {"longer than a row shows", std::string(2001, 'x') + "\n", 4, false,
         Xs(2000) + " " + CutMark + "@2000"},
        {"cut before a lone CR", std::string(2000, 'x') + "\r\r\n", 4, true,
         Xs(2000) + " " + CutMark + "@2000"},
        {"cut after a space", std::string(1999, 'x') + " yz", 4, true,
         Xs(1999) + " \xC2\xB7@1999+1 " + CutMark + "@2000"},
        {"never cut inside a character", std::string(1999, 'x') + "\xC3\xA9\n", 4, false,
         Xs(1999) + " " + CutMark + "@1999"},
        {"as long as a row shows", std::string(2000, 'x') + "\r\n", 4, true,
         Xs(2000) + " " + CrMark + "@2000 " + LfMark + "@2001"},
        {"as long and the last line", std::string(2000, 'x'), 4, false, Xs(2000)},
        {"empty", "", 4, false, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Runs(c.line, c.tabStop, c.marks), c.expected) << c.name;
}

// The runs of the first line of `text` as a row shows it: the bytes its
// segments cover, marked as they are.
std::string RowRuns(const std::string &text, const std::vector<std::uint8_t> &marks,
                    bool marksShown = false)
{
    const char *end = text.data() + text.size();
    const lmx::LineStep step = lmx::NextLine(text.data(), end);
    const lmx::SegmentArray segments =
        lmx::BuildSegmentArray(text.data(), step.length, lmx::LineTailOf(text.data(), step, end),
                               marks.empty() ? nullptr : marks.data());
    return Describe(DisplayRuns(text.data(), step.length, segments,
                                lmx::LineEncodingOf(text.data(), text.size()),
                                LineStyle{4, marksShown}));
}

TEST(DisplayRuns, RowsFollowTheirSegments)
{
    // "ab cd" against a line that differs in "b", "d" and the line end.
    const std::vector<std::uint8_t> marks = {0, 1, 0, 0, 1, 1};
    EXPECT_EQ(RowRuns("ab cd\n", marks), "\"a\"@0 \"b\"@1* \" c\"@2 \"d\"@4* \xC2\xB6@5*");
    EXPECT_EQ(RowRuns("ab cd\n", marks, true),
              "\"a\"@0 \"b\"@1* \xC2\xB7@2+1 \"c\"@3 \"d\"@4* \xC2\xB6@5*");
    // A marked space splits the text around it.
    EXPECT_EQ(RowRuns("a b\r\n", {0, 1, 0, 0}), "\"a\"@0 \" \"@1* \"b\"@2 \xC2\xB6@3");
    // A character is marked whole and is one column.
    EXPECT_EQ(RowRuns("x\xC3\xA9y\tz", {0, 0, 1, 0, 0, 0}),
              "\"x\"@0 \"\xC3\xA9\"@1* \"y\"@2 \\t@3+1 \"z\"@4");
    // The CR of a CR LF line end has its mark, with the line end's mark of
    // difference; the row's shown bytes end before it.
    EXPECT_EQ(RowRuns("a\r\n", {0, 1}, true), "\"a\"@0 " + CrMark + "@1* " + LfMark + "@2*");
    EXPECT_EQ(RowRuns("a\n", {0, 1}, true), "\"a\"@0 " + LfMark + "@1*");
    EXPECT_EQ(RowRuns("a\r\n", {0, 1}), "\"a\"@0 " + LfMark + "@1*");
    EXPECT_EQ(RowRuns("a\rb\n", {}, true), "\"a\"@0 " + CrMark + "@1 \"b\"@2 " + LfMark + "@3");
    const std::uint8_t lineEnd = lmx::Segment::LineEnd;
    EXPECT_EQ(Describe(DisplayRuns(lmx::EmptyLineCrLf, 0, lmx::SegmentArray(&lineEnd, 1),
                                   lmx::LineEncoding::Utf8, LineStyle{4, true})),
              CrMark + "@0 " + LfMark + "@1");
    // A line longer than a row shows ends in the cut, marked or not.
    std::vector<std::uint8_t> late(2002, 0);
    late[1500] = 1;
    EXPECT_EQ(RowRuns(std::string(2001, 'x') + "\n", late),
              "\"" + std::string(1500, 'x') + "\"@0 \"x\"@1500* \"" + std::string(499, 'x') +
                  "\"@1501 " + CutMark + "@2000");
    // No segments, or no line: no runs.
    EXPECT_EQ(RowRuns("", {}), "");
    EXPECT_EQ(Describe(DisplayRuns(nullptr, 0, lmx::SegmentArray(), lmx::LineEncoding::Utf8,
                                   LineStyle{})),
              "");

    // A line that needs more than 255 segments shows what the first 254
    // cover, then the cut.
    std::string wide;
    for (int i = 0; i < 200; ++i)
        wide += "a ";
    const std::string shown = RowRuns(wide + "\n", {}, true);
    const std::string last = "\xC2\xB7@253+1 " + CutMark + "@254";
    EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
}

TEST(DisplayRuns, Characters)
{
    // A Text run in UTF-16, with a surrogate pair.
    const std::string line = "\xF0\x9D\x84\x9E\xC3\xA9";
    DisplayRuns runs(line.data(), line.size(), LineStyle{});
    DisplayRun run;
    ASSERT_TRUE(runs.Next(run));
    std::u16string text;
    lmx::AppendUtf16(run, text);
    EXPECT_EQ(text, u"\U0001D11E\u00E9");
    EXPECT_EQ(run.columns, 2u);

    // Bytes said to be UTF-8 that are not stay readable: U+FFFD each.
    const std::string cut = "a\xC3";
    DisplayRuns wrong(cut.data(), cut.size(), lmx::LineEncoding::Utf8, LineStyle{});
    ASSERT_TRUE(wrong.Next(run));
    std::string utf8;
    lmx::AppendUtf8(run, utf8);
    EXPECT_EQ(utf8, "a\xEF\xBF\xBD");

    // The clipboard's text: every byte as stored, decoded per line.
    std::string plain;
    lmx::AppendLineUtf8("caf\xE9\t\x01\r\n", 8, plain);
    lmx::AppendLineUtf8("caf\xC3\xA9\n", 6, plain);
    EXPECT_EQ(plain, "caf\xC3\xA9\t\x01\r\ncaf\xC3\xA9\n");
    std::u16string clip;
    lmx::AppendLineUtf16("\x93x\x94", 3, clip);
    EXPECT_EQ(clip, u"\u201Cx\u201D");
}

} // namespace
