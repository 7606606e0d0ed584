// The files a text comparison is given, as a hostile world hands them over:
// sizes the kernel does not know, pipes swapped in, files written to while
// they are compared, files that cannot be read or are too large, and pairs
// of identical files, which need no diff.
#include "src/engine/text/TextComparisonJob.h"

#include "rare/Process.h"
#include "tests/engine/DeliverySink.h"
#include "tests/engine/DiffTestFixture.h"
#include "tests/engine/Elapsed.h"
#include "tests/engine/ProcessGroups.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <grp.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace lmx {
namespace {

using lmxtest::Clock;
using lmxtest::ElapsedMs;
using std::chrono::milliseconds;

// "<kind> <left line>|<right line> <left no>|<right no> <left segments>|<right
// segments>", line ends left out, a missing line shown as "-".
std::vector<std::string> DescribeRows(const TextComparisonJob &job)
{
    static const char kinds[] = "RLDSX";
    std::vector<std::string> rows;
    for (int i = 0; i < job.ItemCount(); ++i) {
        const TextRow &row = *job.RowAt(i);
        std::string text(1, kinds[static_cast<int>(row.kind)]);
        for (const int side : {0, 2}) {
            text += side == 0 ? " " : "|";
            text += row.Text(side) ? std::string(row.Text(side), row.Length(side)) : "-";
        }
        text += " " + std::to_string(row.LineNo(0)) + "|" + std::to_string(row.LineNo(2)) + " ";
        for (const int side : {0, 2}) {
            for (const std::uint8_t code : row.Segments(side))
                text += std::to_string(code) + ",";
            text += side == 0 ? "|" : "";
        }
        rows.push_back(text);
    }
    return rows;
}

// The lines of a text, without their line ends.
std::vector<std::string> LinesOf(const std::string &text)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        end = end == std::string::npos ? text.size() : end;
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

std::string ReadWhole(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextJobInputsTest : public test::DiffTestFixture
{
protected:
    void SetUp() override
    {
        DiffTestFixture::SetUp();
        realDiff_ = rare::FindProgram(u"diff").ToUtf8();
        ASSERT_FALSE(realDiff_.empty()) << "GNU diff is needed";
    }

    rare::String Path(const std::string &name) const { return rare::String(tree_.Path(name)); }

    // A stand-in diff that runs `before` (a shell line; $R is the right
    // file's path, $RUNS a file counting the runs), then the real diff on
    // what it was given.
    void InstallDiffRunning(const std::string &before)
    {
        InstallFakeDiff("R='" + tree_.Path("right") + "'; RUNS='" + tree_.Path("runs") +
                        "'\necho run >> \"$RUNS\"\n" + before + "\nexec '" + realDiff_ +
                        "' \"$@\"");
    }
    int DiffRuns() const { return static_cast<int>(LinesOf(ReadWhole(tree_.Path("runs"))).size()); }

    struct Outcome
    {
        std::unique_ptr<TextComparisonJob> job;
        ResultCode code = ResultCode::Done;
        bool hung = false;
        long ms = 0;
    };
    // Runs the comparison on its worker as the windows do.  One still
    // running after `limit` is cancelled (which kills diff) and has hung.
    static Outcome RunBounded(std::unique_ptr<TextComparisonJob> job,
                              milliseconds limit = milliseconds(10000))
    {
        test::Delivery delivery;
        const Clock::time_point start = Clock::now();
        const std::shared_ptr<rare::CancelFlag> cancel =
            StartComparison(std::move(job), std::make_unique<test::DeliverySink>(delivery));
        Outcome outcome;
        std::unique_ptr<ComparisonJob> done = delivery.Wait(limit);
        outcome.ms = ElapsedMs(start);
        if (!done) {
            outcome.hung = true;
            cancel->Request();
            done = delivery.Wait();
        }
        outcome.code = delivery.code;
        outcome.job.reset(static_cast<TextComparisonJob *>(done.release()));
        return outcome;
    }
    Outcome Compare(const rare::String &left, const rare::String &right,
                    const ComparisonSettings &settings = {})
    {
        return RunBounded(std::make_unique<TextComparisonJob>(left, right, settings));
    }

    std::string realDiff_;
};

// /proc files report a size of 0 and /sys files a whole page, whatever they
// hold; diff reads them to their end, and so must the loader.
TEST_F(TextJobInputsTest, FilesWhoseSizeTheKernelDoesNotKnow)
{
    std::vector<std::string> sources = {"/proc/version"};
    for (const char *candidate : {"/sys/kernel/mm/transparent_hugepage/enabled",
                                  "/sys/devices/system/cpu/online", "/sys/kernel/osrelease"}) {
        struct stat status;
        const std::string bytes = ReadWhole(candidate);
        if (stat(candidate, &status) == 0 && !bytes.empty() &&
            status.st_size > static_cast<off_t>(bytes.size())) {
            sources.push_back(candidate);
            break;
        }
    }
    if (sources.size() < 2)
        std::printf("note: no /sys file that reports more than it holds; only /proc is tried\n");
    for (const std::string &source : sources) {
        SCOPED_TRACE(source);
        const std::string bytes = ReadWhole(source);
        ASSERT_FALSE(bytes.empty());
        tree_.File("copy", bytes);
        const Outcome outcome = Compare(rare::String(source), Path("copy"));
        ASSERT_FALSE(outcome.hung);
        ASSERT_EQ(outcome.code, ResultCode::Done);
        const std::vector<std::string> lines = LinesOf(bytes);
        ASSERT_EQ(outcome.job->ItemCount(), static_cast<int>(lines.size()));
        for (int i = 0; i < outcome.job->ItemCount(); ++i) {
            const TextRow &row = *outcome.job->RowAt(i);
            EXPECT_EQ(row.kind, RowKind::Same) << i;
            EXPECT_EQ(std::string(row.Text(0), row.Length(0)), lines[i]) << i;
        }
    }
    // A file whose lines change as it is read: every row still has its text.
    tree_.File("empty");
    const Outcome status = Compare(Path("empty"), u"/proc/self/status");
    ASSERT_EQ(status.code, ResultCode::Done);
    ASSERT_GT(status.job->ItemCount(), 5);
    for (int i = 0; i < status.job->ItemCount(); ++i) {
        const TextRow &row = *status.job->RowAt(i);
        EXPECT_EQ(row.kind, RowKind::RightOnly) << i;
        EXPECT_NE(std::string(row.Text(2), row.Length(2)).find(':'), std::string::npos) << i;
    }
}

// A pipe is refused before anything reads it, and one swapped in for the
// right file just as diff starts reaches neither diff (which reads the file
// that was opened and checked) nor the loader: the change is seen, and the
// comparison anew finds the pipe.
TEST_F(TextJobInputsTest, APipeIsRefusedAndNeverBlocks)
{
    tree_.File("left", "a\n");
    ASSERT_EQ(mkfifo(tree_.Path("pipe").c_str(), 0600), 0);
    const Outcome fromStart = Compare(Path("left"), Path("pipe"));
    ASSERT_FALSE(fromStart.hung);
    EXPECT_EQ(fromStart.code, ResultCode::RightFileMissing);
    EXPECT_EQ(FileProblemText(fromStart.job->problem[2]), "not a regular file");

    tree_.File("right", "b\n");
    InstallDiffRunning("[ -p \"$R\" ] || { rm -f \"$R\"; mkfifo \"$R\"; }");
    const Outcome swapped = Compare(Path("left"), Path("right"));
    ASSERT_FALSE(swapped.hung) << "diff or the loader opened the pipe";
    EXPECT_EQ(swapped.code, ResultCode::RightFileMissing);
    EXPECT_EQ(FileProblemText(swapped.job->problem[2]), "not a regular file");
    EXPECT_EQ(DiffRuns(), 1);
    EXPECT_TRUE(LeftInTemp().empty());
}

// Each side is stamped before diff runs and looked at again after loading:
// a file written to meanwhile is compared once more, as it is then; one that
// changes every time fails with its own code instead of mixing versions.
TEST_F(TextJobInputsTest, FilesChangingWhileTheyAreCompared)
{
    tree_.File("left", "a\nx\n"); // not the right file's bytes, which would need no diff
    struct Case
    {
        const char *name;
        std::string change; // shell line run by diff before it compares
        ResultCode code;
        int runs;
        std::vector<std::string> rightLines; // what the rows show on the right
    } cases[] = {
        {"appended once",
         "[ $(wc -l < \"$RUNS\") -gt 1 ] || echo more >> \"$R\"",
         ResultCode::Done,
         2,
         {"a", "b", "more"}},
        {"emptied once", "[ $(wc -l < \"$RUNS\") -gt 1 ] || : > \"$R\"", ResultCode::Done, 2, {}},
        {"replaced once",
         "[ $(wc -l < \"$RUNS\") -gt 1 ] || { echo new > \"$R.new\"; mv \"$R.new\" "
         "\"$R\"; }",
         ResultCode::Done,
         2,
         {"new"}},
        {"appended every time", "echo more >> \"$R\"", ResultCode::FileChanged, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tree_.File("right", "a\nb\n");
        tree_.File("runs");
        InstallDiffRunning(c.change);
        const Outcome outcome = Compare(Path("left"), Path("right"));
        ASSERT_FALSE(outcome.hung);
        ASSERT_EQ(outcome.code, c.code);
        EXPECT_EQ(DiffRuns(), c.runs);
        if (c.code == ResultCode::FileChanged) {
            EXPECT_TRUE(outcome.job->problem[0].IsNone());
            EXPECT_EQ(FileProblemText(outcome.job->problem[2]),
                      "the file changed while it was being compared");
            EXPECT_EQ(outcome.job->ItemCount(), 0);
            continue;
        }
        std::vector<std::string> shown;
        for (int i = 0; i < outcome.job->ItemCount(); ++i) {
            const TextRow &row = *outcome.job->RowAt(i);
            if (row.Text(2))
                shown.emplace_back(row.Text(2), row.Length(2));
        }
        EXPECT_EQ(shown, c.rightLines);
        EXPECT_EQ(outcome.job->loadStamp[2], rare::StampOfPath(Path("right")));
    }
}

// What the headless modes and the windows show for a file that cannot be
// compared: the reason, learnt before diff runs (the stand-in diff notes a
// run, which none of these may reach).
TEST_F(TextJobInputsTest, AFileThatCannotBeComparedIsNamedWithItsReason)
{
    InstallFakeDiff("echo run >> '" + tree_.Path("runs") + "'; sleep 3600");
    tree_.File("file", "x\n");
    tree_.File("huge");
    // Sparse: 2.2 GB that take no room.
    ASSERT_EQ(truncate(tree_.Path("huge").c_str(), 2200000000), 0);
    struct Case
    {
        std::string left, right;
        ResultCode code;
        std::string reason;
    } cases[] = {
        {"huge", "file", ResultCode::LeftFileMissing, "larger than 2 GiB"},
        {"file", "huge", ResultCode::RightFileMissing, "larger than 2 GiB"},
        {"missing", "file", ResultCode::LeftFileMissing, "No such file or directory"},
        {"file", ".", ResultCode::RightFileMissing, "a folder"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.left + " / " + c.right);
        const Outcome outcome = Compare(Path(c.left), Path(c.right));
        ASSERT_FALSE(outcome.hung);
        EXPECT_EQ(outcome.code, c.code);
        const int side = c.code == ResultCode::LeftFileMissing ? 0 : 2;
        EXPECT_EQ(FileProblemText(outcome.job->problem[side]), c.reason);
        EXPECT_LT(outcome.ms, 2000);
    }
    EXPECT_FALSE(tree_.Exists("runs")) << "diff ran";
}

// Permission denied is the system's reason too.  Root reads every file, so
// root runs this comparison as nobody in a child process.
TEST_F(TextJobInputsTest, AnUnreadableFileIsPermissionDenied)
{
    tree_.File("locked", "x\n");
    tree_.File("file", "x\n");
    ASSERT_EQ(chmod(tree_.Path("locked").c_str(), 0), 0);
    ASSERT_EQ(chmod(tree_.Root().c_str(), 0755), 0);
    ASSERT_EQ(chmod(tree_.Path("file").c_str(), 0644), 0);
    const auto compareAsAnother = [this] {
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(90);
        TextComparisonJob job(Path("locked"), Path("file"), {});
        const ResultCode code = job.Run();
        std::fprintf(stderr, "[%s]\n", FileProblemText(job.problem[0]).c_str());
        _exit(static_cast<int>(code));
    };
    EXPECT_EXIT(compareAsAnother(), testing::ExitedWithCode(103), "\\[Permission denied\\]");
}

// Two files with the same bytes are the same under every option: diff is
// not waited for (this one would sleep for an hour) but stopped with its
// group, and the rows are all Same.
TEST_F(TextJobInputsTest, IdenticalFilesNeedNoDiff)
{
    InstallFakeDiff("echo $$ > '" + tree_.Path("started") + "'; sleep 3600");
    const std::string text = "one\r\n\n  two\tthree\nlast";
    tree_.File("left", text);
    tree_.File("right", text);
    const Outcome outcome = Compare(Path("left"), Path("right"));
    ASSERT_FALSE(outcome.hung) << "diff was waited for";
    EXPECT_EQ(outcome.code, ResultCode::Done);
    EXPECT_EQ(outcome.job->ItemCount(), 4);
    EXPECT_EQ(outcome.job->CountDifferences(), 0);
    pid_t group = 0;
    if (std::ifstream(tree_.Path("started")) >> group) {
        EXPECT_TRUE(test::GroupEnds(group)) << "diff's group left running";
    }
    EXPECT_TRUE(LeftInTemp().empty());

    // Without a diff program every pair fails alike, identical ones too.
    rare::SetInstallDirProvider(nullptr);
    tree_.Folder("empty");
    setenv("PATH", tree_.Path("empty").c_str(), 1);
    EXPECT_EQ(Compare(Path("left"), Path("right")).code, ResultCode::DiffMissing);
}

// The rows of the byte comparison are those that diff's empty answer gives,
// under every option that could matter: empty and blank lines, line ends,
// case, a missing last line end.
TEST_F(TextJobInputsTest, IdenticalFilesGiveTheRowsOfDiffsAnswer)
{
    const std::string texts[] = {
        "", "a\n", "a\r\n\r\nB b\n\n \t\nlast", "\n\n\n", "x\ny\n \n\nX\n",
    };
    ComparisonSettings emptyLines;
    emptyLines.ignoreEmptyLines = true;
    ComparisonSettings everything = emptyLines;
    everything.ignoreBlanks = BlankRule::IgnoreAll;
    everything.ignoreCase = true;
    ComparisonSettings amount;
    amount.ignoreBlanks = BlankRule::IgnoreAmount;
    amount.ignoreEmptyLines = true;
    const ComparisonSettings settingsList[] = {{}, emptyLines, everything, amount};
    for (const std::string &text : texts) {
        tree_.File("left", text);
        tree_.File("right", text);
        for (const ComparisonSettings &settings : settingsList) {
            SCOPED_TRACE(testing::Message()
                         << "'" << text << "' blanks " << static_cast<int>(settings.ignoreBlanks)
                         << " empty " << settings.ignoreEmptyLines);
            const Outcome shortcut = Compare(Path("left"), Path("right"), settings);
            ASSERT_EQ(shortcut.code, ResultCode::Done);
            std::vector<Block> blocks;
            ASSERT_EQ(DiffFiles(Path("left"), Path("right"), settings, blocks), ResultCode::Done);
            TextComparisonJob byDiff(Path("left"), Path("right"), settings);
            ASSERT_EQ(byDiff.BuildModel(blocks), ResultCode::Done);
            EXPECT_EQ(DescribeRows(*shortcut.job), DescribeRows(byDiff));
        }
    }
}

} // namespace
} // namespace lmx
