/*
 * Checks TextComparisonJob on real files written to a scratch folder: the rows it builds, its
 * failure codes, segments, merge flags, side swap and text search. Most tests pass two texts to
 * Compare, which writes them out, runs the job and leaves the result code in code_; the table
 * tests then flatten the rows with Describe and compare strings. Others skip Run and hand blocks
 * to BuildModel, so that loading and row building are tested without diff. Throughout, index 0 is
 * the left side, 2 the right side and 1 the merge side, and line numbers count from 0 with -1 for
 * no line.
 */
#include "src/engine/text/TextComparisonJob.h"

#include "src/engine/text/DiffParser.h"
#include "src/engine/text/DiffRunner.h"
#include "tests/engine/ScratchFolder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lmx {
namespace {

using lmxtest::RunningAsRoot;
using lmxtest::S;

// Writes the files of one test into a fresh folder, removed afterwards.
class TextJobTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so no test writes files into a folder
    // that was not created.
    void SetUp() override { ASSERT_TRUE(folder_.IsValid()); }

    // Returns the full path in the string type the job takes. Writing the same name again replaces
    // the content, which the stamp test relies on.
    rare::String Write(const std::string &name, const std::string &bytes)
    {
        lmxtest::WriteText(folder_ / name, bytes);
        return S(folder_ / name);
    }

    // Runs a whole comparison of two texts on this thread.
    std::unique_ptr<TextComparisonJob> Compare(const std::string &left, const std::string &right,
                                               const ComparisonSettings &settings = {})
    {
        // The two Write calls may run in either order; they use different names, so neither can
        // disturb the other.
        auto job = std::make_unique<TextComparisonJob>(Write("left", left), Write("right", right),
                                                       settings);
        // The code is kept in the fixture because the job itself is the return value. The next
        // Compare overwrites it, so check it before comparing again.
        code_ = job->Run();
        return job;
    }

    lmxtest::ScratchFolder folder_;
    // Starts as Done, so a check of it means something only after Compare has run.
    ResultCode code_ = ResultCode::Done;
};

// The enum's numeric value is the index, so the letters must stay in the order of RowKind and a
// kind must lie in 0 to 4. Reordering the enum would change the letters in the expected rows
// below.
const char *KindName(RowKind kind)
{
    static const char *names[] = {"R", "L", "D", "S", "X"};
    return names[static_cast<int>(kind)];
}

// "<kind> <left text>|<right text> <left no>|<right no>", a missing line
// shown as "-", line ends left out.
std::vector<std::string> Describe(const TextComparisonJob &job)
{
    std::vector<std::string> rows;
    for (int i = 0; i < job.ItemCount(); ++i) {
        const TextRow &row = *job.RowAt(i);
        std::string line = KindName(row.kind);
        // The merge side is left out, since a compared row has no line there.
        for (const int side : {0, 2}) {
            line += side == 0 ? " " : "|";
            line += row.Text(side) ? std::string(row.Text(side), row.Length(side)) : "-";
        }
        line += " " + std::to_string(row.LineNo(0)) + "|" + std::to_string(row.LineNo(2));
        rows.push_back(line);
    }
    return rows;
}

// One comparison and the rows it must give, written as Describe writes them.
struct ModelCase
{
    const char *name;
    std::string left;
    std::string right;
    ComparisonSettings settings;
    std::vector<std::string> rows;
};

