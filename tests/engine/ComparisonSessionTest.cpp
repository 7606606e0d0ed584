/*
 * Drives a ComparisonSession through its states with jobs whose rows are prepared in advance.
 * Begin hands out a token and Complete takes over a job when it comes with the token still
 * awaited, so a test either pairs the two calls itself or uses Start. Start runs the job on a
 * worker, whose sink puts job, code and token into a Mailbox; the test thread then passes them to
 * Complete, which alone changes the outcome. Later tests build on a completed session to check the
 * current row, difference navigation, and the versions that decide whether a side is modified.
 */
#include "src/engine/session/ComparisonSession.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/edit/TextActions.h"

#include "SessionFixture.h"
#include "TextModelBuilder.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lmx {
namespace {

using test::RecordingListener;

// A finished job whose rows are spelled one letter per row (S Same,
// D Different, L LeftOnly, R RightOnly) over two named paths; it notes its
// destruction in `destroyed` when given.
class KindsJob : public ComparisonJob
{
public:
    // The rows are built here and not in Run, so a test can hand the job straight to Complete. The
    // two paths matter as much as the rows: Complete compares them with those of the previous job
    // to decide whether the current row is kept. The bool behind `destroyed` must outlive the job,
    // which writes to it while being destroyed.
    KindsJob(const std::string &kinds, const char *left = "a", const char *right = "b",
             bool *destroyed = nullptr)
        : ComparisonJob(ComparisonSettings{})
        , destroyed_(destroyed)
    {
        for (const char k : kinds)
            items.push_back(std::make_unique<ResultItem>(KindOf(k)));
        paths[LeftSide] = rare::String(left);
        paths[RightSide] = rare::String(right);
    }
    ~KindsJob() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }
    ResultCode Run() override { return ResultCode::Done; }

    static RowKind KindOf(char k)
    {
        // A letter other than R, L or D counts as Same, so a mistyped letter silently becomes an
        // equal row.
        switch (k) {
        case 'R':
            return RowKind::RightOnly;
        case 'L':
            return RowKind::LeftOnly;
        case 'D':
            return RowKind::Different;
        default:
            return RowKind::Same;
        }
    }

private:
    bool *destroyed_;
};

// Begin is called within the argument list, so its token is the newest one and the completion is
// the awaited one. Tests of stale or reused tokens must therefore call Begin and Complete
// themselves.
ComparisonSession::Completion Compare(ComparisonSession &session, std::unique_ptr<KindsJob> job,
                                      ResultCode code = ResultCode::Done,
                                      bool scrollToFirst = false)
{
    return session.Complete(session.Begin(), std::move(job), code, scrollToFirst);
}

TEST(ComparisonSession, StartAndCompletionFollowTheStates)
{
    RecordingListener listener;
    ComparisonSession session(&listener);
    EXPECT_EQ(session.State(), ComparisonState::NothingCompared);

    const StartToken first = session.Begin();
    EXPECT_EQ(session.State(), ComparisonState::Comparing);
    // The log grows until a test clears it: this first entry comes from Begin, and the second one
    // expected further down comes from Complete.
    EXPECT_EQ(listener.log, "state; ");
    auto done =
        session.Complete(first, std::make_unique<KindsJob>("SDDRRS"), ResultCode::Done, false);
    EXPECT_TRUE(done.latest);
    EXPECT_FALSE(done.samePaths) << "nothing was compared before";
    EXPECT_FALSE(done.identical);
    EXPECT_EQ(session.State(), ComparisonState::Compared);
    EXPECT_EQ(session.DifferenceCount(), 2) << "a Different run and the RightOnly run after it";
    EXPECT_EQ(session.Paths()[LeftSide], rare::String("a"));
    EXPECT_EQ(session.Paths()[RightSide], rare::String("b"));
    EXPECT_EQ(listener.log, "state; state; ");

    // The same paths again keep the current row, clamped to the new rows.
    session.SetCurrentRow(4);
    // Row 4 was valid among the six rows of SDDRRS, but SSD has rows 0 to 2, so the kept row
    // becomes 2.
    done = Compare(session, std::make_unique<KindsJob>("SSD"));
    EXPECT_TRUE(done.samePaths);
    EXPECT_EQ(session.CurrentRow(), 2);
    // Other paths start at row 0.
    done = Compare(session, std::make_unique<KindsJob>("SSD", "a", "c"));
    EXPECT_FALSE(done.samePaths);
    EXPECT_EQ(session.CurrentRow(), 0);

    // A failure drops the model and the paths, so the next comparison of the
    // same files starts at row 0 too.
    session.SetCurrentRow(2);
    session.SetCurrentSide(RightSide);
    bool destroyed = false;
    // The paths equal those of the job before, so the reset to row 0 and to the left side below
    // can come from the failure code alone.
    done = Compare(session, std::make_unique<KindsJob>("D", "a", "c", &destroyed),
                   ResultCode::RightFileMissing);
    EXPECT_TRUE(done.latest);
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(session.State(), ComparisonState::Failed);
    EXPECT_EQ(session.LastResult(), ResultCode::RightFileMissing);
    EXPECT_EQ(session.Job(), nullptr);
    EXPECT_EQ(session.Paths()[LeftSide], rare::String());
    EXPECT_EQ(session.CurrentRow(), 0);
    EXPECT_EQ(session.CurrentSide(), LeftSide);
    EXPECT_EQ(session.DifferenceCount(), 0);
    // The paths are a and c once more, but the failure cleared the remembered ones, so there is
    // nothing to match and samePaths is false.
    done = Compare(session, std::make_unique<KindsJob>("SSD", "a", "c"));
    EXPECT_FALSE(done.samePaths);
    EXPECT_EQ(session.LastResult(), ResultCode::Done);
}

