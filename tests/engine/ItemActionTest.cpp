/*
 * Drives ItemAction through a probe subclass that logs each hook and can make a chosen one refuse.
 * An action is created for a row of a text model held by a session, then executed and undone, and
 * the tests compare the hook log, the row kinds, the version stamps and the difference count. The
 * probe's commit hook for Execute really removes the line on the action's side, while its undo
 * hooks only log, so a restored kind or stamp after Undo is the work of ItemAction itself. An Undo
 * needs a successful Execute before it.
 */
#include "src/engine/edit/ItemAction.h"

#include "SessionFixture.h"
#include "TextModelBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace lmx;
using lmx::test::RecordingListener;

// Logs every hook with the index of its row; fails where it is told to.
class ProbeAction : public ItemAction
{
public:
    int DescriptionId() const override { return 1; }

    std::string log;
    // Matched against the whole log entry, so a row hook needs its index too. While it is empty no
    // hook fails, since an entry is never empty.
    std::string failHook; // "BeforeExecute", "ExecuteEntry 2", ...

    using ItemAction::newVersion;
    using ItemAction::oldVersion;

protected:
    // Create in the base class builds the probe through the protected constructor, so the base has
    // to be a friend.
    friend class ItemAction;
    ProbeAction(ComparisonHost &host, ComparisonJob &job, int side, int itemIndex, bool whole)
        : ItemAction(host, job, side, itemIndex, whole)
    {}

    void Prepare() override { Note("Prepare"); }
    bool BeforeUndo() override { return Note("BeforeUndo"); }
    bool UndoEntry(ResultItem &row, const RowState &) override { return Note("UndoEntry", row); }
    void CommitUndoEntry(ResultItem &row, const RowState &) override
    {
        Note("CommitUndoEntry", row);
    }
    void RevertUndoEntry(ResultItem &row, const RowState &) override
    {
        Note("RevertUndoEntry", row);
    }
    void AfterUndo() override { Note("AfterUndo"); }
    void UndoFailed() override { Note("UndoFailed"); }
    bool BeforeExecute() override { return Note("BeforeExecute"); }
    bool ExecuteEntry(ResultItem &row, const RowState &) override
    {
        return Note("ExecuteEntry", row);
    }
    void CommitExecuteEntry(ResultItem &row, const RowState &) override
    {
        Note("CommitExecuteEntry", row);
        // This is the step that alters the model. It runs in the commit pass, so an Execute that
        // fails at an earlier entry has left the lines in place.
        RemoveSideLine(row, side);
    }
    void RevertExecuteEntry(ResultItem &row, const RowState &) override
    {
        Note("RevertExecuteEntry", row);
    }
    void AfterExecute() override { Note("AfterExecute"); }
    void ExecuteFailed() override { Note("ExecuteFailed"); }

private:
    bool Note(const std::string &hook) { return Record(hook); }
    bool Note(const std::string &hook, const ResultItem &row)
    {
        // The row is found by address, which turns it into an index that the expected logs can
        // name. A row that is not in the job would show up as "?".
        for (int i = 0; i < job.ItemCount(); ++i)
            if (job.ItemAt(i) == &row)
                return Record(hook + " " + std::to_string(i));
        return Record(hook + " ?");
    }
    bool Record(const std::string &entry)
    {
        // The entry is logged before it is judged, so the hook that fails is still the last one
        // seen ahead of the reverts.
        log += entry + "; ";
        return entry != failHook;
    }
};

// Rows 1..3 are one Different block; the command is given on row 2.
std::unique_ptr<TextComparisonJob> Model()
{
    // The Same rows at both ends bound the block. From row 2 the action has to reach up to row 1
    // and down to row 3, and stop there.
    return test::BuildTextModel({{RowKind::Same, "a\n", "a\n"},
                                 {RowKind::Different, "b\n", "B\n"},
                                 {RowKind::Different, "c\n", "C\n"},
                                 {RowKind::Different, "d\n", "D\n"},
                                 {RowKind::Same, "e\n", "e\n"}});
}