TEST_F(TextJobTest, RowsFromTwoFiles)
{
    ComparisonSettings emptyLines;
    emptyLines.ignoreEmptyLines = true;
    ComparisonSettings emptyAndBlanks = emptyLines;
    emptyAndBlanks.ignoreBlanks = lmx::BlankRule::IgnoreAll;
    // With empty lines ignored, "a", "", "b" against "a", "b" gives the empty left line a Same row
    // of its own with right number -1, and b then pairs as 2|1. Without that step the empty line
    // would be paired with b. A change of equal size pairs up as Different rows; two left lines
    // against one right line stay unpaired, as rows L, L, R. When one file lacks the final line
    // feed, its unpaired lines follow those of the other file.
    const ModelCase cases[] = {
        {"two empty files", "", "", {}, {}},
        {"identical files come from the trailing rows",
         "a\nb\n",
         "a\nb\n",
         {},
         {"S a|a 0|0", "S b|b 1|1"}},
        {"empty left file", "", "x\ny\nz\n", {}, {"R -|x -1|0", "R -|y -1|1", "R -|z -1|2"}},
        {"change, addition and trailing rows",
         "1\n2\n3\n4\n5\n",
         "1\nB\n3\n4\nX\n5\n",
         {},
         {"S 1|1 0|0", "D 2|B 1|1", "S 3|3 2|2", "S 4|4 3|3", "R -|X -1|4", "S 5|5 4|5"}},
        {"a change of unequal size puts right lines first",
         "a\nb\nc\n",
         "a\nX\n",
         {},
         {"S a|a 0|0", "L b|- 1|-1", "L c|- 2|-1", "R -|X -1|1"}},
        {"last lines differing only in the final line feed pair up",
         "a\nb",
         "a\nb\n",
         {},
         {"S a|a 0|0", "D b|b 1|1"}},
        {"lines of the file without the final line feed come last",
         "a\nx\ny",
         "a\nz\n",
         {},
         {"S a|a 0|0", "R -|z -1|1", "L x|- 1|-1", "L y|- 2|-1"}},
        {"ignored empty line on the left resynchronises",
         "a\n\nb\n",
         "a\nb\n",
         emptyLines,
         {"S a|a 0|0", "S |- 1|-1", "S b|b 2|1"}},
        {"ignored empty line on the right resynchronises",
         "a\nb\n",
         "a\n\nb\n",
         emptyLines,
         {"S a|a 0|0", "S -| -1|1", "S b|b 1|2"}},
        {"empty lines inside a same block before a change",
         "a\n\nb\nc\n",
         "a\nb\nC\n",
         emptyLines,
         {"S a|a 0|0", "S |- 1|-1", "S b|b 2|1", "D c|C 3|2"}},
        {"a blank line is empty only when blanks are ignored",
         "a\n \nb\n",
         "a\nb\n",
         emptyAndBlanks,
         {"S a|a 0|0", "S  |- 1|-1", "S b|b 2|1"}},
        {"left empty lines beyond the right end are not given back",
         "a\nb\n\n",
         "a\nb\n",
         emptyLines,
         {"S a|a 0|0", "S b|b 1|1", "S |- 2|-1"}},
        {"right empty lines beyond the left end are rows too",
         "a\nb\n",
         "a\nb\n\n\n",
         emptyLines,
         {"S a|a 0|0", "S b|b 1|1", "S -| -1|2", "S -| -1|3"}},
        {"a right blank line after the last left line, blanks ignored",
         "a\n",
         "a\n \t",
         emptyAndBlanks,
         {"S a|a 0|0", "S -| \t -1|1"}},
    };
    // Each case rewrites the same two files. The checks are non-fatal and carry the case name, so
    // one wrong case does not hide the rest.
    for (const ModelCase &c : cases) {
        const auto job = Compare(c.left, c.right, c.settings);
        EXPECT_EQ(code_, ResultCode::Done) << c.name;
        EXPECT_EQ(Describe(*job), c.rows) << c.name;
    }
}

