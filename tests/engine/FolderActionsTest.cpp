/*
 * Runs folder copy and delete actions on real files and checks three things together: the files on
 * disk, the state of the compared rows and the number of backup folders. Each test builds its
 * files first, then calls Compare to get a finished job, then makes actions that are executed
 * directly or pushed on an undo stack. Rows are numbered by that comparison, so files made later
 * are unknown to it. A recording progress object can stop an operation half-way, which is how the
 * failing paths are reached. TMPDIR points into the test's own tree, so the backups counted are
 * those of the test.
 */
#include "src/engine/folder/FolderActions.h"
#include "src/engine/edit/UndoStack.h"
#include "tests/engine/FolderTree.h"
#include "tests/engine/SessionFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <dirent.h>
#include <sys/stat.h>

namespace lmx {
namespace {

using rare::String;
using test::FolderTree;

// A fixed base time in seconds; tests add to it to make one side newer, without depending on the
// clock.
constexpr std::int64_t T = 1600000000;

// One operation as its progress saw it.
struct Operation
{
    // The value -1 stands for no title, here and in stopTitle below.
    int titleId = -1;
    ProgressTotal total;
    std::int64_t advanced = 0; // the sum of the advances

    friend bool operator==(const Operation &, const Operation &) = default;
    friend std::ostream &operator<<(std::ostream &os, const Operation &o)
    {
        return os << o.titleId
                  << (o.total.unit == ProgressTotal::Unit::Bytes ? " bytes " : " entries ")
                  << o.total.amount << " advanced " << o.advanced;
    }
};

// Records every operation; stops the first one titled `stopTitle` after
// `allowed` steps.
class StoppingProgress : public OperationProgress
{
public:
    int stopTitle = -1;
    int allowed = 0;
    std::vector<Operation> operations;

    void Begin(int titleId, const ProgressTotal &total) override
    {
        operations.push_back({titleId, total, 0});
    }
    bool Advance(std::int64_t amount) override
    {
        // An advance is credited to the operation begun last, so Begin must have been called
        // before.
        operations.back().advanced += amount;
        // The allowance is used up only by steps of the chosen title, because the second half is
        // not evaluated for others. With allowed at 2 two steps pass, the third is refused and the
        // counter ends at -1, so later steps of that title are refused too. A test that goes on
        // must set it again.
        return operations.back().titleId != stopTitle || allowed-- > 0;
    }
    void End() override {}
};

// Two compared folders "l" and "r" and a private temporary folder for the
// backups, with a finished job over them and a window around it.
class FolderActions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tree.Folder("l");
        tree.Folder("r");
        tree.Folder("tmp");
    }

    void Compare() { Compare(tree.Path("l"), tree.Path("r")); }
    // A failed assertion here returns from this helper alone, leaving job as it was. A second call
    // puts a new job in place, so rows fetched before it must not be used afterwards.
    void Compare(const std::string &left, const std::string &right)
    {
        auto compared = std::make_unique<FolderComparisonJob>(
            S(left), S(right), ComparisonSettings(), FolderSettings());
        ASSERT_EQ(compared->Run(), ResultCode::Done);
        job = test::Adopt(session, std::move(compared));
    }

    static String S(const std::string &text) { return String(text, rare::CodePage::Utf8); }
    void CompareFolderWhoseCopyStops();

    FolderItem &Row(int index) { return *job->FolderItemAt(index); }

    // Creates an action without running it. For a copy, side is the destination and the other side
    // the source; for a deletion it is the side that loses the entry.
    template<typename Action>
    std::unique_ptr<Action> Make(int side, int row, bool wholeBlock = false, bool undoOn = true)
    {
        return ItemAction::Create<Action>(session, *job, side, row, wholeBlock, undoOn, operations);
    }

    // The backup folders now in the temporary folder.
    int Backups() const
    {
        int count = 0;
        if (DIR *dir = opendir(tree.Path("tmp").c_str())) {
            // Searching backwards from position 0 can match just at the start, so this adds one
            // for each name that begins with "lmx-".
            while (const dirent *item = readdir(dir))
                count += std::string(item->d_name).rfind("lmx-", 0) == 0;
            closedir(dir);
        }
        return count;
    }