struct HookCase
{
    const char *name;
    const char *failHook; // during the second run (Execute, or Undo after an Execute)
    bool undo;
    const char *log;
    bool succeeds;
};

// Each case creates an action over rows 1 to 3 and compares the log of one run. The entries are
// tried first and committed only when each has agreed. If entry 3 fails, entries 1 and 2 are
// reverted but entry 3 is not, and the closing hook is ExecuteFailed. A refusal by the Before hook
// ends the run with no further hook, not even the failure one.
TEST(ItemAction, HooksRunInOrderAndAFailingEntryRevertsTheOnesDone)
{
    const HookCase cases[] = {
        {"execute", "", false,
         "BeforeExecute; ExecuteEntry 1; ExecuteEntry 2; ExecuteEntry 3; CommitExecuteEntry 1; "
         "CommitExecuteEntry 2; CommitExecuteEntry 3; AfterExecute; ",
         true},
        {"execute fails on the third entry", "ExecuteEntry 3", false,
         "BeforeExecute; ExecuteEntry 1; ExecuteEntry 2; ExecuteEntry 3; RevertExecuteEntry 1; "
         "RevertExecuteEntry 2; ExecuteFailed; ",
         false},
        {"execute refused", "BeforeExecute", false, "BeforeExecute; ", false},
        {"undo", "", true,
         "BeforeUndo; UndoEntry 1; UndoEntry 2; UndoEntry 3; CommitUndoEntry 1; "
         "CommitUndoEntry 2; CommitUndoEntry 3; AfterUndo; ",
         true},
        {"undo fails on the second entry", "UndoEntry 2", true,
         "BeforeUndo; UndoEntry 1; UndoEntry 2; RevertUndoEntry 1; UndoFailed; ", false},
        {"undo refused", "BeforeUndo", true, "BeforeUndo; ", false},
    };
    for (const HookCase &c : cases) {
        SCOPED_TRACE(c.name);
        RecordingListener listener;
        ComparisonSession host(&listener);
        TextComparisonJob *job = test::Adopt(host, Model());
        // Side 1 is what the action must bring back later. Row 4 is not: a successful run moves to
        // the action's own row, 2.
        host.SetCurrentSide(1);
        host.SetCurrentRow(4);
        auto action = ItemAction::Create<ProbeAction>(host, *job, RightSide, 2, true);
        EXPECT_EQ(action->log, "Prepare; ");
        EXPECT_EQ(action->newVersion, 1);
        ASSERT_EQ(action->Entries().size(), 3u);
        if (c.undo) {
            // Undo needs something to take back, so this first Execute runs with no failing hook.
            // Its entries are cleared from the log below.
            ASSERT_TRUE(action->Execute());
        }
        // The state the second run starts from, and must keep when it fails.
        const int differences = host.DifferenceCount();
        const std::uint16_t version = host.Version(RightSide);
        const int shows = listener.shows;
        const RowKind kind = job->ItemAt(2)->kind;
        const std::uint16_t rowVersion = job->ItemAt(2)->version[RightSide];

        action->log.clear();
        action->failHook = c.failHook;
        // Moves the cursor away from the expected side and row, so the checks at the end pass only
        // if the run itself sets them.
        host.SetCurrentSide(0);
        host.SetCurrentRow(0);
        EXPECT_EQ(c.undo ? action->Undo() : action->Execute(), c.succeeds);
        EXPECT_EQ(action->log, c.log);
        if (!c.succeeds) {
            EXPECT_EQ(host.DifferenceCount(), differences);
            EXPECT_EQ(host.Version(RightSide), version);
            EXPECT_EQ(listener.shows, shows);
            EXPECT_EQ(job->ItemAt(2)->kind, kind);
            EXPECT_EQ(job->ItemAt(2)->version[RightSide], rowVersion);
            continue;
        }
        // The deleted right lines leave a LeftOnly block where the Different
        // one was: still one difference.  Undo restores kind and stamp.
        EXPECT_EQ(job->ItemAt(2)->kind, c.undo ? RowKind::Different : RowKind::LeftOnly);
        EXPECT_EQ(job->ItemAt(2)->version[RightSide], c.undo ? 0 : 1);
        EXPECT_EQ(host.Version(RightSide), c.undo ? 0 : 1);
        EXPECT_EQ(host.DifferenceCount(), 1);
        EXPECT_EQ(host.CurrentSide(), 1) << "the side current when the action was made";
        EXPECT_EQ(host.CurrentRow(), 2);
        // A successful run shows the result once, however many rows it covers; a failed one does
        // not show it at all.
        EXPECT_EQ(listener.shows, shows + 1);
    }
}