TEST_F(TextJobTest, FailureCodes)
{
    // An empty path, a folder and a path that does not exist all give the code of the side they
    // stand on. Each case spoils one side, so nothing here fixes which side is reported when both
    // are bad.
    const rare::String file = Write("file", "x\n");
    const rare::String folder = S(folder_.Path());
    const rare::String missing = S(folder_ / "missing");
    struct Case
    {
        rare::String left, right;
        ResultCode code;
    } cases[] = {
        {rare::String(), file, ResultCode::LeftFileMissing},
        {file, rare::String(), ResultCode::RightFileMissing},
        {folder, file, ResultCode::LeftFileMissing},
        {file, folder, ResultCode::RightFileMissing},
        {missing, file, ResultCode::LeftFileMissing},
        {file, missing, ResultCode::RightFileMissing},
    };
    for (const Case &c : cases) {
        TextComparisonJob job(c.left, c.right, {});
        EXPECT_EQ(job.Run(), c.code) << c.left << " / " << c.right;
        // A failed run must leave no rows behind for a view to show.
        EXPECT_EQ(job.ItemCount(), 0);
    }
}

TEST_F(TextJobTest, LoadFailureOfAnUnreadableFile)
{
    // Permission bits do not stop root from reading, so the load would succeed and the test would
    // fail for no reason.
    if (RunningAsRoot())
        GTEST_SKIP() << "root reads every file";
    const rare::String locked = Write("locked", "x\n");
    ASSERT_EQ(chmod(locked.ToUtf8().c_str(), 0), 0);
    TextComparisonJob job(Write("other", "x\n"), locked, {});
    // Capture has to start before the call that prints. BuildModel is called directly, so the
    // message comes from loading the files and not from diff.
    testing::internal::CaptureStderr();
    EXPECT_EQ(job.BuildModel({}), ResultCode::RightFileMissing);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("right file not found"),
              std::string::npos);
}

TEST_F(TextJobTest, ReadOnlyFollowsWritePermission)
{
    if (RunningAsRoot())
        GTEST_SKIP() << "root writes every file";
    const rare::String left = Write("left", "x\n");
    const rare::String right = Write("right", "x\n");
    // The mode is changed after the file is written, since the write itself needs permission.
    ASSERT_EQ(chmod(right.ToUtf8().c_str(), 0444), 0);
    TextComparisonJob job(left, right, {});
    ASSERT_EQ(job.Run(), ResultCode::Done);
    EXPECT_FALSE(job.ReadOnly(0));
    EXPECT_TRUE(job.ReadOnly(2));
    // The permission belongs to the file, so it has to move with its path: side 2 was read-only
    // before the swap, and side 0 is afterwards.
    job.SwapSides();
    EXPECT_TRUE(job.ReadOnly(0));
}

// A pipe put where a file was named is refused at once, never waited on.
TEST_F(TextJobTest, APipeIsNoFile)
{
    const std::string pipe = folder_ / "pipe";
    // The pipe has no writer, so an ordinary blocking open for reading would hang the test. The
    // type has to be found out before any such open.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    TextComparisonJob job(Write("left", "x\n"), S(pipe), {});
    testing::internal::CaptureStderr();
    EXPECT_EQ(job.BuildModel({}), ResultCode::RightFileMissing);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("is not a file"), std::string::npos);
}

// Each side keeps the stamp of the file it read, so that a save can tell a
// file that someone changed since.
TEST_F(TextJobTest, LoadStampsAreThoseOfTheFilesRead)
{
    const auto job = Compare("a\n", "ab\n");
    ASSERT_EQ(code_, ResultCode::Done);
    EXPECT_EQ(job->loadStamp[0], rare::StampOfPath(job->paths[0]));
    EXPECT_EQ(job->loadStamp[2], rare::StampOfPath(job->paths[2]));
    // "ab" and its line feed.
    EXPECT_EQ(job->loadStamp[2].size, 3);
    // No file was read for the merge side, so its stamp stays unknown.
    EXPECT_FALSE(job->loadStamp[1].IsKnown());
    EXPECT_FALSE(rare::FileChangedSince(job->paths[0], job->loadStamp[0]));
    // The size goes from 2 to 8 bytes, so the change shows even if both writes fall within one
    // tick of the file system's clock.
    Write("left", "changed\n");
    EXPECT_TRUE(rare::FileChangedSince(job->paths[0], job->loadStamp[0]));
}

