/*
 * Drives the undo history with probe actions and compares both the stack's visible state and what
 * was done to each action. Every probe writes its executions, undos and destruction into a shared
 * Journal under its id, so a test can still ask about an action the stack has already deleted.
 * CheckState compares size, undone count and the two neighbours of the current position in one
 * call. The tests cover walking back and forth, failing actions, the size limit and the calls that
 * reach the whole history.
 */
#include "src/engine/edit/UndoStack.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using lmx::Action;
using lmx::UndoStack;

// What happened to the probe actions, by description id.
struct Journal
{
    // Reading a missing id through operator[] yields 0 or false, so an id that was never touched
    // reads as not executed or not destroyed.
    std::map<int, int> executed, undone, swapped, saved;
    std::map<int, bool> destroyed;
};

// Stays owned by the stack after a push and refers to the journal without owning it. As the
// destructor writes there too, the journal must outlive the stack.
class ProbeAction : public Action
{
public:
    ProbeAction(Journal &journal, int id, bool fails = false)
        : journal_(journal)
        , id_(id)
        , fails_(fails)
    {}
    ~ProbeAction() override { journal_.destroyed[id_] = true; }

    int DescriptionId() const override { return id_; }
    // A failing probe stops before the increment, so the journal counts successes only. The new
    // count is at least 1 and therefore converts to true.
    bool Execute() override { return !fails_ && ++journal_.executed[id_]; }
    bool Undo() override { return !fails_ && ++journal_.undone[id_]; }
    void SwapSides() override { ++journal_.swapped[id_]; }
    void MarkSaved(int side) override { journal_.saved[id_] = side; }

private:
    Journal &journal_;
    int id_;

public:
    bool fails_; // tests switch it to make a later Undo or Redo fail
};

// The observable state of a stack.
struct Expected
{
    int size;
    int undone;
    int undoId; // description id of the next undo, 0 when none
    int redoId;
};

// An id of 0 in the expectation means there is nothing to undo or redo, which is why probes use
// ids from 1. For example {3, 1, 2, 3} means three actions held, one undone, 2 undone next and 3
// redone next.
void CheckState(const UndoStack &stack, const Expected &e, int step)
{
    SCOPED_TRACE(testing::Message() << "step " << step);
    EXPECT_EQ(stack.Size(), e.size);
    EXPECT_EQ(stack.UndoneCount(), e.undone);
    EXPECT_EQ(stack.CanUndo(), e.undoId != 0);
    EXPECT_EQ(stack.CanRedo(), e.redoId != 0);
    EXPECT_EQ(stack.NextUndo() ? stack.NextUndo()->DescriptionId() : 0, e.undoId);
    EXPECT_EQ(stack.NextRedo() ? stack.NextRedo()->DescriptionId() : 0, e.redoId);
}

TEST(UndoStack, UndoAndRedoWalkTheHistoryAndAPushCutsTheRedoPart)
{
    // Declared before the stack, hence destroyed after it: the probes still record their
    // destruction while the stack goes.
    Journal journal;
    UndoStack stack;
    CheckState(stack, {0, 0, 0, 0}, 0);
    EXPECT_FALSE(stack.Undo());
    EXPECT_FALSE(stack.Redo());

    ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, 1)));
    ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, 2)));
    ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, 3)));
    CheckState(stack, {3, 0, 3, 0}, 1);

    ASSERT_TRUE(stack.Undo());
    CheckState(stack, {3, 1, 2, 3}, 2);
    ASSERT_TRUE(stack.Undo());
    CheckState(stack, {3, 2, 1, 2}, 3);
    ASSERT_TRUE(stack.Redo());
    CheckState(stack, {3, 1, 2, 3}, 4);
    // Push executed it once and Redo a second time, which makes 2.
    EXPECT_EQ(journal.executed[2], 2) << "redo executes the action again";
    EXPECT_EQ(journal.undone[2], 1);

    // Action 3 is undone at this point, so the push replaces it: the size stays 3 with the actions
    // 1, 2 and 4.
    ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, 4)));
    CheckState(stack, {3, 0, 4, 0}, 5);
    EXPECT_TRUE(journal.destroyed[3]) << "the undone action cannot be redone any more";
    EXPECT_FALSE(journal.destroyed[2]);
}

TEST(UndoStack, FailuresChangeNothing)
{
    Journal journal;
    UndoStack stack;
    ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, 1)));
    ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, 2)));
    ASSERT_TRUE(stack.Undo());

    // The new action must be executed before the redo part is cut. In the other order a failure
    // would already have destroyed action 2.
    EXPECT_FALSE(stack.Push(std::make_unique<ProbeAction>(journal, 9, true)));
    EXPECT_TRUE(journal.destroyed[9]) << "a failed action is not kept";
    EXPECT_FALSE(journal.destroyed[2]) << "and the redo history survives it";
    CheckState(stack, {2, 1, 1, 2}, 1);
    EXPECT_FALSE(stack.Push(nullptr));

    // A redo and an undo that fail leave the undone count.
    auto *redo = const_cast<ProbeAction *>(static_cast<const ProbeAction *>(stack.NextRedo()));
    // The stack hands out const pointers only, so the test casts the const away to switch the
    // probe. This is well defined because the probes were created as non-const objects.
    redo->fails_ = true;
    EXPECT_FALSE(stack.Redo());
    auto *undo = const_cast<ProbeAction *>(static_cast<const ProbeAction *>(stack.NextUndo()));
    undo->fails_ = true;
    EXPECT_FALSE(stack.Undo());
    CheckState(stack, {2, 1, 1, 2}, 2);
}

TEST(UndoStack, TheFiftyFirstPushDropsTheOldest)
{
    Journal journal;
    UndoStack stack;
    for (int id = 1; id <= UndoStack::UndoLimit; ++id)
        ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, id)));
    CheckState(stack, {50, 0, 50, 0}, 1);
    EXPECT_FALSE(journal.destroyed[1]);

    // The actions are now 2 to 51. Undoing all fifty leaves 2 as the next redo, while 1 can no
    // longer be reached.
    ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, 51)));
    CheckState(stack, {50, 0, 51, 0}, 2);
    EXPECT_TRUE(journal.destroyed[1]);
    EXPECT_FALSE(journal.destroyed[2]);
    for (int i = 0; i < UndoStack::UndoLimit; ++i)
        ASSERT_TRUE(stack.Undo());
    CheckState(stack, {50, 50, 0, 2}, 3);
    EXPECT_EQ(journal.undone[1], 0) << "the dropped action is never undone";
}

TEST(UndoStack, SidesSavesAndClearReachEveryAction)
{
    Journal journal;
    UndoStack stack;
    for (int id = 1; id <= 3; ++id)
        ASSERT_TRUE(stack.Push(std::make_unique<ProbeAction>(journal, id)));
    ASSERT_TRUE(stack.Undo()); // undone actions are told as well

    stack.SwapSides();
    stack.MarkSaved(2);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_EQ(journal.swapped[id], 1) << id;
        // The count is asked first so that a probe that was never told gives -1 and not the 0 that
        // operator[] would create.
        EXPECT_EQ(journal.saved.count(id) ? journal.saved[id] : -1, 2) << id;
    }
    stack.Clear();
    CheckState(stack, {0, 0, 0, 0}, 1);
    for (int id = 1; id <= 3; ++id)
        EXPECT_TRUE(journal.destroyed[id]) << id;
}

} // namespace