    // Names in `folder` of the compared tree, "lmx-" asides included.
    std::string Listing(const std::string &folder) const
    {
        EntryList entries;
        ScanFolder(tree.Path(folder), entries);
        std::vector<std::string> names;
        for (const FolderEntry &entry : entries)
            names.push_back(entry.name.ToUtf8());
        // Sorted, so that the text does not depend on the order of the scan. Each name is followed
        // by a space: "d " means exactly one entry and an empty text means none.
        std::sort(names.begin(), names.end());
        std::string text;
        for (const std::string &name : names)
            text += name + " ";
        return text;
    }

    struct Expected
    {
        RowKind kind;
        std::uint8_t leftFlags, rightFlags;
        int backups;
    };
    // Row state and backups are checked together, since a refused or undone action must leave
    // neither changed flags nor a backup behind.
    void Check(int row, const Expected &e, const char *step)
    {
        EXPECT_EQ(Row(row).kind, e.kind) << step;
        EXPECT_EQ(Row(row).flags[LeftSide], e.leftFlags) << step;
        EXPECT_EQ(Row(row).flags[RightSide], e.rightFlags) << step;
        EXPECT_EQ(Backups(), e.backups) << step;
    }

    FolderTree tree;
    // Declared after tree because its value comes from tree; the folder it names is made later, in
    // SetUp.
    lmxtest::ScopedEnv temp{"TMPDIR", tree.Path("tmp")};
    StoppingProgress progress;
    // Keeps a pointer to progress, so progress has to be declared before it and is destroyed after
    // it.
    LocalFileOperations operations{&progress};
    ComparisonSession session;
    FolderComparisonJob *job = nullptr; // the session's model
};

TEST_F(FolderActions, CopyOfAOneSidedFileNeedsNoBackup)
{
    tree.File("l/a.txt", "left", T);
    Compare();
    UndoStack stack;
    ASSERT_TRUE(stack.Push(Make<FolderCopyAction>(RightSide, 0)));
    // The destination side carries the OtherLine flag after a copy. Nothing stood there before, so
    // there is nothing to back up and undo can simply remove the new file.
    Check(0, {RowKind::Same, 0, RowFlag::OtherLine, 0}, "copied");
    EXPECT_EQ(tree.Read("r/a.txt"), "left");
    EXPECT_EQ(Row(0).EntryName(RightSide), String(u"a.txt"));
    EXPECT_EQ(session.DifferenceCount(), 0);
    EXPECT_EQ(stack.NextUndo()->DescriptionId(), StrDescCopyLineRight);

    ASSERT_TRUE(stack.Undo());
    Check(0, {RowKind::LeftOnly, 0, 0, 0}, "undone");
    EXPECT_FALSE(tree.Exists("r/a.txt"));
    EXPECT_EQ(session.DifferenceCount(), 1);

    ASSERT_TRUE(stack.Redo());
    EXPECT_EQ(tree.Read("r/a.txt"), "left");
}