TEST_F(TextJobTest, LongLinesAndLineEnds)
{
    const std::string longLine(2500, 'x');
    const auto job = Compare(longLine + "\na\r\nlast", longLine + "\na\r\nlast");
    // Fatal, because the rows are dereferenced below and a missing one would crash the test
    // program.
    ASSERT_EQ(job->ItemCount(), 3);
    const TextRow &first = *job->RowAt(0);
    // The row shows at most 2,000 of the 2,500 bytes, though the full line can still be had from
    // GetRowText.
    EXPECT_EQ(first.Length(0), 2000);
    // 17 runs of 117 and one of 11, then the cut in place of the line end.
    EXPECT_EQ(first.Segments(0).Count(), 19);
    EXPECT_EQ(first.Segments(0)[18], Segment::Cut);
    // The whole line with its line feed: 2,500 + 1.
    EXPECT_EQ(job->GetRowText(0, 0)->size(), 2501u);
    EXPECT_EQ(*job->GetRowText(2, 1), "a\r\n");
    // A run of n bytes is stored as 10 + n, so "a" is 11 and "last" is 14 below; the longest run,
    // 117, gives 127. The 2 is the line end and covers CR LF as one segment.
    EXPECT_EQ(job->RowAt(1)->Segments(0), SegmentArray((const std::uint8_t[]){11, 2}, 2));
    // A last line without LF shows all its bytes and has no line-end segment.
    EXPECT_EQ(*job->GetRowText(0, 2), "last");
    EXPECT_EQ(job->RowAt(2)->Segments(0), SegmentArray((const std::uint8_t[]){14}, 1));
}

TEST_F(TextJobTest, ChangedLongLinesShowTheirDifferenceAndTheCut)
{
    // Two 2,001-byte lines that differ at byte 1,501: the shown 2,000 bytes
    // hold the difference, and both sides say that the line goes on.
    const std::string head(1500, 'x'), tail(500, 'x');
    const auto job = Compare(head + "a" + tail + "\n", head + "b" + tail + "\n");
    ASSERT_EQ(job->ItemCount(), 1);
    const TextRow &row = *job->RowAt(0);
    ASSERT_EQ(row.kind, RowKind::Different);
    for (const int side : {0, 2}) {
        const SegmentArray &segments = row.Segments(side);
        // Walks the segments adding up run lengths, so that at is the byte offset where segment k
        // begins. The -1 stays if no run is marked and then fails the check.
        int at = 0, markedAt = -1;
        // The last segment is left out because it is the cut, which stands for no shown bytes and
        // would spoil the sum.
        for (int k = 0; k + 1 < segments.Count(); ++k) {
            if (segments[k] & Segment::Marked)
                markedAt = at;
            // The mask drops the mark before the run length is taken. The subtraction holds only
            // for runs, which is why these lines contain no blanks. The lengths come to 1,500
            // before the difference, 1 for it and 499 of the tail, 2,000 in all.
            at += (segments[k] & Segment::TypeMask) - Segment::RunBase;
        }
        EXPECT_EQ(markedAt, 1500) << side;
        EXPECT_EQ(at, 2000) << side;
        EXPECT_EQ(segments[segments.Count() - 1], Segment::Cut) << side;
    }
}

