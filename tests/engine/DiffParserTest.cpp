/*
 * Checks the parser that turns the normal output of diff into blocks of rows. Tables of good and
 * bad texts go through ParseDiffText, and files go through ParseDiffOutput, which must give the
 * same kind of result across read boundaries. The header reader is also compared with sscanf on
 * random lines. Lines in diff's headers count from 1, while rows in the blocks count from 0 and
 * run over both sides together.
 */
#include "src/engine/text/DiffParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

using lmx::Block;
using lmx::RowKind;

namespace {

constexpr RowKind R = RowKind::RightOnly;
constexpr RowKind L = RowKind::LeftOnly;
constexpr RowKind D = RowKind::Different;
constexpr RowKind S = RowKind::Same;

// The body of a hunk: `left` lines of "<", the separator of a change, then
// `right` lines of ">".
std::string Body(int left, int right)
{
    // Builds what a matching header announces: Body(2, 1) gives two left lines, the separator and
    // one right line. The separator is left out when one side is empty, as in an addition or a
    // deletion.
    std::string body;
    for (int i = 0; i < left; ++i)
        body += "< l\n";
    if (left > 0 && right > 0)
        body += "---\n";
    for (int i = 0; i < right; ++i)
        body += "> r\n";
    return body;
}

// One text with the blocks and the extent it must produce. A block is a kind with its first and
// last row, both inclusive. PrintTo makes a failure show the name of the case instead of its
// members.
struct ParseCase
{
    const char *name;
    std::string output;
    std::vector<Block> blocks;
    lmx::DiffExtent extent; // the highest left and right line named
    friend void PrintTo(const ParseCase &c, std::ostream *os) { *os << c.name; }
};

const ParseCase ParseCases[] = {
    // Left 5 lines, right 6: the rows after the last hunk are not blocks.
    {"WorkedExample",
     "2c2\n< b\n---\n> B\n4a5\n> e\n",
     {{S, 0, 0}, {D, 1, 1}, {S, 2, 3}, {R, 4, 4}},
     {4, 5}},
    {"ChangeEqualRanges", "3,4c3,4\n" + Body(2, 2), {{S, 0, 1}, {D, 2, 3}}, {4, 4}},
    {"ChangeMoreRightLines", "3,4c3,5\n" + Body(2, 3), {{S, 0, 1}, {R, 2, 4}, {L, 5, 6}}, {4, 5}},
    {"ChangeTwoLeftOneRight", "3,4c3\n" + Body(2, 1), {{S, 0, 1}, {L, 2, 3}, {R, 4, 4}}, {4, 3}},
    {"ChangeOneLeftTwoRight", "3c3,4\n" + Body(1, 2), {{S, 0, 1}, {R, 2, 3}, {L, 4, 4}}, {3, 4}},
    {"ChangeSingle", "1c1\n" + Body(1, 1), {{D, 0, 0}}, {1, 1}},
    {"DeleteRange", "2,3d1\n" + Body(2, 0), {{S, 0, 0}, {L, 1, 2}}, {3, 1}},
    {"DeleteFirstLine", "1d0\n" + Body(1, 0), {{L, 0, 0}}, {1, 0}},
    {"AddRange", "5a6,7\n" + Body(0, 2), {{S, 0, 4}, {R, 5, 6}}, {5, 7}},
    {"AddBeforeFirstLine", "0a1\n" + Body(0, 1), {{R, 0, 0}}, {0, 1}},
    {"AddRangeBeforeFirstLine", "0a1,3\n" + Body(0, 3), {{R, 0, 2}}, {0, 3}},
    {"AdjacentHunks",
     "1d0\n" + Body(1, 0) + "2a2\n" + Body(0, 1) + "3c3\n" + Body(1, 1),
     {{L, 0, 0}, {S, 1, 1}, {R, 2, 2}, {D, 3, 3}},
     {3, 3}},
    {"LastLineWithoutLineEnd", "2c2\n< b\n---\n> B", {{S, 0, 0}, {D, 1, 1}}, {2, 2}},
    // Both files without a final line end: a remark after each side.
    {"RemarkAfterEachSide",
     "1c1\n< a\n\\ No newline at end of file\n---\n> b\n\\ No newline at end of file\n",
     {{D, 0, 0}},
     {1, 1}},
    // sscanf's %u skips white space and takes a sign; literals must match.
    {"SpaceBeforeNumbers", " 2c\t2\n" + Body(1, 1), {{S, 0, 0}, {D, 1, 1}}, {2, 2}},
    {"PlusSign", "+2c2\n" + Body(1, 1), {{S, 0, 0}, {D, 1, 1}}, {2, 2}},
    {"SpaceBeforeLetterIsNoHunk", "2 c2\n4a5\n" + Body(0, 1), {{S, 0, 3}, {R, 4, 4}}, {4, 5}},
    {"TextAfterLastNumberIgnored", "2c2 and more\n" + Body(1, 1), {{S, 0, 0}, {D, 1, 1}}, {2, 2}},
    {"PartialFormFallsThrough",
     "3,4c3 ,5\n" + Body(2, 1),
     {{S, 0, 1}, {L, 2, 3}, {R, 4, 4}},
     {4, 3}},
    {"CrLfHeader", "2c2\r\n" + Body(1, 1), {{S, 0, 0}, {D, 1, 1}}, {2, 2}},
    // Content, separators and remarks are skipped, whatever they look like.
    {"SkippedLines",
     "1c1\n< 5a6\n---\n> 7d7\n\\ No newline at end of file\n-9c9\n3a4\n> 8c8\n",
     {{D, 0, 0}, {S, 1, 2}, {R, 3, 3}},
     {3, 4}},
    // A lone CR belongs to the content line: "9c9" after it is no hunk.
    {"CrInsideContentLine", "1c1\n< a\r9c9\n---\n> b\r\r9a9\n", {{D, 0, 0}}, {1, 1}},
    {"EmptyOutput", "", {}, {0, 0}},
};

class ParseTable : public testing::TestWithParam<ParseCase>
{};

TEST_P(ParseTable, Blocks)
{
    std::vector<Block> blocks;
    // Captured so that a warning printed by the parser appears in the failure message of the
    // result check.
    testing::internal::CaptureStderr();
    const lmx::ResultCode result = lmx::ParseDiffText(GetParam().output, blocks);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, lmx::ResultCode::Done) << warnings;
    EXPECT_EQ(blocks, GetParam().blocks);
    // Parses once more with an extent, as the first call shows that it may be left out. The preset
    // 99s prove that the parser sets both values, even for empty output, where they must become 0.
    const lmx::DiffExtent extent = [&] {
        std::vector<Block> again;
        lmx::DiffExtent e{99, 99};
        lmx::ParseDiffText(GetParam().output, again, &e);
        return e;
    }();
    EXPECT_EQ(extent.left, GetParam().extent.left);
    EXPECT_EQ(extent.right, GetParam().extent.right);
}

