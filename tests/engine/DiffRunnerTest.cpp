/*
 * Checks how diff is called and how its answer is read: the argument list alone, real runs on data
 * files, and runs in which a shell script takes diff's place to force failures and delays. Two
 * tables drive the argument and result tests; the other tests need a setup of their own. Tests
 * that start diff share one fixture, whose private temporary folder shows whether an output file
 * was left behind.
 */
#include "src/engine/text/DiffRunner.h"

#include "rare/CancelFlag.h"
#include "rare/FileSystem.h"
#include "rare/Process.h"
#include "tests/engine/DiffTestFixture.h"
#include "tests/engine/ProcessGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using lmx::BlankRule;
using lmx::Block;
using lmx::ComparisonSettings;
using lmx::RowKind;

namespace {

constexpr RowKind R = RowKind::RightOnly;
constexpr RowKind D = RowKind::Different;
constexpr RowKind S = RowKind::Same;

struct ArgumentsCase
{
    const char *name;
    ComparisonSettings settings;
    bool quiet;
    std::int64_t largerSize;
    std::string expected;
    friend void PrintTo(const ArgumentsCase &c, std::ostream *os) { *os << c.name; }
};

// The size rows pin both sides of the limit: 1048576 bytes still gives -d, 1048577 gives -H. 5 <<
// 32 has 32 zero low bits, so a size cut to 32 bits would become 0 and give -d. A size of -1,
// neither file readable, counts as small.
const ArgumentsCase ArgumentsCases[] = {
    {"Plain", {}, false, 10, "-a -d -- L R"},
    {"ExactlyOneMebibyteIsMinimal", {}, false, 1048576, "-a -d -- L R"},
    {"AboveOneMebibyteIsHeuristic", {}, false, 1048577, "-a -H -- L R"},
    {"BeyondThirtyTwoBits", {}, false, std::int64_t(5) << 32, "-a -H -- L R"},
    {"NeitherReadable", {}, false, -1, "-a -d -- L R"},
    {"AllOptionsInOrder",
     {BlankRule::IgnoreAmount, true, true},
     true,
     10,
     "-a -d -b -B -i -q -- L R"},
    {"AllWhiteSpace", {BlankRule::IgnoreAll, false, false}, false, 10, "-a -d -w -- L R"},
    {"CaseOnly", {BlankRule::Compare, false, true}, false, 10, "-a -d -i -- L R"},
};

class ArgumentsTable : public testing::TestWithParam<ArgumentsCase>
{};

TEST_P(ArgumentsTable, FlagsInOrder)
{
    const ArgumentsCase &c = GetParam();
    std::string joined;
    for (const rare::String &a : lmx::DiffArguments(u"L", u"R", c.largerSize, c.quiet, c.settings))
        joined += (joined.empty() ? "" : " ") + a.ToUtf8();
    EXPECT_EQ(joined, c.expected);
}

INSTANTIATE_TEST_SUITE_P(DiffRunner, ArgumentsTable, testing::ValuesIn(ArgumentsCases),
                         [](const auto &info) { return std::string(info.param.name); });

std::string Fixture(const std::string &name)
{
    return std::string(LMX_TEST_DATA) + "/diff/" + name;
}

// Every test gets a private temporary folder, PATH and installation folder.
class DiffRunnerTest : public lmx::test::DiffTestFixture
{};

struct RealRunCase
{
    const char *name;
    const char *left;
    const char *right;
    ComparisonSettings settings;
    std::vector<Block> blocks;
    friend void PrintTo(const RealRunCase &c, std::ostream *os) { *os << c.name; }
};

// A block is a kind with its first and last row, counted from 0 and both included: row 0 is the
// same, row 1 differs, rows 2 to 3 are the same and row 4 exists on the right only.
const std::vector<Block> WorkedExample{{S, 0, 0}, {D, 1, 1}, {S, 2, 3}, {R, 4, 4}};

// Without a difference the list is empty, not one Same block, also when the settings ignore what
// differs. Same rows after the last difference get no block: left.txt has a fifth line, row 4 in
// MissingFinalLineEnd, yet AllWhiteSpaceIgnored stops after two of its lines.
const RealRunCase RealRunCases[] = {
    {"ChangeAndAddition", "left.txt", "right.txt", {}, WorkedExample},
    {"Identical", "left.txt", "left.txt", {}, {}},
    {"MissingFinalLineEnd", "left.txt", "no-final-newline.txt", {}, {{S, 0, 3}, {D, 4, 4}}},
    {"BlanksCaseAndEmptyLinesIgnored",
     "left.txt",
     "blanks-and-case.txt",
     {BlankRule::IgnoreAmount, true, true},
     {}},
    {"AllWhiteSpaceIgnored",
     "left.txt",
     "blanks-and-case.txt",
     {BlankRule::IgnoreAll, false, false},
     {{D, 0, 0}, {S, 1, 1}, {R, 2, 2}}},
    {"SpaceAndNonAsciiName", "left.txt", "name with space ü.txt", {}, WorkedExample},
};

// WithParamInterface adds just the parameter; TestWithParam would bring in testing::Test a second
// time beside the fixture's.
class RealRun : public DiffRunnerTest, public testing::WithParamInterface<RealRunCase>
{};

TEST_P(RealRun, Blocks)
{
    const RealRunCase &c = GetParam();
    std::vector<Block> blocks;
    EXPECT_EQ(lmx::DiffFiles(rare::String(Fixture(c.left)), rare::String(Fixture(c.right)),
                             c.settings, blocks),
              lmx::ResultCode::Done);
    EXPECT_EQ(blocks, c.blocks);
    EXPECT_TRUE(LeftInTemp().empty());
}

INSTANTIATE_TEST_SUITE_P(DiffRunner, RealRun, testing::ValuesIn(RealRunCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(DiffRunnerTest, PathBeginningWithDashStaysAPath)
{
    const std::string previous = rare::CurrentFolder().ToUtf8();
    // Only a bare file name puts the dash at the start of the argument. The change of folder
    // affects the whole process, so the result is stored and the old folder restored before the
    // result is checked.
    ASSERT_EQ(chdir(Fixture("").c_str()), 0);
    std::vector<Block> blocks;
    const lmx::ResultCode result = lmx::DiffFiles(u"-dash.txt", u"right.txt", {}, blocks);
    ASSERT_EQ(chdir(previous.c_str()), 0);
    EXPECT_EQ(result, lmx::ResultCode::Done);
    EXPECT_EQ(blocks, WorkedExample);
}

TEST_F(DiffRunnerTest, QuietRunWritesOneLineOnlyWhenFilesDiffer)
{
    const std::string output = tree_.Path("out.txt");
    EXPECT_EQ(lmx::RunDiff(rare::String(Fixture("left.txt")), rare::String(Fixture("right.txt")),
                           rare::String(output), true, {}),
              lmx::ResultCode::Done);
    const std::string text = tree_.Read("out.txt");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(lmx::RunDiff(rare::String(Fixture("left.txt")), rare::String(Fixture("left.txt")),
                           rare::String(output), true, {}),
              lmx::ResultCode::Done);
    // The second run reuses the path that held one line after the first, so size 0 also shows that
    // old output is discarded.
    EXPECT_EQ(rare::FileSize(rare::String(output)), 0);
}

TEST_F(DiffRunnerTest, NoDiffProgram)
{
    // No installation folder holds one (the test binary's folder has none)
    // and PATH names only an empty folder and relative entries.
    tree_.Folder("empty");
    setenv("PATH", (tree_.Path("empty") + "::.:bin").c_str(), 1);
    std::vector<Block> blocks;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lmx::DiffFiles(rare::String(Fixture("left.txt")), rare::String(Fixture("right.txt")),
                             {}, blocks),
              lmx::ResultCode::DiffMissing);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("WARNING! cannot find diff.exe in install dir"),
        std::string::npos);
    EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(DiffRunnerTest, MissingInputIsAFailureNotIdentical)
{
    std::vector<Block> blocks;
    testing::internal::CaptureStderr();
    EXPECT_EQ(lmx::DiffFiles(rare::String(Fixture("left.txt")), rare::String(tree_.Path("none")),
                             {}, blocks),
              lmx::ResultCode::DiffOutputUnusable);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING! diff.exe failed"),
              std::string::npos);
    // Identical files give an empty list too, so it is the result code that tells this failure
    // from equality.
    EXPECT_TRUE(blocks.empty());
    EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(DiffRunnerTest, InstalledProgramGetsSizeRuleAndVerbatimPaths)
{
    // Prints one argument per line, so the space in "big -x" shows whether that path arrived whole
    // or was split.
    InstallFakeDiff("printf '%s\\n' \"$@\"");
    const std::string big = tree_.Path("big -x");
    const std::string small = tree_.Path("small");
    tree_.File("big -x");
    // Grows the file to 2000000 bytes, above the 1048576 limit, without writing them. The large
    // file is the second one, so -H shows that the larger size decides and not the left file's.
    ASSERT_EQ(truncate(big.c_str(), 2000000), 0);
    tree_.File("small", "0123456789");
    EXPECT_EQ(lmx::RunDiff(rare::String(small), rare::String(big), rare::String(tree_.Path("out")),
                           false, {BlankRule::IgnoreAmount, true, false}),
              lmx::ResultCode::Done);
    EXPECT_EQ(tree_.Read("out"), "-a\n-H\n-b\n-B\n--\n" + small + "\n" + big + "\n");
}

// The installed program stands in for a diff that fails, or whose exit
// status and output disagree: whatever it wrote, the comparison fails rather
// than showing a partial or made-up result.
TEST_F(DiffRunnerTest, FailedProgramIsNoResult)
{
    // diff itself ends with 0 for no difference, 1 for differences and 2 for trouble. The first
    // two scripts write a hunk header before they fail, so a header alone must not count as a
    // result; the second dies by a signal and has no exit status.
    const char *const bodies[] = {
        "printf '1c1\\n'; exit 2",
        "printf '1c1\\n'; kill -KILL $$",
        "exit 3",
        "printf '1c1\\n< a\\n---\\n> b\\n'; exit 0", // hunks, yet "no difference"
        "exit 1",                                    // "different", yet no hunk
    };
    const rare::String left(Fixture("left.txt")), right(Fixture("right.txt"));
    for (const char *body : bodies) {
        InstallFakeDiff(body);
        std::vector<Block> blocks;
        bool differ = false;
        testing::internal::CaptureStderr();
        EXPECT_EQ(lmx::DiffFiles(left, right, {}, blocks), lmx::ResultCode::DiffOutputUnusable)
            << body;
        EXPECT_EQ(lmx::DiffQuietly(left, right, {}, differ), lmx::ResultCode::DiffOutputUnusable)
            << body;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("diff.exe failed"),
                  std::string::npos);
        EXPECT_TRUE(blocks.empty()) << body;
        EXPECT_TRUE(LeftInTemp().empty()) << body;
    }
}

// Diff's output file has no name, so a comparison killed while diff runs
// leaves nothing in the temporary folder.  The stand-in diff kills the
// process that runs it (a child of the test).
TEST_F(DiffRunnerTest, KilledRunLeavesNoOutputFile)
{
    InstallFakeDiff("printf '1c1\\n'; kill -KILL $PPID");
    const rare::String left(Fixture("left.txt")), right(Fixture("right.txt"));
    const auto full = [&] {
        std::vector<Block> blocks;
        lmx::DiffFiles(left, right, {}, blocks);
    };
    const auto quiet = [&] {
        bool differ = false;
        lmx::DiffQuietly(left, right, {}, differ);
    };
    EXPECT_EXIT(full(), testing::KilledBySignal(SIGKILL), "");
    EXPECT_EXIT(quiet(), testing::KilledBySignal(SIGKILL), "");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(LeftInTemp().empty()) << LeftInTemp().front();
}

// -d has no time bound of its own: a run past its budget is killed with its
// group and diff runs again with -H into a fresh file, which the answer
// comes from; within the budget nothing changes.  The stand-in sleeps when
// asked for -d and is the real diff otherwise.
TEST_F(DiffRunnerTest, MinimalSearchPastItsBudgetGivesWayToTheHeuristic)
{
    const std::string realDiff = rare::FindProgram(u"diff").ToUtf8();
    ASSERT_FALSE(realDiff.empty());
    const rare::String left(Fixture("left.txt")), right(Fixture("right.txt"));
    for (const bool slow : {false, true}) {
        SCOPED_TRACE(slow ? "slow -d" : "quick -d");
        // With exit_early set the script goes on to the real diff; otherwise, if asked for -d, it
        // records its pid, prints a hunk header and sleeps for an hour. That header would spoil
        // the result if the first run's output were read. The spaces around $* let ' -d ' match a
        // whole argument at either end too.
        InstallFakeDiff(std::string(slow ? "" : "exit_early=1\n") +
                        "case \" $* \" in *' -d '*) [ -n \"$exit_early\" ] || { echo $$ > '" +
                        tree_.Path("slow") + "'; printf '1c1\\n'; sleep 3600; };; esac\nexec '" +
                        realDiff + "' \"$@\"");
        rare::CancelFlag watchdog;
        // Ends the wait if the runner sits out the sleeping script: 1000 pauses of 10 ms make at
        // least 10 seconds, against a budget of 200 ms.
        std::thread guard([&watchdog] {
            for (int i = 0; i < 1000 && !watchdog.IsRequested(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            watchdog.Request();
        });
        lmx::DiffRun run;
        run.cancel = &watchdog;
        run.minimalBudgetMs = 200;
        std::vector<Block> blocks;
        testing::internal::CaptureStderr();
        const lmx::ResultCode code = lmx::DiffFiles(left, right, {}, blocks, run);
        const std::string warnings = testing::internal::GetCapturedStderr();
        // Read before the test's own request below, after which the flag is set in either outcome.
        // That request lets the guard finish early.
        const bool timedOut = watchdog.IsRequested();
        watchdog.Request();
        // The join must come before the ASSERT that follows: leaving the function with a joinable
        // std::thread would terminate the process.
        guard.join();
        ASSERT_FALSE(timedOut) << "the -d run was waited for";
        EXPECT_EQ(code, lmx::ResultCode::Done);
        EXPECT_EQ(blocks, WorkedExample) << "the answer of the -H run alone";
        EXPECT_EQ(run.gaveUpMinimal, slow);
        EXPECT_EQ(warnings.find("may not be minimal") != std::string::npos, slow) << warnings;
        if (slow) {
            // The script's pid serves as the group's id, which holds only if diff was started as
            // leader of its own group. Checking the group covers the `sleep` child as well, which
            // could outlive a kill of the shell alone.
            pid_t group = 0;
            std::ifstream(tree_.Path("slow")) >> group;
            ASSERT_GT(group, 0);
            EXPECT_TRUE(lmx::test::GroupEnds(group));
        }
        EXPECT_TRUE(LeftInTemp().empty());
    }
}

TEST_F(DiffRunnerTest, OutputFileThatCannotBeOpened)
{
    // A symbolic link planted where the output goes is never followed.
    tree_.File("target", "keep");
    tree_.Link("link", tree_.Path("target"));
    for (const char *output : {"no/such/folder/out.txt", "link"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(lmx::RunDiff(rare::String(Fixture("left.txt")),
                               rare::String(Fixture("right.txt")), rare::String(tree_.Path(output)),
                               false, {}),
                  lmx::ResultCode::DiffNotStarted)
            << output;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("WARNING! CreateFile() failed"),
                  std::string::npos);
    }
    // An open that followed the link could have emptied the target even though the run then
    // failed.
    EXPECT_EQ(tree_.Read("target"), "keep");
}

} // namespace