TEST_F(TextJobTest, InlineMarksOfADifferentPair)
{
    const auto job = Compare("a b\nsame\r\n", "a c\nsame\n");
    ASSERT_EQ(job->ItemCount(), 2);
    const TextRow &changed = *job->RowAt(0);
    // A run of one byte with the mark added on top; the mark is a flag, so the length can still be
    // read from the rest.
    const std::uint8_t marked = 11 | Segment::Marked;
    // "a", the blank, the marked letter and the line end. The letter that differs is marked on
    // both sides, the equal parts on neither.
    EXPECT_EQ(changed.Segments(0), SegmentArray((const std::uint8_t[]){11, 1, marked, 2}, 4));
    EXPECT_EQ(changed.Segments(2), SegmentArray((const std::uint8_t[]){11, 1, marked, 2}, 4));
    // CR LF against LF: both line ends are marked.
    const TextRow &lineEnds = *job->RowAt(1);
    EXPECT_EQ(lineEnds.kind, RowKind::Different);
    // The segment is the same for LF and CR LF, so the mark is the sole sign of the difference
    // here.
    const std::uint8_t end = 2 | Segment::Marked;
    EXPECT_EQ(lineEnds.Segments(0), SegmentArray((const std::uint8_t[]){14, end}, 2));
    EXPECT_EQ(lineEnds.Segments(2), SegmentArray((const std::uint8_t[]){14, end}, 2));
}

TEST_F(TextJobTest, RowTextFollowsMergeFlags)
{
    const auto job = Compare("a\nleft\n", "a\nright\n");
    // The Different row of "left" and "right"; the flags are set by hand as a merge would leave
    // them.
    TextRow &row = *job->RowAt(1);
    EXPECT_EQ(*job->GetRowText(0, 1), "left\n");
    row.flags[0] = RowFlag::OtherLine;
    EXPECT_EQ(*job->GetRowText(0, 1), "right\n");
    // Side 0 is still flagged as well, yet side 2 gives "left". The flag fetches the other side's
    // own line and does not follow that side's flag, so two flagged sides exchange their texts.
    row.flags[2] = RowFlag::OtherLine;
    EXPECT_EQ(*job->GetRowText(2, 1), "left\n");
    // A removed line gives no text at all, which differs from the empty line tested below.
    row.flags[2] = RowFlag::Removed;
    EXPECT_FALSE(job->GetRowText(2, 1));
    EXPECT_FALSE(job->GetRowText(1, 1)) << "a compared row has no merge-side line";
    // The merge side's lines are rows of their own.
    auto merged = TextRow::ForMergeSide(RowKind::RightOnly);
    merged->SetLine(1, EmptyLineText(LineEnd::CrLf), 0);
    // Taken before the pointer is moved into items. The move changes the owner and not the row's
    // address, so the reference can still alter the row afterwards.
    TextRow &mergeRow = *merged;
    job->items.push_back(std::move(merged));
    EXPECT_EQ(*job->GetRowText(1, 2), "\r\n");
    EXPECT_FALSE(job->GetRowText(0, 2));
    mergeRow.SetLine(1, EmptyLineText(LineEnd::Lf), 0);
    EXPECT_EQ(*job->GetRowText(1, 2), "\n");
    // An index past the last of the three rows gives no text instead of failing.
    EXPECT_FALSE(job->GetRowText(0, 7));
}

TEST_F(TextJobTest, SwapSidesExchangesEverything)
{
    // Gives a Same row for "a" and a LeftOnly row for "l", which must become a RightOnly row.
    const auto job = Compare("a\nl\n", "a\n");
    ASSERT_EQ(job->ItemCount(), 2);
    const rare::String leftPath = job->paths[0];
    // The address is compared after the swap, not the content. Row texts point into these buffers,
    // so the buffers must change sides without being copied, or the pointers would go stale.
    const char *leftBuffer = job->buffer[0].get();
    const rare::FileStamp leftStamp = job->loadStamp[0];
    job->SwapSides();
    const TextRow &row = *job->RowAt(1);
    EXPECT_EQ(row.kind, RowKind::RightOnly);
    EXPECT_EQ(std::string(row.Text(2), row.Length(2)), "l");
    EXPECT_EQ(row.Text(0), nullptr);
    EXPECT_EQ(row.LineNo(2), 1);
    EXPECT_EQ(row.LineNo(0), -1);
    // One run for "l" and one line end; the segments move to the new side together with the text.
    EXPECT_EQ(row.Segments(2).Count(), 2);
    EXPECT_TRUE(row.Segments(0).IsEmpty());
    EXPECT_EQ(job->paths[2], leftPath);
    EXPECT_EQ(job->buffer[2].get(), leftBuffer);
    EXPECT_EQ(job->size[2], 4);
    EXPECT_EQ(job->loadStamp[2], leftStamp);
}