// The case names become parts of the test names, so they have to be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(DiffParser, ParseTable, testing::ValuesIn(ParseCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A text that must be refused as a whole. For example, 2,3d1 announces two left lines, so a body
// with one of them is refused although its header is valid.
struct FailureCase
{
    const char *name;
    std::string output;
    friend void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }
};

// Text but no usable difference: 102, and the caller's list is untouched.
const FailureCase FailureCases[] = {
    {"MessageOnly", "diff: left.txt: No such file or directory\n"},
    {"BlankLinesOnly", "\n \n"},
    {"QuietMessage", "Files a and b differ\n"},
    {"HunksGoingBackwards", "5c5\n" + Body(1, 1) + "3c3\n" + Body(1, 1)},
    {"ChangeOfLineZero", "0c0\n" + Body(1, 1)},
    {"RowBeyond32Bits", "1,4294967295d0\n"},
    {"ReversedRangeWraps", "5,3d2\n"},
    // A hunk must bring exactly the lines its header announces.
    {"HeaderWithoutLines", "1c1\n"},
    {"LastHeaderWithoutLines", "1c1\n" + Body(1, 1) + "3a4"},
    {"BodyCutShort", "2,3d1\n< b\n"},
    {"NextHeaderInsideBody", "1,2d0\n< a\n4d2\n< d\n"},
    {"ChangeWithoutSeparator", "1c1\n< a\n> b\n"},
    {"LeftLineInAddition", "1a2\n< x\n"},
    {"LineNoHeaderAnnounced", "1c1\n" + Body(1, 1) + "> extra\n"},
};