TEST_F(FolderActions, OverwriteOfADifferentFolderUndoesAndRedoes)
{
    tree.File("l/d/old", "old", T);
    tree.File("l/d/both", "left", T);
    tree.File("r/d/both", "right", T);
    tree.File("r/d/sub/new", "new", T);
    // Folder times are set after the files are made, because creating an entry changes the time of
    // its folder.
    tree.SetTime("l/d", T);
    tree.SetTime("r/d", T + 100);
    Compare();
    ASSERT_EQ(Row(0).kind, RowKind::Different);
    UndoStack stack;
    ASSERT_TRUE(stack.Push(Make<FolderCopyAction>(LeftSide, 0)));
    Check(0, {RowKind::Same, RowFlag::OtherLine, 0, 1}, "copied");
    EXPECT_EQ(Listing("l"), "d ") << "no aside left behind";
    EXPECT_EQ(Listing("l/d"), "both sub ") << "the old entry is replaced, not merged";
    EXPECT_EQ(tree.Read("l/d/both"), "right");
    struct stat status;
    ASSERT_EQ(stat(tree.Path("l/d").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, T + 100) << "a copied folder keeps its times";

    ASSERT_TRUE(stack.Undo());
    // The backup count is back at 0: undo puts the old folder back and leaves no backup. Redo must
    // therefore make a new one.
    Check(0, {RowKind::Different, 0, 0, 0}, "undone");
    EXPECT_EQ(Listing("l/d"), "both old ");
    EXPECT_EQ(tree.Read("l/d/both"), "left");
    ASSERT_EQ(stat(tree.Path("l/d").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, T);

    ASSERT_TRUE(stack.Redo());
    Check(0, {RowKind::Same, RowFlag::OtherLine, 0, 1}, "redone");
    EXPECT_EQ(Listing("l/d"), "both sub ");
}

// Each operation begins with what it has to do (the bytes of a copy, the
// entries of a deletion) and advances by as much.
TEST_F(FolderActions, ProgressKnowsTheTotalOfEachOperation)
{
    tree.File("l/d/a", "1234", T);
    tree.File("l/d/sub/b", "123456", T);
    tree.Link("l/d/link", "a");
    Compare();
    UndoStack stack;
    ASSERT_TRUE(stack.Push(Make<FolderCopyAction>(RightSide, 0)));
    ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(LeftSide, 0)));
    // Just file contents count as bytes, 4 from "a" and 6 from "b"; the folders and the link add
    // nothing. For the deletion each entry counts as one, including the top folder.
    const ProgressTotal bytes{ProgressTotal::Unit::Bytes, 10};
    const ProgressTotal entries{ProgressTotal::Unit::Entries, 5}; // d, a, sub, b, link
    // The copy goes to an empty place and so has no backup step. The deletion has one, which
    // copies the same 10 bytes before any entry is removed.
    EXPECT_EQ(progress.operations, (std::vector<Operation>{{StrProgressCopying, bytes, 10},
                                                           {StrProgressBackingUp, bytes, 10},
                                                           {StrProgressDeleting, entries, 5}}));
}

// A Different folder "d", newer on the right, whose copy to the left is
// stopped inside the folder, after its first entry.
void FolderActions::CompareFolderWhoseCopyStops()
{
    tree.File("l/d/a", "left", T);
    tree.File("r/d/a", "right", T);
    tree.File("r/d/b", "right", T);
    tree.SetTime("r/d", T + 1);
    Compare();
    progress.stopTitle = StrProgressCopying;
    // The allowance is spent on copying steps alone. A backup made beforehand runs under its own
    // title and is not stopped.
    progress.allowed = 2;
}

TEST_F(FolderActions, CancelledCopyPutsTheOldEntryBack)
{
    CompareFolderWhoseCopyStops();
    UndoStack stack;
    // A refused push must leave the stack empty, the row unchanged and the old folder complete,
    // without the "b" that exists only on the right.
    EXPECT_FALSE(stack.Push(Make<FolderCopyAction>(LeftSide, 0)));
    EXPECT_EQ(stack.Size(), 0);
    Check(0, {RowKind::Different, 0, 0, 0}, "cancelled");
    EXPECT_EQ(Listing("l"), "d ");
    EXPECT_EQ(Listing("l/d"), "a ");
    EXPECT_EQ(tree.Read("l/d/a"), "left");
}

TEST_F(FolderActions, FailedCopyWithoutUndoLeavesTheDestination)
{
    CompareFolderWhoseCopyStops();
    // The last argument turns undo off, so no backup exists from which the old folder could
    // return.
    EXPECT_FALSE(Make<FolderCopyAction>(LeftSide, 0, false, false)->Execute());
    EXPECT_EQ(Listing("l"), "d ") << "the destination is not removed";
    // Only existence is checked, since "a" may already hold the right side's text when the copy
    // stops.
    EXPECT_TRUE(tree.Exists("l/d/a"));
    Check(0, {RowKind::Different, 0, 0, 0}, "failed");
}