// Stretches that begin thousands of lines into the files find their first
// lines and prepared segments through the loader's marks (every 4096th
// line): each row holds the very lines its numbers name, with their
// segments.
TEST_F(TextJobTest, BuildersFarIntoLargeFilesFindTheirLines)
{
    std::string text[SideCount];
    // The divisors share no multiple below 20,000 except 0, so the kinds of change do not fall on
    // one line after the first. The right file loses 16 lines and gains 14, ending with 19,998, so
    // line numbers on the two sides drift apart and a builder cannot use one for the other.
    for (int n = 0; n < 20000; ++n) {
        // Two lines of three get a blank and a tab, so neighbouring lines have different segments
        // and a shift by one line would show.
        const std::string line = "line " + std::to_string(n) + (n % 3 ? " a\tb\n" : "\n");
        text[LeftSide] += line;
        if (n % 997 == 0)
            text[RightSide] += "changed " + line; // a Different row
        else if (n % 1231 != 0)
            text[RightSide] += line; // else a LeftOnly row
        if (n % 1499 == 0)
            text[RightSide] += "new\n"; // a RightOnly row
    }
    auto job = std::make_unique<TextComparisonJob>(
        Write("left", text[LeftSide]), Write("right", text[RightSide]), ComparisonSettings{});
    // Must come before Run, which builds the rows. With about 20,000 rows this makes some ten
    // stretches, most of them starting beyond the first mark.
    job->SetRowsPerBuilder(2000); // stretches of 2,000 rows at once
    ASSERT_EQ(job->Run(), ResultCode::Done);
    for (const int side : {LeftSide, RightSide}) {
        // The line starts are worked out from the text itself, so the expected positions do not
        // depend on the loader's marks.
        std::vector<std::size_t> starts{0};
        // Stops at the final line feed, where at + 1 equals the size, so no empty line is added
        // after it. This relies on both texts ending with a line feed.
        for (std::size_t at = text[side].find('\n'); at + 1 < text[side].size();
             at = text[side].find('\n', at + 1))
            starts.push_back(at + 1);
        int lines = 0;
        for (int i = 0; i < job->ItemCount(); ++i) {
            const TextRow &row = *job->RowAt(i);
            // The row has no line on this side: a LeftOnly row for the right side, or a RightOnly
            // row for the left.
            if (row.LineNo(side) < 0)
                continue;
            // The numbers must run on without gap or repeat, also across the joints between
            // stretches.
            ASSERT_EQ(row.LineNo(side), lines++) << "row " << i;
            const char *line = job->buffer[side].get() + starts[row.LineNo(side)];
            // Compares the addresses, not the characters, so an equal line elsewhere in the buffer
            // would not pass.
            ASSERT_EQ(row.Text(side), line) << "row " << i << " side " << side;
            // Different rows carry inline marks, which segments built from one line alone do not
            // have.
            if (row.kind != RowKind::Different) {
                ASSERT_EQ(row.Segments(side),
                          BuildSegmentArray(line, row.Length(side), LineTail::LineEnd, nullptr))
                    << "row " << i << " side " << side;
            }
        }
        // Together with the running number above, this proves that no line was lost at the end.
        EXPECT_EQ(lines, static_cast<int>(starts.size()));
    }
}

