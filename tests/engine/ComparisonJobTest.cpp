/*
 * Checks how a ComparisonJob finds, bounds and counts blocks of rows, swaps its sides and is run
 * by a worker. RowsJob builds its rows in the constructor from a string of letters, so the
 * navigation, extent and counting tests can ask about them without calling Run. The last test
 * hands such a job to StartComparison and waits for the sink to deliver it, then compares the
 * threads noted on the way.
 */
#include "src/engine/job/ComparisonJob.h"

#include "tests/engine/DeliverySink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

namespace lmx {
namespace {

// A job whose rows are spelled by one letter per row: S Same, D Different,
// L LeftOnly, R RightOnly, X Removed.
class RowsJob : public ComparisonJob
{
public:
    explicit RowsJob(const std::string &kinds, ResultCode code = ResultCode::Done)
        : ComparisonJob(ComparisonSettings{})
        , code_(code)
    {
        for (const char k : kinds)
            items.push_back(std::make_unique<ResultItem>(KindOf(k)));
    }
    ResultCode Run() override
    {
        runOn = std::this_thread::get_id();
        return code_;
    }

    static RowKind KindOf(char k)
    {
        switch (k) {
        case 'R':
            return RowKind::RightOnly;
        case 'L':
            return RowKind::LeftOnly;
        case 'D':
            return RowKind::Different;
        case 'X':
            return RowKind::Removed;
        // A letter without a case of its own gives a Same row, which is how 'S' is read.
        default:
            return RowKind::Same;
        }
    }