TEST(ComparisonSession, OnlyTheLatestStartIsAdopted)
{
    ComparisonSession session;
    const StartToken stale = session.Begin();
    const StartToken latest = session.Begin();
    bool destroyed = false;
    // The second Begin replaced the awaited token, so this job is refused. The session still waits
    // for `latest`, which is why its state stays Comparing and it holds no job.
    auto done = session.Complete(stale, std::make_unique<KindsJob>("D", "a", "b", &destroyed),
                                 ResultCode::Done, false);
    EXPECT_FALSE(done.latest);
    EXPECT_TRUE(destroyed) << "a completion that is not awaited goes with its job";
    EXPECT_EQ(session.State(), ComparisonState::Comparing);
    EXPECT_EQ(session.Job(), nullptr);

    ASSERT_TRUE(
        session.Complete(latest, std::make_unique<KindsJob>("D"), ResultCode::Done, false).latest);
    // Kept to show by pointer identity that neither refused completion below replaces the adopted
    // job.
    const ComparisonJob *adopted = session.Job();
    EXPECT_FALSE(
        session.Complete(latest, std::make_unique<KindsJob>("S"), ResultCode::Done, false).latest)
        << "a token completes once";
    // By now no token is awaited, and 0 must not pass for that idle condition.
    EXPECT_FALSE(
        session.Complete(0, std::make_unique<KindsJob>("S"), ResultCode::Done, false).latest);
    EXPECT_EQ(session.Job(), adopted);
}

// What the workers handed over, in order of arrival: the job, its code and
// the token its sink was made for.
class Mailbox
{
public:
    struct Delivery
    {
        std::unique_ptr<ComparisonJob> job;
        ResultCode code;
        StartToken token;
    };

    // The maker and its sinks refer to this mailbox, so it must outlive every worker started with
    // them. The token arrives as a parameter because the session creates it during Start, after
    // the test has supplied the maker.
    ComparisonSession::SinkMaker Maker()
    {
        return [this](StartToken token) { return std::make_unique<Sink>(*this, token); };
    }

    // The first `count` deliveries, waiting up to ten seconds for them.
    std::vector<Delivery> Wait(std::size_t count)
    {
        // The predicate is tested under the lock before sleeping, so deliveries that arrived
        // before the call are not missed. On a timeout the vector comes back shorter than `count`,
        // which is why callers assert its size before indexing.
        std::unique_lock<std::mutex> lock(mutex_);
        arrived_.wait_for(lock, std::chrono::seconds(10),
                          [this, count] { return deliveries_.size() >= count; });
        // Takes whatever has arrived, possibly more than `count`, and leaves the list empty, so
        // the next Wait counts from zero. The result is built before the lock is released, so no
        // sink can push during the move.
        return std::move(deliveries_);
    }

private:
    class Sink : public CompletionSink
    {
    public:
        Sink(Mailbox &box, StartToken token)
            : box_(box)
            , token_(token)
        {}
        void ComparisonDone(std::unique_ptr<ComparisonJob> job, ResultCode code) override
        {
            const std::lock_guard<std::mutex> lock(box_.mutex_);
            box_.deliveries_.push_back({std::move(job), code, token_});
            // Notifying with the mutex still held keeps the waiting test from returning, and from
            // destroying the condition variable, while this call is running.
            box_.arrived_.notify_all();
        }

    private:
        Mailbox &box_;
        StartToken token_;
    };

    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<Delivery> deliveries_;
};

// A job that runs until it is asked to stop.
class EndlessJob : public KindsJob
{
public:
    EndlessJob()
        : KindsJob("D")
    {}
    ResultCode Run() override
    {
        // Cancellation is cooperative: the flag is polled about once a millisecond, so a cancelled
        // job ends soon after the request and the sink still delivers it, with the code Cancelled.
        while (!CancelRequested())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ResultCode::Cancelled;
    }
};