TEST_F(FolderActions, FailedBlockCopyWithoutUndoKeepsWhatItReplaced)
{
    // Without a backup the old entries cannot come back; an entry already
    // replaced when a later one fails must stay, not be deleted.
    tree.File("l/a", "new a", T + 1);
    tree.File("r/a", "old a", T);
    tree.File("l/b", "new b", T + 1);
    tree.File("r/b", "old b", T);
    tree.File("l/c", "new c", T);
    Compare();
    ASSERT_EQ(Row(1).kind, RowKind::Different);
    progress.stopTitle = StrProgressCopying;
    progress.allowed = 2; // a is copied, b is stopped
    EXPECT_FALSE(Make<FolderCopyAction>(RightSide, 0, true, false)->Execute());
    EXPECT_EQ(tree.Read("r/a"), "new a");
    EXPECT_EQ(tree.Read("r/b"), "old b");
    // The row keeps its old state although r/a now has the new text, because rows are changed only
    // when the whole action succeeds.
    Check(0, {RowKind::Different, 0, 0, 0}, "failed");

    // A copy into a place that was empty is taken back.
    tree.File("l/d", "new d", T);
    // The new file needs a new comparison to get a row. The next action starts at row 2 and covers
    // "c" and "d", both of which exist on the left alone.
    Compare();
    ASSERT_EQ(Row(3).kind, RowKind::LeftOnly);
    progress.allowed = 2; // c is copied, d is stopped
    EXPECT_FALSE(Make<FolderCopyAction>(RightSide, 2, true, false)->Execute());
    // Here "c" had been copied in full and is removed again. That loses nothing, as no earlier
    // entry stood in its place.
    EXPECT_EQ(Listing("r"), "a b ");
}

TEST_F(FolderActions, OneSidedCopyWithUndoKeepsAnEntryThatAppearedSince)
{
    tree.File("l/a", "left", T);
    Compare();
    // Made after the comparison, so the row still says that the right side is empty. Undoing a
    // one-sided copy removes the destination, which would lose this file for good; the copy with
    // undo on is therefore refused.
    tree.File("r/a", "made since", T);
    UndoStack stack;
    EXPECT_FALSE(stack.Push(Make<FolderCopyAction>(RightSide, 0)));
    EXPECT_EQ(tree.Read("r/a"), "made since");
    Check(0, {RowKind::LeftOnly, 0, 0, 0}, "refused");
    // Without undo the copy replaces it, as asked.
    EXPECT_TRUE(Make<FolderCopyAction>(RightSide, 0, false, false)->Execute());
    EXPECT_EQ(tree.Read("r/a"), "left");
}

TEST_F(FolderActions, CancelledCopyOfAOneSidedFolderLeavesNothing)
{
    tree.File("l/d/a", "x", T);
    tree.File("l/d/b", "x", T);
    Compare();
    progress.stopTitle = StrProgressCopying;
    progress.allowed = 2;
    EXPECT_FALSE(Make<FolderCopyAction>(RightSide, 0, false, false)->Execute());
    // Undo is off here too, but the place was empty before, so the partly copied folder is taken
    // away.
    EXPECT_EQ(Listing("r"), "");
    Check(0, {RowKind::LeftOnly, 0, 0, 0}, "cancelled");
}

TEST_F(FolderActions, DeleteWithUndoKeepsABackup)
{
    tree.File("l/f", "x", T);
    tree.File("r/f", "x", T);
    Compare();
    UndoStack stack;
    ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(RightSide, 0)));
    Check(0, {RowKind::LeftOnly, 0, RowFlag::Removed, 1}, "right deleted");
    EXPECT_FALSE(tree.Exists("r/f"));
    ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(LeftSide, 0)));
    // The row stays in the list with the kind Removed once both sides are gone. Each of the two
    // actions holds a backup of its own.
    Check(0, {RowKind::Removed, RowFlag::Removed, RowFlag::Removed, 2}, "both deleted");
    EXPECT_EQ(stack.NextUndo()->DescriptionId(), StrDescDeleteLine);

    ASSERT_TRUE(stack.Undo());
    ASSERT_TRUE(stack.Undo());
    Check(0, {RowKind::Same, 0, 0, 0}, "both restored");
    EXPECT_EQ(tree.Read("l/f"), "x");
    EXPECT_EQ(tree.Read("r/f"), "x");
}