    // Holds the id that stands for no thread until Run has been called.
    std::thread::id runOn;

private:
    ResultCode code_;
};

enum class Walk { Previous, Next, Nearest };

struct NavigationCase
{
    const char *name;
    const char *rows;
    Walk walk;
    int index;
    bool wrap;
    int first; // -1: no difference expected
    // Last row of the block, itself included; not looked at when first is -1.
    int last;
};

// A block is a run of neighbouring rows of one kind: "DDRS" has rows 0 to 1 and row 2. Without
// wrapping, a walk from the last difference answers that same block, but from a Same row behind it
// there is none. Nearest compares distances: in "DSSSL" row 2 is 2 away from both ends and takes
// row 0, while row 3 is 1 away from row 4. Nearest also pulls an index beyond the end back to the
// last row, where Previous answers nothing.
const NavigationCase navigationCases[] = {
    {"next from same row", "SDDSL", Walk::Next, 0, false, 1, 2},
    {"next from inside a block skips it", "SDDSL", Walk::Next, 1, false, 4, 4},
    {"next from the last difference without wrap stays", "SDSLS", Walk::Next, 3, false, 3, 3},
    {"next from the last difference with wrap goes to the first", "SDSLS", Walk::Next, 3, true, 1,
     1},
    {"next from a trailing same row without wrap: none", "SDS", Walk::Next, 2, false, -1, 0},
    {"next wraps from a trailing same row", "SDS", Walk::Next, 2, true, 1, 1},
    {"next sees adjacent kinds as separate blocks", "DDRS", Walk::Next, 0, false, 2, 2},
    {"removed rows are no difference", "SXXS", Walk::Next, 0, true, -1, 0},
    {"previous from a later row", "SDSSL", Walk::Previous, 4, false, 1, 1},
    {"previous from the first difference without wrap stays", "SDSL", Walk::Previous, 1, false, 1,
     1},
    {"previous wraps to the last difference", "SDSL", Walk::Previous, 1, true, 3, 3},
    {"previous from a leading same row: none", "SDS", Walk::Previous, 0, false, -1, 0},
    {"nearest on a difference answers its block", "SDDS", Walk::Nearest, 2, false, 1, 2},
    {"nearest on a removed row answers its run", "SXXS", Walk::Nearest, 1, false, 1, 2},
    {"nearest between two at equal distance takes the earlier", "DSSSL", Walk::Nearest, 2, false, 0,
     0},
    {"nearest takes the closer later one", "DSSSL", Walk::Nearest, 3, false, 4, 4},
    {"nearest beyond the rows uses the last row", "SDS", Walk::Nearest, 9, false, 1, 1},
    {"nearest without any difference: none", "SSS", Walk::Nearest, 1, true, -1, 0},
    {"nearest ignores blocks reached by wrapping", "SSDS", Walk::Nearest, 0, true, 2, 2},
    {"no rows: none", "", Walk::Next, 0, true, -1, 0},
    {"no rows, nearest: none", "", Walk::Nearest, 0, true, -1, 0},
    {"index outside the rows: none", "SD", Walk::Previous, 5, true, -1, 0},
};

TEST(ComparisonJob, DifferenceNavigation)
{
    for (const NavigationCase &c : navigationCases) {
        const RowsJob job(c.rows);
        std::optional<BlockExtent> got;
        switch (c.walk) {
        case Walk::Previous:
            got = job.PreviousDifference(c.index, c.wrap);
            break;
        case Walk::Next:
            got = job.NextDifference(c.index, c.wrap);
            break;
        case Walk::Nearest:
            got = job.NearestDifference(c.index, c.wrap);
            break;
        }
        if (c.first < 0) {
            EXPECT_FALSE(got.has_value()) << c.name;
            // A first of -1 must not reach the checks below, which use it as an index into the
            // rows.
            continue;
        }
        // ASSERT and not EXPECT, since reading an empty optional below would be undefined.
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_EQ(got->first, std::uint32_t(c.first)) << c.name;
        EXPECT_EQ(got->last, std::uint32_t(c.last)) << c.name;
        EXPECT_EQ(got->firstItem, job.ItemAt(c.first)) << c.name;
        EXPECT_EQ(got->lastItem, job.ItemAt(c.last)) << c.name;
        EXPECT_EQ(got->kind, RowsJob::KindOf(c.rows[c.first])) << c.name;
    }
}

TEST(ComparisonJob, BlockExtentWithinAWindowOfRows)
{
    struct Case
    {
        // from and to both belong to the window.
        int index, from, to;
        std::uint32_t first, last;
    } cases[] = {
        {3, 0, 7, 1, 5},   // the window holds the run
        {3, 2, 4, 2, 4},   // cut at both ends
        {3, 3, 3, 3, 3},   // a window of the row alone
        {1, 3, 4, 1, 4},   // widened to hold the row
        {3, -9, 99, 1, 5}, // clamped to the rows
        {6, 0, 7, 6, 6},
    };
    // The run of D covers rows 1 to 5. Window 2..4 cuts it to 2..4; for row 1 the window 3..4 is
    // first widened to 1..4, so the extent ends at 4. Row 6 shows that a Same row has an extent
    // too, here itself alone.
    const RowsJob job("SDDDDDSL");
    for (const Case &c : cases) {
        const BlockExtent extent = job.BlockExtentWithin(c.index, c.from, c.to);
        EXPECT_EQ(extent.first, c.first) << c.index << " in " << c.from << ".." << c.to;
        EXPECT_EQ(extent.last, c.last) << c.index << " in " << c.from << ".." << c.to;
        EXPECT_EQ(extent.firstItem, job.ItemAt(int(c.first)));
        EXPECT_EQ(extent.lastItem, job.ItemAt(int(c.last)));
    }
}

TEST(ComparisonJob, CountDifferences)
{
    struct Case
    {
        const char *rows;
        // The range includes both ends and is clamped to the rows, as -5..99 shows. A block that
        // begins before it still counts once: "DDD" from 1 to 2 gives 1. In "DXD" the removed row
        // is not counted but parts the two D rows, which gives 2.
        int first, last, count;
    } cases[] = {
        {"", 0, -1, 0},     {"SSS", 0, 2, 0},   {"DDRS", 0, 3, 2},  {"LLL", 0, 2, 1},
        {"DXD", 0, 2, 2},   {"SDSDS", 0, 4, 2}, {"SDSDS", 2, 4, 1}, {"DDD", 1, 2, 1},
        {"SDS", -5, 99, 1}, {"LDLR", 0, 3, 4},
    };
    for (const Case &c : cases) {
        const RowsJob job(c.rows);
        EXPECT_EQ(job.CountDifferences(c.first, c.last), c.count)
            << c.rows << " " << c.first << ".." << c.last;
    }
    // Without arguments the whole list is counted: DD, L and R make 3.
    EXPECT_EQ(RowsJob("SDDSLR").CountDifferences(), 3);
}

TEST(ComparisonJob, SwapSidesExchangesRowSidesAndPaths)
{
    RowsJob job("RLDSX");
    job.paths = {rare::String(u"left"), rare::String(), rare::String(u"right")};
    // The reference is read again after SwapSides, so the swap has to change the row object in
    // place and not put another one there.
    ResultItem &row = *job.items[0];
    row.flags = {1, 2, 3};
    row.version = {4, 5, 6};
    row.baselineVersion = {7, 8, 9};
    job.SwapSides();
    EXPECT_EQ(job.paths[0], rare::String(u"right"));
    EXPECT_EQ(job.paths[2], rare::String(u"left"));
    EXPECT_EQ(row.flags, (std::array<std::uint8_t, 3>{3, 2, 1}));
    EXPECT_EQ(row.version, (std::array<std::uint16_t, 3>{6, 5, 4}));
    EXPECT_EQ(row.baselineVersion, (std::array<std::uint16_t, 3>{9, 8, 7}));
    // LeftOnly and RightOnly change places; the other three kinds read the same from both sides.
    const RowKind expected[] = {RowKind::LeftOnly, RowKind::RightOnly, RowKind::Different,
                                RowKind::Same, RowKind::Removed};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(job.items[i]->kind, expected[i]) << i;
}

TEST(ComparisonJob, WorkerRunsTheJobAndHandsItToTheSink)
{
    test::Delivery delivery;
    // A code other than the default Done, so the check below shows that the result of Run is what
    // arrives.
    auto job = std::make_unique<RowsJob>("SD", ResultCode::RightFileMissing);
    // Noted before the move, which leaves job null. Comparing addresses later shows that the very
    // same object comes back, and that it is not null before it is used.
    const ComparisonJob *started = job.get();
    StartComparison(std::move(job), std::make_unique<test::DeliverySink>(delivery));
    const std::unique_ptr<ComparisonJob> got = delivery.Wait();
    ASSERT_EQ(got.get(), started);
    EXPECT_EQ(delivery.code, ResultCode::RightFileMissing);
    // The cast is valid because the address check above proved this to be the RowsJob made here.
    const auto &rows = static_cast<const RowsJob &>(*got);
    EXPECT_NE(rows.runOn, std::this_thread::get_id());
    // The sink is called on the worker's own thread, so a sink must not count on running where
    // StartComparison was called.
    EXPECT_EQ(delivery.deliveredOn, rows.runOn);
    EXPECT_EQ(got->ItemCount(), 2);
}

} // namespace
} // namespace lmx