TEST(ComparisonSession, StartRunsTheJobOnAWorkerAndItsSinkBringsTheToken)
{
    Mailbox mailbox;
    ComparisonSession session;
    const StartToken token = session.Start(std::make_unique<KindsJob>("SD"), mailbox.Maker());
    // This holds however fast the worker is, because a finished job rests in the mailbox until
    // Complete is called on this thread.
    EXPECT_EQ(session.State(), ComparisonState::Comparing);
    std::vector<Mailbox::Delivery> got = mailbox.Wait(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].token, token);
    ASSERT_TRUE(session.Complete(got[0].token, std::move(got[0].job), got[0].code, false).latest);
    EXPECT_EQ(session.DifferenceCount(), 1);
}

// A recomparison while comparing, and closing the window, stop the running
// job; its late completion changes nothing.
TEST(ComparisonSession, RecomparingOrClosingCancelsTheRunningJob)
{
    // Declared outside the inner block so that it outlives the session: the last job delivers its
    // result here after that session has been destroyed.
    Mailbox mailbox;
    {
        ComparisonSession session;
        const StartToken first = session.Start(std::make_unique<EndlessJob>(), mailbox.Maker());
        // Starting again must ask the endless job to stop. Otherwise it would never deliver, and
        // the wait for two deliveries would run out after ten seconds with one.
        const StartToken second = session.Start(std::make_unique<KindsJob>("D"), mailbox.Maker());
        std::vector<Mailbox::Delivery> got = mailbox.Wait(2);
        ASSERT_EQ(got.size(), 2u) << "the endless job stopped";
        // The two workers may finish in either order, so a delivery is recognised by its token and
        // not by its position. Whether the cancelled job comes before or after the good one,
        // Complete must accept just the second token.
        for (Mailbox::Delivery &delivery : got) {
            const bool stopped = delivery.token == first;
            EXPECT_EQ(delivery.code, stopped ? ResultCode::Cancelled : ResultCode::Done);
            EXPECT_EQ(
                session.Complete(delivery.token, std::move(delivery.job), delivery.code, false)
                    .latest,
                delivery.token == second);
        }
        EXPECT_EQ(session.State(), ComparisonState::Compared);
        EXPECT_EQ(session.LastResult(), ResultCode::Done);

        // The session leaves its scope while this job is running, so its destructor has to request
        // the stop.
        session.Start(std::make_unique<EndlessJob>(), mailbox.Maker());
    }
    const std::vector<Mailbox::Delivery> got = mailbox.Wait(1);
    ASSERT_EQ(got.size(), 1u) << "the closed session's job stopped";
    EXPECT_EQ(got[0].code, ResultCode::Cancelled);
}
TEST(ComparisonSession, ScrollToFirstMakesTheFirstDifferenceCurrent)
{
    // `first` and `last` are the inclusive rows expected in shownRows and are compared just when
    // `shown` is true. `current` is the row expected after a second comparison that starts from
    // row 1.
    struct Case
    {
        const char *rows;
        int current;
        bool shown;
        int first, last;
        bool identical;
    } cases[] = {
        {"DDSL", 0, true, 0, 0, false}, // row 0 is in a difference: just that row
        {"SSDDS", 2, true, 2, 3, false},
        {"SSS", 1, false, 0, 0, true}, // no difference: the same files keep their row
        {"", 0, false, 0, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        ComparisonSession session;
        Compare(session, std::make_unique<KindsJob>(c.rows));
        // Row 1 makes the effect of scrolling visible: DDSL must move back to 0, SSDDS forward to
        // 2, and SSS must stay. With no rows at all the position remains 0.
        session.SetCurrentRow(1);
        const auto done =
            Compare(session, std::make_unique<KindsJob>(c.rows), ResultCode::Done, true);
        EXPECT_EQ(session.CurrentRow(), c.current);
        EXPECT_EQ(done.identical, c.identical);
        ASSERT_EQ(done.shownRows.has_value(), c.shown);
        if (c.shown) {
            EXPECT_EQ(*done.shownRows, (ComparisonSession::RowRange{c.first, c.last}));
        }
    }
}

TEST(ComparisonSession, DifferenceNavigationMovesAndShowsTheBlock)
{
    RecordingListener listener;
    ComparisonSession session(&listener);
    EXPECT_FALSE(session.GoToNextDifference(true)) << "nothing compared";
    Compare(session, std::make_unique<KindsJob>("SDDSLS"));
    // Drops the state notifications of the comparison, so that the log holds nothing but the
    // blocks shown by the moves below.
    listener.log.clear();

    ASSERT_TRUE(session.GoToNextDifference(false));
    EXPECT_EQ(session.CurrentRow(), 1);
    ASSERT_TRUE(session.GoToNextDifference(false));
    EXPECT_EQ(session.CurrentRow(), 4);
    ASSERT_TRUE(session.GoToNextDifference(false)) << "the last difference stays without wrap";
    EXPECT_EQ(session.CurrentRow(), 4);
    ASSERT_TRUE(session.GoToNextDifference(true));
    EXPECT_EQ(session.CurrentRow(), 1);
    ASSERT_TRUE(session.GoToPreviousDifference(true));
    EXPECT_EQ(session.CurrentRow(), 4);
    // Row 1 stands for the block of rows 1 to 2, and row 4 for a block of one row. The repeated
    // 4-4 shows that a move which finds no further difference still succeeds and shows the current
    // block again.
    EXPECT_EQ(listener.log, "show 1-2; show 4-4; show 4-4; show 1-2; show 4-4; ");

    // Without a difference even a wrapping move has no target and returns false, just as it did
    // before anything was compared.
    Compare(session, std::make_unique<KindsJob>("SSS"));
    EXPECT_FALSE(session.CanGoToDifference());
    EXPECT_FALSE(session.GoToPreviousDifference(true));
}

// The window's counters through an edit, a save and a swap: a side is
// modified while its version is not the saved one, and the action counter
// survives a new comparison.
TEST(ComparisonSession, VersionsFollowEditsSavesAndSwaps)
{
    // The backslash and zero in the undo and redo texts mark where the action's description goes,
    // so deleting a line reads as Undo Delete Line. The strings are global state, hence the reset
    // at the end of the test.
    rare::SetResourceStrings({{StrCannotUndo, u"Can't Undo"},
                              {StrCannotRedo, u"Can't Redo"},
                              {StrUndoAction, u"Undo \\0"},
                              {StrRedoAction, u"Redo \\0"},
                              {StrDescDeleteLine, u"Delete Line"}});
    RecordingListener listener;
    ComparisonSession session(&listener);
    TextComparisonJob *job = test::Adopt(
        session,
        test::BuildTextModel({{RowKind::Same, "a\n", "a\n"}, {RowKind::Different, "b\n", "B\n"}}));
    EXPECT_EQ(session.UndoText(), rare::String("Can't Undo"));
    EXPECT_EQ(session.RedoText(), rare::String("Can't Redo"));

    // Deletes row 1, counted from zero, on the left. That side gets a new version while the saved
    // one stays behind, so the left is modified and the right is not.
    ASSERT_TRUE(
        session.Perform(ItemAction::Create<TextDeleteAction>(session, *job, LeftSide, 1, false)));
    EXPECT_EQ(session.UndoText(), rare::String("Undo Delete Line"));
    EXPECT_TRUE(session.IsSideModified(LeftSide));
    EXPECT_FALSE(session.IsSideModified(RightSide));

    listener.log.clear();
    // Saving makes the version after the deletion the saved one, both for the side and for the
    // baseline of its rows.
    session.MarkSideSaved(LeftSide);
    EXPECT_EQ(listener.log, "refresh; ");
    EXPECT_FALSE(session.IsSideModified(LeftSide));
    EXPECT_EQ(job->RowAt(1)->baselineVersion[LeftSide], job->RowAt(1)->version[LeftSide]);
    // Undo returns to the version before the deletion. That is no longer the saved version, so the
    // side counts as modified although its text is the one first loaded.
    ASSERT_TRUE(session.Undo());
    EXPECT_TRUE(session.IsSideModified(LeftSide)) << "undone after the save";
    EXPECT_EQ(session.RedoText(), rare::String("Redo Delete Line"));

    // The versions and the undo history change sides together with the text. The redo below
    // therefore deletes on the right and reaches the version saved earlier on the left.
    ASSERT_TRUE(session.SwapSides());
    EXPECT_TRUE(session.IsSideModified(RightSide));
    EXPECT_FALSE(session.IsSideModified(LeftSide));
    ASSERT_TRUE(session.Redo());
    EXPECT_FALSE(session.IsSideModified(RightSide))
        << "redone to the saved state, now on the right";
    // The row began as b against B. After the swap B is on the left, and the redone deletion
    // empties the right, so only the left has a line.
    EXPECT_EQ(job->RowAt(1)->kind, RowKind::LeftOnly);

    // Must be read before Begin, which sets the side's version back to 0. The last check compares
    // a new version with this value.
    const std::uint16_t lastStamp = session.Version(RightSide);
    session.Begin();
    EXPECT_FALSE(session.CanUndo() || session.CanRedo());
    EXPECT_EQ(session.Version(RightSide), 0);
    EXPECT_FALSE(session.IsSideModified(RightSide));
    EXPECT_FALSE(session.SwapSides()) << "nothing to swap while comparing";
    EXPECT_GT(session.NewVersion(LeftSide).newVersion, lastStamp) << "the counter never resets";
    rare::SetResourceStrings({});
}

} // namespace
} // namespace lmx