// A deletion stopped half-way through a folder: with undo on, what it took
// comes back from the backup; without, the rest stays, as the user asked.
TEST_F(FolderActions, StoppedDeletionKeepsWhatItDidNotRemove)
{
    // The first pass ends with all three files restored and the second starts by writing them
    // again, so both begin alike. The stack is local to the pass.
    for (const bool undoOn : {true, false}) {
        SCOPED_TRACE(undoOn ? "undo on" : "undo off");
        tree.File("l/d/a", "x", T);
        tree.File("l/d/b", "x", T);
        tree.File("l/d/c", "x", T);
        Compare();
        progress.stopTitle = StrProgressDeleting;
        progress.allowed = 1; // one entry goes, the second stops it
        UndoStack stack;
        EXPECT_FALSE(stack.Push(Make<FolderDeleteAction>(LeftSide, 0, false, undoOn)));
        Check(0, {RowKind::LeftOnly, 0, 0, 0}, "stopped");
        // The three names with their spaces make 6 characters. Without undo 2 are left, one name:
        // the entry whose step is refused is already gone when the refusal comes. The length is
        // compared because the order of removal is not fixed.
        EXPECT_EQ(Listing("l/d").size(), undoOn ? 6u : 2u) << Listing("l/d");
        progress.stopTitle = -1;
    }
}

TEST_F(FolderActions, ActOnEntriesBeyondPathMax)
{
    // The compared folders lie 24 levels of long names down; the left one
    // holds one more level with a file: a left-only folder.
    const std::string name(200, 'n');
    // Each level adds 201 characters with its slash, so 24 levels make 4824, more than the 4096 of
    // PATH_MAX on Linux, while each single name stays within the limit for names. Such a path
    // cannot be given to a system call as a whole.
    const std::string left = lmxtest::MakeDeepFolders(tree.Path("l"), name, 24);
    const std::string right = lmxtest::MakeDeepFolders(tree.Path("r"), name, 24);
    lmxtest::MakeDeepFolders(tree.Path("l"), name, 25, "a.txt", "left");
    ASSERT_GT(left.size(), std::size_t(PATH_MAX));
    Compare(left, right);
    ASSERT_EQ(job->ItemCount(), 1);
    const auto rightFile = [&] { return lmxtest::ReadDeepFile(tree.Path("r"), name, 25, "a.txt"); };
    UndoStack stack;
    ASSERT_TRUE(stack.Push(Make<FolderCopyAction>(RightSide, 0)));
    EXPECT_EQ(rightFile(), "left");
    ASSERT_TRUE(stack.Undo());
    // An empty optional means that the file could not be found, as opposed to a file that is there
    // with no text.
    EXPECT_EQ(rightFile(), std::nullopt);

    ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(LeftSide, 0)));
    EXPECT_EQ(lmxtest::ReadDeepFile(tree.Path("l"), name, 25, "a.txt"), std::nullopt);
    ASSERT_TRUE(stack.Undo());
    EXPECT_EQ(lmxtest::ReadDeepFile(tree.Path("l"), name, 25, "a.txt"), "left");
    EXPECT_EQ(Backups(), 0);
}

TEST_F(FolderActions, DeleteWithoutUndoMakesNoBackup)
{
    tree.File("l/f", "x", T);
    tree.File("l/g", "x", T);
    Compare();
    // With wholeBlock set, one action started at row 0 takes both neighbouring rows, and its
    // description is the one for a block.
    auto action = Make<FolderDeleteAction>(LeftSide, 0, true, false);
    ASSERT_TRUE(action->Execute());
    EXPECT_EQ(Listing("l"), "");
    Check(0, {RowKind::Removed, RowFlag::Removed, 0, 0}, "deleted");
    Check(1, {RowKind::Removed, RowFlag::Removed, 0, 0}, "deleted");
    EXPECT_EQ(action->DescriptionId(), StrDescDeleteBlock);
}

