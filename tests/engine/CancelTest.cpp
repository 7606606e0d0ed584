// Cancelling running comparisons: a diff that would run for an hour is
// stopped at once, with its process group, and leaves nothing behind.
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/text/DiffRunner.h"
#include "src/engine/text/TextComparisonJob.h"

#include "tests/engine/DeliverySink.h"
#include "tests/engine/DiffTestFixture.h"
#include "tests/engine/Elapsed.h"
#include "tests/engine/ProcessGroups.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace lmx {
namespace {

using lmxtest::Clock;
using lmxtest::ElapsedMs;
using std::chrono::milliseconds;

class CancelTest : public test::DiffTestFixture
{
protected:
    void SetUp() override
    {
        DiffTestFixture::SetUp();
        tree_.File("left.txt", "a\nb\n");
        tree_.File("right.txt", "a\nc\n");
        // The script notes its process (the leader of diff's group), then
        // sleeps in a child of its own, which the group kill must reach too.
        InstallFakeDiff("echo $$ > '" + tree_.Path("started") + "'\nsleep 3600");
    }

    rare::String Path(const std::string &name) const { return rare::String(tree_.Path(name)); }

    // The process group of the fake diff once it runs; 0 when it never
    // started within a few seconds.
    pid_t AwaitDiff() const
    {
        const auto until = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < until) {
            pid_t pid = 0;
            if (std::ifstream(tree_.Path("started")) >> pid)
                return pid;
            std::this_thread::sleep_for(milliseconds(2));
        }
        return 0;
    }

    // What every cancelled run must leave: no process of diff's group and no
    // temporary file.
    void ExpectNothingLeft(pid_t group) const
    {
        EXPECT_TRUE(test::GroupEnds(group)) << "processes left in group " << group;
        EXPECT_TRUE(LeftInTemp().empty());
    }
};

TEST_F(CancelTest, DiffRunStopsAtOnceWithItsProcessGroup)
{
    rare::CancelFlag cancel;
    std::vector<Block> blocks;
    ResultCode code = ResultCode::Done;
    std::thread run(
        [&] { code = DiffFiles(Path("left.txt"), Path("right.txt"), {}, blocks, &cancel); });
    const pid_t group = AwaitDiff();
    ASSERT_NE(group, 0);
    const Clock::time_point asked = Clock::now();
    cancel.Request();
    run.join();
    EXPECT_LT(ElapsedMs(asked), 1000);
    EXPECT_EQ(code, ResultCode::Cancelled);
    EXPECT_TRUE(blocks.empty());
    ExpectNothingLeft(group);
}

TEST_F(CancelTest, TextJobEndsCancelledWithoutRows)
{
    test::Delivery delivery;
    const std::shared_ptr<rare::CancelFlag> cancel =
        StartComparison(std::make_unique<TextComparisonJob>(Path("left.txt"), Path("right.txt"),
                                                            ComparisonSettings()),
                        std::make_unique<test::DeliverySink>(delivery));
    const pid_t group = AwaitDiff();
    ASSERT_NE(group, 0);
    const Clock::time_point asked = Clock::now();
    cancel->Request();
    const std::unique_ptr<ComparisonJob> job = delivery.Wait(milliseconds(5000));
    ASSERT_NE(job, nullptr);
    EXPECT_LT(ElapsedMs(asked), 1000);
    EXPECT_EQ(delivery.code, ResultCode::Cancelled);
    EXPECT_EQ(job->ItemCount(), 0);
    ExpectNothingLeft(group);
}

TEST_F(CancelTest, FolderJobStopsItsContentDiff)
{
    tree_.File("l/same-size.txt", "one\n");
    tree_.File("r/same-size.txt", "two\n");
    tree_.File("l/only-left.txt");
    FolderSettings criteria;
    criteria.compareFull = true;
    // Other bytes go to diff only when an ignore option could make them equal.
    const ComparisonSettings ignoreCase{BlankRule::Compare, false, true};
    test::Delivery delivery;
    const std::shared_ptr<rare::CancelFlag> cancel = StartComparison(
        std::make_unique<FolderComparisonJob>(Path("l"), Path("r"), ignoreCase, criteria),
        std::make_unique<test::DeliverySink>(delivery));
    const pid_t group = AwaitDiff();
    ASSERT_NE(group, 0);
    const Clock::time_point asked = Clock::now();
    cancel->Request();
    const std::unique_ptr<ComparisonJob> job = delivery.Wait(milliseconds(5000));
    ASSERT_NE(job, nullptr);
    EXPECT_LT(ElapsedMs(asked), 1000);
    EXPECT_EQ(delivery.code, ResultCode::Cancelled);
    EXPECT_EQ(job->ItemCount(), 0);
    ExpectNothingLeft(group);
}

// A request made before the work starts, or between its steps: nothing more
// runs, diff is never started, and no rows are made.
TEST_F(CancelTest, RequestBeforeAStepStopsIt)
{
    {
        TextComparisonJob job(Path("left.txt"), Path("right.txt"), {});
        job.CancelRequest()->Request();
        EXPECT_EQ(job.Run(), ResultCode::Cancelled);
        EXPECT_EQ(job.ItemCount(), 0);
    }
    {
        FolderComparisonJob job(Path("."), Path("."), {}, {});
        job.CancelRequest()->Request();
        EXPECT_EQ(job.Run(), ResultCode::Cancelled);
        EXPECT_EQ(job.ItemCount(), 0);
    }
    {
        // The builders look at the request before every row, in one
        // stretch or in several at once.
        for (const std::size_t rowsPerBuilder : {std::size_t(50000), std::size_t(4)}) {
            std::string lines;
            for (int n = 0; n < 100; ++n)
                lines += std::to_string(n) + "\n";
            tree_.File("many.txt", lines);
            TextComparisonJob job(Path("many.txt"), Path("many.txt"), {});
            job.SetRowsPerBuilder(rowsPerBuilder);
            ASSERT_EQ(job.LoadFiles(), ResultCode::Done);
            job.CancelRequest()->Request();
            EXPECT_EQ(job.BuildModel({{RowKind::Same, 0, 99}}), ResultCode::Cancelled);
            EXPECT_EQ(job.ItemCount(), 0);
        }
    }
    EXPECT_FALSE(tree_.Exists("started"));
    EXPECT_TRUE(LeftInTemp().empty());
}

TEST_F(CancelTest, QuittingCancelsEveryComparison)
{
    test::Delivery deliveries[2];
    for (test::Delivery &delivery : deliveries)
        StartComparison(std::make_unique<TextComparisonJob>(Path("left.txt"), Path("right.txt"),
                                                            ComparisonSettings()),
                        std::make_unique<test::DeliverySink>(delivery));
    ASSERT_NE(AwaitDiff(), 0);
    EXPECT_FALSE(WaitForComparisons(0));
    const Clock::time_point asked = Clock::now();
    CancelAllComparisons();
    EXPECT_TRUE(WaitForComparisons(5000));
    EXPECT_LT(ElapsedMs(asked), 1000);
    for (test::Delivery &delivery : deliveries) {
        EXPECT_NE(delivery.Wait(milliseconds(0)), nullptr);
        EXPECT_EQ(delivery.code, ResultCode::Cancelled);
    }
    EXPECT_TRUE(LeftInTemp().empty());
}

} // namespace
} // namespace lmx