TEST_F(TextJobTest, FindWrapsAndFolds)
{
    // Both sides are equal, so row numbers are line numbers: café 0, CAF x 1, foo_bar 2, last 3.
    const auto job = Compare("café\nCAF x\nfoo_bar\nlast\n", "café\nCAF x\nfoo_bar\nlast\n");
    // The first option is matching case, the second whole words. From row 0, "caf" finds row 1
    // although row 0 matches too, as the start row is tried last. As a whole word from row 3 it
    // passes over row 0, where the bytes of é continue the word, and finds row 1. Backwards from
    // row 0, "a" wraps to row 3.
    struct Case
    {
        const char *name;
        int start;
        bool forward;
        std::string text;
        FindOptions options;
        int found;
    } cases[] = {
        {"next starts after the start row", 0, true, "caf", {}, 1},
        {"next wraps to row 0", 3, true, "caf", {}, 0},
        {"the start row comes last", 0, true, "café", {}, 0},
        {"matching case", 3, true, "CAF", {true, false}, 1},
        {"folding non-ASCII letters in UTF-8", 3, true, "CAFÉ", {}, 0},
        {"a text that is not UTF-8 matches bytes, not characters", 3, true, "\xC9", {}, -1},
        {"whole word: multi-byte bytes are word bytes", 3, true, "caf", {false, true}, 1},
        {"whole word: underscore is a word byte", 0, true, "foo", {false, true}, -1},
        {"whole word before the line end", 0, true, "last", {false, true}, 3},
        {"previous wraps to the last row", 0, false, "a", {}, 3},
        {"previous", 3, false, "caf", {}, 1},
        {"not found", 0, true, "nothing", {}, -1},
        {"empty text finds nothing", 0, true, "", {}, -1},
    };
    for (const Case &c : cases) {
        const int found = c.forward ? job->FindNext(0, c.start, c.text, c.options)
                                    : job->FindPrevious(0, c.start, c.text, c.options);
        EXPECT_EQ(found, c.found) << c.name;
    }
}

TEST_F(TextJobTest, TemporaryOutputIsRemoved)
{
    const lmxtest::ScratchFolder temporary;
    {
        // Set before the comparison so that its temporary files go to this folder. The compared
        // files lie in the fixture's own folder and cannot disturb the check.
        const lmxtest::ScopedEnv tmpdir("TMPDIR", temporary.Path());
        Compare("a\nb\n", "a\nc\n");
    }
    EXPECT_EQ(code_, ResultCode::Done);
    // rmdir succeeds only on an empty folder, so this call is the check itself.
    EXPECT_EQ(rmdir(temporary.Path().c_str()), 0) << "a temporary file was left behind";
}

// Run prepares the left segments and the row memory while diff runs and
// builds the rows in one stretch (the files are small); BuildModel alone,
// made to use several builders at once, builds everything after it.  Both
// give the same rows.
TEST_F(TextJobTest, PreparedRowsEqualRowsBuiltAfterDiff)
{
    // A fixed seed gives the same files on each run, so a failure can be repeated.
    std::mt19937 random(11);
    // So few different lines make equal, empty and blank ones frequent, and with them
    // resynchronisation and short blocks. "x" with CR becomes a CR LF line, and the last entry is
    // not valid UTF-8.
    const char *lines[] = {"a", "b", "a b", "", " ", "\t", "x\r", "caf\xC3\xA9", "\xE9"};
    auto file = [&] {
        std::string text;
        // Up to 11 lines; with none and no "end" the file is empty.
        for (int n = random() % 12; n > 0; --n)
            text += std::string(lines[random() % std::size(lines)]) + "\n";
        if (random() % 3 == 0)
            text += "end"; // no final line feed
        return text;
    };
    for (int round = 0; round < 80; ++round) {
        ComparisonSettings settings;
        // Six rounds go through both values here with all three blank rules. Round 5 ignores empty
        // lines and takes rule 5 / 2 % 3 = 2.
        settings.ignoreEmptyLines = round % 2;
        settings.ignoreBlanks = static_cast<lmx::BlankRule>(round / 2 % 3);
        // Drawn in separate statements, because calls inside one argument list have no fixed order
        // and could swap the files between compilers.
        const std::string left = file();
        const std::string right = file();
        const auto prepared = Compare(left, right, settings);
        ASSERT_EQ(code_, ResultCode::Done);
        TextComparisonJob later(prepared->paths[0], prepared->paths[2], settings);
        // One to three rows per builder, so that even these short files are split in the middle of
        // blocks.
        later.SetRowsPerBuilder(1 + round % 3); // several builders at once
        std::vector<Block> blocks;
        ASSERT_EQ(DiffFiles(later.paths[0], later.paths[2], settings, blocks), ResultCode::Done);
        ASSERT_EQ(later.BuildModel(blocks), ResultCode::Done);
        // Fatal, so the segment loop below can rely on both jobs having the same number of rows.
        // Describe leaves the segments out, which is why they are compared separately.
        ASSERT_EQ(Describe(*prepared), Describe(later)) << left << "/" << right;
        for (int i = 0; i < later.ItemCount(); ++i) {
            for (const int side : {0, 2})
                EXPECT_EQ(prepared->RowAt(i)->Segments(side), later.RowAt(i)->Segments(side))
                    << "row " << i << " side " << side;
        }
    }
}