TEST(ItemAction, RangeRecountFollowsBlocksThatSplitAndMerge)
{
    // Deleting the right line of the middle Different row splits the block
    // into three: Different, LeftOnly, Different.
    ComparisonSession host;
    TextComparisonJob *job =
        test::Adopt(host, test::BuildTextModel({{RowKind::Different, "b\n", "B\n"},
                                                {RowKind::Different, "c\n", "C\n"},
                                                {RowKind::Different, "d\n", "D\n"}}));
    ASSERT_EQ(host.DifferenceCount(), 1);
    // With the last argument false the action takes row 1 alone. With true it would take the three
    // rows, which would stay one block as LeftOnly.
    auto action = ItemAction::Create<ProbeAction>(host, *job, RightSide, 1, false);
    ASSERT_TRUE(action->Execute());
    EXPECT_EQ(host.DifferenceCount(), 3);
    // The host's number must agree with a fresh count over the whole job, both when blocks split
    // and, after the Undo, when they merge again.
    EXPECT_EQ(host.DifferenceCount(), job->CountDifferences());
    ASSERT_TRUE(action->Undo());
    EXPECT_EQ(host.DifferenceCount(), 1);
}

TEST(ItemAction, SwapSidesExchangesSidesAndOneSidedKinds)
{
    ComparisonSession host;
    TextComparisonJob *job =
        test::Adopt(host, test::BuildTextModel({{RowKind::RightOnly, nullptr, "x\n"},
                                                {RowKind::RightOnly, nullptr, "y\n"},
                                                {RowKind::Same, "s\n", "s\n"}}));
    host.SetCurrentSide(2);
    auto action = ItemAction::Create<ProbeAction>(host, *job, RightSide, 0, true);
    ASSERT_TRUE(action->Execute());
    // The line existed on the right alone, so deleting it leaves the row with no text on either
    // side.
    EXPECT_EQ(job->ItemAt(0)->kind, RowKind::Removed);

    job->SwapSides();
    // The action holds a side and saved row states of its own, so it is swapped along with the
    // job. The rows were saved as RightOnly and have to come back as LeftOnly; with the job alone
    // swapped, Undo would work on the wrong side.
    action->SwapSides();
    EXPECT_EQ(action->Side(), LeftSide);
    ASSERT_TRUE(action->Undo());
    EXPECT_EQ(job->ItemAt(0)->kind, RowKind::LeftOnly);
    EXPECT_EQ(job->ItemAt(1)->kind, RowKind::LeftOnly);
    EXPECT_EQ(host.CurrentSide(), LeftSide);
    EXPECT_EQ(host.DifferenceCount(), job->CountDifferences());
}

TEST(ItemAction, WithoutARowThereIsNothingToDo)
{
    ComparisonSession host;
    TextComparisonJob *job = test::Adopt(host, test::BuildTextModel({}));
    // Index 0 does not exist in an empty model. Creation still succeeds and calls Prepare, but
    // both runs return false before reaching any other hook.
    auto action = ItemAction::Create<ProbeAction>(host, *job, LeftSide, 0, true);
    EXPECT_FALSE(action->Execute());
    EXPECT_FALSE(action->Undo());
    EXPECT_EQ(action->log, "Prepare; ");
}

} // namespace