class FailureTable : public testing::TestWithParam<FailureCase>
{};

TEST_P(FailureTable, Unusable)
{
    // The block present beforehand shows that a failed parse leaves the caller's list as it was,
    // even when good hunks came before the bad one.
    std::vector<Block> blocks{{S, 0, 9}};
    testing::internal::CaptureStderr();
    EXPECT_EQ(lmx::ParseDiffText(GetParam().output, blocks), lmx::ResultCode::DiffOutputUnusable);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(warnings.find("WARNING! diff.exe failed"), std::string::npos) << warnings;
    EXPECT_EQ(blocks, (std::vector<Block>{{S, 0, 9}}));
}

INSTANTIATE_TEST_SUITE_P(DiffParser, FailureTable, testing::ValuesIn(FailureCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The header reader against the C library's own sscanf, on random lines made
// of the characters that matter (digits, signs, white space, the letters,
// commas, NUL) and numbers long enough to overflow.
TEST(DiffParser, HeaderReadAsSscanfReadsIt)
{
    // `numbers` is how many values sscanf must convert for the format to count as matched.
    struct Pattern
    {
        lmx::HunkForm form;
        const char *format;
        int numbers;
    };
    const Pattern patterns[] = {
        {lmx::HunkForm::Change22, "%u,%uc%u,%u", 4}, {lmx::HunkForm::Change21, "%u,%uc%u", 3},
        {lmx::HunkForm::Change12, "%uc%u,%u", 3},    {lmx::HunkForm::Change11, "%uc%u", 2},
        {lmx::HunkForm::Delete2, "%u,%ud%u", 3},     {lmx::HunkForm::Delete1, "%ud%u", 2},
        {lmx::HunkForm::Add2, "%ua%u,%u", 3},        {lmx::HunkForm::Add1, "%ua%u", 2},
    };
    // The values around 4294967295 lie on either side of the 32-bit limit. The NUL ends the line
    // for sscanf, so the header reader must stop there as well, although its string goes on.
    const std::string pieces[] = {"1",
                                  "2",
                                  "34",
                                  "0",
                                  "4294967295",
                                  "4294967296",
                                  "99999999999999999999",
                                  "-",
                                  "+",
                                  " ",
                                  "\t",
                                  "\r",
                                  ",",
                                  "c",
                                  "d",
                                  "a",
                                  "x",
                                  std::string(1, '\0')};
    // A fixed seed gives the same lines in each run, so a failure can be repeated.
    std::uint64_t state = 12345;
    for (int i = 0; i < 100000; ++i) {
        std::string line;
        const int length = 1 + int(state % 9);
        for (int k = 0; k < length; ++k) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // Uses the upper bits of the state, since the low bits of such a generator repeat
            // after short periods. The multiplication above may overflow, which for an unsigned
            // type just wraps.
            line += pieces[(state >> 33) % std::size(pieces)];
        }
        lmx::HunkForm form = lmx::HunkForm::None;
        std::vector<unsigned> numbers;
        for (const Pattern &pattern : patterns) {
            // sscanf ignores surplus arguments, so all four can be passed even for a format with
            // two numbers.
            unsigned n[4] = {};
            if (std::sscanf(line.c_str(), pattern.format, &n[0], &n[1], &n[2], &n[3]) ==
                pattern.numbers) {
                form = pattern.form;
                numbers.assign(n, n + pattern.numbers);
                break;
            }
        }
        const lmx::HunkHeader got = lmx::ReadHunkHeader(line);
        ASSERT_EQ(int(got.form), int(form)) << testing::PrintToString(line);
        // Compares as many numbers as the matched form has. Without a match the list is empty, and
        // the form alone is checked.
        ASSERT_EQ(std::vector<unsigned>(got.numbers, got.numbers + numbers.size()), numbers)
            << testing::PrintToString(line);
    }
}

TEST(DiffParser, AppendsAfterExistingBlocks)
{
    // The new block starts at row 0 and not at row 10: rows are counted from the start of the
    // parsed text, whatever the list already holds.
    std::vector<Block> blocks{{S, 0, 9}};
    EXPECT_EQ(lmx::ParseDiffText("1d0\n< a\n", blocks), lmx::ResultCode::Done);
    EXPECT_EQ(blocks, (std::vector<Block>{{S, 0, 9}, {L, 0, 0}}));
}

// A file in the temporary folder, removed at the end of the test.
class OutputFile
{
public:
    explicit OutputFile(const std::string &text)
    {
        // mkstemp writes the chosen name over the six X characters, so this must be a writable
        // array, and the path is copied after the call.
        char name[] = "/tmp/lmx-parser-XXXXXX";
        const int fd = mkstemp(name);
        path_ = name;
        EXPECT_EQ(write(fd, text.data(), text.size()), ssize_t(text.size()));
        close(fd);
    }
    ~OutputFile() { unlink(path_.c_str()); }
    rare::String Path() const { return rare::String(path_); }

private:
    std::string path_;
};

TEST(DiffParser, FileReadAcrossChunks)
{
    // Content lines longer than the read size, a header line that begins one
    // byte before the boundary of two reads, and a content line of CRs.
    const std::size_t chunk = std::size_t(1) << 20;
    // With its header and separator this part is 117 bytes longer than one chunk, and its first
    // content line alone spans two reads.
    std::string output = "1c1,2\n< " + std::string(chunk + 100, 'x') + "\n---\n> y\n";
    // The filler is measured so that the text now ends one byte short of two chunks. The 1 of
    // 12345d12346 is then the last byte of the second read, and the rest of the header comes with
    // the third.
    output += "> " + std::string(chunk - output.size() % chunk - 4, 'z') + "\n";
    output += "12345d12346\n";
    // The carriage returns belong to the content line, so the 5a6 after them is no header, even
    // though more than three chunks must be passed to reach the line's end.
    output += "< " + std::string(3 * chunk, '\r') + "5a6\n";
    const OutputFile file(output);
    std::vector<Block> blocks;
    lmx::DiffExtent extent;
    EXPECT_EQ(lmx::ParseDiffOutput(file.Path(), blocks, &extent), lmx::ResultCode::Done);
    EXPECT_EQ(blocks, (std::vector<Block>{{R, 0, 1}, {L, 2, 2}, {S, 3, 12345}, {L, 12346, 12346}}));
    EXPECT_EQ(extent.left, 12345u);
    EXPECT_EQ(extent.right, 12346u);
}

TEST(DiffParser, FileEmptyOrMessageOnly)
{
    std::vector<Block> blocks;
    // The temporary file lives until the end of the whole expression, so it still exists while it
    // is read. An empty file is a valid result that means no differences, unlike the message
    // below.
    EXPECT_EQ(lmx::ParseDiffOutput(OutputFile("").Path(), blocks), lmx::ResultCode::Done);
    EXPECT_TRUE(blocks.empty());
    const OutputFile message("diff: cannot read\n");
    testing::internal::CaptureStderr();
    EXPECT_EQ(lmx::ParseDiffOutput(message.Path(), blocks), lmx::ResultCode::DiffOutputUnusable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("diff.exe failed"), std::string::npos);
}

TEST(DiffParser, MissingFile)
{
    std::vector<Block> blocks;
    testing::internal::CaptureStderr();
    // A file that cannot be opened gives the same code as unusable text, so only the warning tells
    // the two apart.
    EXPECT_EQ(lmx::ParseDiffOutput(rare::String(u"/nonexistent/lmx-00000.tmp"), blocks),
              lmx::ResultCode::DiffOutputUnusable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING! cannot load diff results"),
              std::string::npos);
    EXPECT_TRUE(blocks.empty());
}

} // namespace