// Which lines count as empty for the resynchronisation, on a Same block
// given directly: a blank line only when blanks are ignored, a byte above
// 127 never.
TEST_F(TextJobTest, EmptyLinesForTheResynchronisation)
{
    struct Case
    {
        const char *name;
        std::string leftLine;
        lmx::BlankRule ignoreBlanks;
        bool resynchronised;
    } cases[] = {
        {"no bytes", "", lmx::BlankRule::Compare, true},
        {"a space while blanks count", " ", lmx::BlankRule::Compare, false},
        {"a space while blanks are ignored", " ", lmx::BlankRule::IgnoreAll, true},
        {"control bytes while blanks are ignored", "\t\x01", lmx::BlankRule::IgnoreAmount, true},
        {"a byte above 127", "\xE9", lmx::BlankRule::IgnoreAll, false},
    };
    for (const Case &c : cases) {
        ComparisonSettings settings;
        settings.ignoreEmptyLines = true;
        settings.ignoreBlanks = c.ignoreBlanks;
        TextComparisonJob job(Write("l", "a\n" + c.leftLine + "\nb\n"), Write("r", "a\nb\n"),
                              settings);
        // The block names its first and last row, so rows 0 and 1 are declared Same whatever the
        // lines hold. That lets a blank or a byte above 127 meet "b", a pair that diff would not
        // call the same.
        ASSERT_EQ(job.BuildModel({{RowKind::Same, 0, 1}}), ResultCode::Done);
        const std::vector<std::string> rows = Describe(job);
        const std::string second = "S " + c.leftLine + (c.resynchronised ? "|- 1|-1" : "|b 1|1");
        // Guards the access to the second row.
        ASSERT_GE(rows.size(), 2u) << c.name;
        EXPECT_EQ(rows[1], second) << c.name;
    }
}

TEST_F(TextJobTest, FinalLineFeedAdjustmentFromBlocks)
{
    // The right file ends with LF, the left does not: blocks L then R (as a
    // form 2 change gives them) change places.
    TextComparisonJob job(Write("l", "a\nx"), Write("r", "a\ny\nz\n"), {});
    // Rows are numbered across the whole result, both ends included: "a" is row 0, "x" row 1, and
    // "y" and "z" rows 2 to 3. After the exchange the right lines take rows 1 and 2 and "x" row 3,
    // while the line numbers within each file stay as they were.
    const std::vector<Block> blocks = {
        {RowKind::Same, 0, 0}, {RowKind::LeftOnly, 1, 1}, {RowKind::RightOnly, 2, 3}};
    ASSERT_EQ(job.BuildModel(blocks), ResultCode::Done);
    EXPECT_EQ(Describe(job),
              (std::vector<std::string>{"S a|a 0|0", "R -|y -1|1", "R -|z -1|2", "L x|- 1|-1"}));
}

} // namespace
} // namespace lmx