TEST_F(FolderActions, UndoFailsUntouchedWhenTheBackupIsGone)
{
    tree.File("l/f", "x", T);
    tree.File("r/f", "y", T + 1);
    Compare();
    UndoStack stack;
    ASSERT_TRUE(stack.Push(Make<FolderCopyAction>(RightSide, 0)));
    // The stack owns the action, so this reference is good only while the action stays there. The
    // cast is needed to reach the backup folder, which is then deleted behind the action's back.
    const auto &action = static_cast<const FolderAction &>(*stack.NextUndo());
    ASSERT_TRUE(RemoveTree(action.BackupFolder()));
    EXPECT_FALSE(stack.Undo());
    // The failed undo leaves the action on the done side of the stack, in step with the disk,
    // where the copied text is still in place.
    EXPECT_EQ(stack.UndoneCount(), 0);
    EXPECT_EQ(tree.Read("r/f"), "x");
    EXPECT_EQ(Listing("r"), "f ");
    Check(0, {RowKind::Same, 0, RowFlag::OtherLine, 0}, "still copied");
}

TEST_F(FolderActions, BackupsLiveOnlyWhileTheirActionsAreOnTheStack)
{
    // One file more than the stack can hold. Counting from 100 gives each number three digits, so
    // the order by name equals the order by number and row i is file 100 + i.
    for (int i = 0; i < UndoStack::UndoLimit + 1; ++i)
        tree.File("l/f" + std::to_string(100 + i), "x", T);
    Compare();
    {
        UndoStack stack;
        for (int i = 0; i < UndoStack::UndoLimit; ++i)
            ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(LeftSide, i)));
        EXPECT_EQ(Backups(), UndoStack::UndoLimit);
        ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(LeftSide, UndoStack::UndoLimit)));
        EXPECT_EQ(Backups(), UndoStack::UndoLimit) << "the 51st drops the oldest backup";
        // These undo the deletions of the last two rows, whose files return. With a limit of 50
        // that leaves 48 backups, and the next push makes 49.
        ASSERT_TRUE(stack.Undo());
        ASSERT_TRUE(stack.Undo());
        EXPECT_EQ(Backups(), UndoStack::UndoLimit - 2);
        ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(LeftSide, UndoStack::UndoLimit)));
        EXPECT_FALSE(stack.CanRedo()) << "a new action drops the undone ones";
        EXPECT_EQ(Backups(), UndoStack::UndoLimit - 1);
        stack.Clear();
        EXPECT_EQ(Backups(), 0);
        // This row's deletion was undone above and not repeated, so its file is there to be
        // deleted. Clear drops backups without restoring any files.
        ASSERT_TRUE(stack.Push(Make<FolderDeleteAction>(LeftSide, UndoStack::UndoLimit - 1)));
        EXPECT_EQ(Backups(), 1);
    }
    EXPECT_EQ(Backups(), 0) << "a destroyed stack leaves no backup";
}

TEST_F(FolderActions, SwappedSidesActOnTheSameEntries)
{
    tree.File("l/f", "x", T);
    Compare();
    UndoStack stack;
    ASSERT_TRUE(stack.Push(Make<FolderCopyAction>(RightSide, 0)));
    // The job and the stack must be swapped together. The action keeps pointing at the same folder
    // on disk, but that folder is now the left side, so its description changes and the undo still
    // removes r/f.
    job->SwapSides();
    stack.SwapSides();
    EXPECT_EQ(stack.NextUndo()->DescriptionId(), StrDescCopyLineLeft);
    ASSERT_TRUE(stack.Undo());
    EXPECT_EQ(Row(0).kind, RowKind::RightOnly);
    EXPECT_FALSE(tree.Exists("r/f"));
    EXPECT_TRUE(tree.Exists("l/f"));
}

TEST_F(FolderActions, SideWithoutAnEntryIsNeverActedOn)
{
    // A side without an entry has no name: joined to its folder that would
    // be the compared folder itself.
    tree.File("l/keep", "x", T);
    tree.File("r/only", "y", T);
    Compare();
    ASSERT_EQ(Row(0).kind, RowKind::LeftOnly);
    ASSERT_EQ(Row(1).kind, RowKind::RightOnly);
    // Both kinds of action are tried on both rows. A deletion lacks the entry to delete and a copy
    // lacks its source, so each must be refused before it touches the disk, with or without undo.
    for (const bool undoOn : {true, false}) {
        SCOPED_TRACE(undoOn ? "undo on" : "undo off");
        EXPECT_FALSE(Make<FolderDeleteAction>(LeftSide, 1, false, undoOn)->Execute());
        EXPECT_FALSE(Make<FolderDeleteAction>(RightSide, 0, false, undoOn)->Execute());
        EXPECT_FALSE(Make<FolderCopyAction>(RightSide, 1, false, undoOn)->Execute());
        EXPECT_FALSE(Make<FolderCopyAction>(LeftSide, 0, false, undoOn)->Execute());
        EXPECT_EQ(Listing("l"), "keep ");
        EXPECT_EQ(Listing("r"), "only ");
        Check(0, {RowKind::LeftOnly, 0, 0, 0}, "refused");
        Check(1, {RowKind::RightOnly, 0, 0, 0}, "refused");
    }
}

TEST(CopyTree, CopiesLinksAsLinksAndKeepsTimes)
{
    FolderTree tree;
    tree.File("outside/secret", "s", T);
    tree.File("src/a", "a", T);
    tree.Link("src/out", "../outside");
    // A copy that followed this link would enter "src" again and again, and one that followed
    // "out" would bring in the secret file.
    tree.Link("src/self", ".");
    tree.Link("src/dangling", "nowhere");
    tree.SetTime("src", T + 7);
    ASSERT_TRUE(CopyTree(tree.Path("src"), tree.Path("dst"), nullptr));
    EntryList entries;
    ASSERT_TRUE(ScanFolder(tree.Path("dst"), entries));
    // The four are "a" and the three links.
    EXPECT_EQ(entries.size(), 4u);
    for (const char *link : {"out", "self", "dangling"}) {
        struct stat status;
        // Here lstat is needed, since stat would describe the target and fail for the dangling
        // link.
        ASSERT_EQ(lstat(tree.Path(std::string("dst/") + link).c_str(), &status), 0) << link;
        EXPECT_TRUE(S_ISLNK(status.st_mode)) << link;
    }
    struct stat status;
    ASSERT_EQ(stat(tree.Path("dst").c_str(), &status), 0);
    // Filling a folder changes its time, so this holds only if the copy sets the time after the
    // contents are in place.
    EXPECT_EQ(status.st_mtim.tv_sec, T + 7);
    ASSERT_EQ(stat(tree.Path("dst/a").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, T);

    // Replacing: files over files, folders merged, a file never over a folder.
    tree.File("src2/a", "new", T);
    ASSERT_TRUE(CopyTree(tree.Path("src2"), tree.Path("dst"), nullptr));
    EXPECT_EQ(tree.Read("dst/a"), "new");
    tree.Folder("dst/b");
    tree.File("src2/b", "file");
    EXPECT_FALSE(CopyTree(tree.Path("src2/b"), tree.Path("dst/b"), nullptr));
    EXPECT_TRUE(tree.Exists("dst/b"));
}

TEST(CopyTree, CopyIntoItsOwnSourceEnds)
{
    FolderTree tree;
    tree.File("a/f", "x", T);
    // The destination lies inside the folder being read. A copy that took in its own output would
    // find "copy" in "a" and go on one level deeper each time.
    ASSERT_TRUE(CopyTree(tree.Path("a"), tree.Path("a/copy"), nullptr));
    EXPECT_EQ(tree.Read("a/copy/f"), "x");
    EXPECT_FALSE(tree.Exists("a/copy/copy"));
}

} // namespace
} // namespace lmx
