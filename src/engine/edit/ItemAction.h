// An action on a set of result rows of the window's job: the rows of one
// block, or one row.  Execute and Undo run the hooks of the concrete action
// over the recorded entries in a fixed order, so that a failing entry (a
// file operation of a folder action) leaves every row as it was:
//
//   Before... -> ...Entry for each entry; on a failure Revert...Entry for
//   the entries already done, in order, then ...Failed -> Commit...Entry for
//   each entry, with the entry's version stamp -> After... -> host update.
//
// Undo writes every entry's recorded state back after its CommitUndoEntry.
#pragma once

#include "src/engine/edit/Action.h"
#include "src/engine/edit/MergeEdit.h"
#include "src/engine/job/ComparisonHost.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace lmx {

class ItemAction : public Action
{
public:
    // Constructs a concrete action and runs its Prepare hook: the one way to
    // make an ItemAction, so that Prepare always sees a whole object.  Every
    // concrete action keeps its constructors protected and names ItemAction
    // its friend.
    template<class T, class... Args>
    static std::unique_ptr<T> Create(Args &&...args)
    {
        static_assert(!std::is_constructible_v<T, Args...>,
                      "an ItemAction made outside Create would miss its Prepare hook");
        std::unique_ptr<T> action(new T(std::forward<Args>(args)...));
        static_cast<ItemAction &>(*action).Prepare(); // T may hide the hook
        return action;
    }

    // False when a hook failed (nothing changed then) or there is no entry.
    bool Execute() override;
    bool Undo() override;
    // Saved kinds RightOnly and LeftOnly exchange, and so do sides 0 and 2.
    void SwapSides() override;

    int Side() const { return side; }
    const std::vector<RowState> &Entries() const { return entries; }

protected:
    // Records the window's current side, takes a new version stamp for
    // `side`, captures the entries (the block of itemIndex with wholeBlock,
    // else that row alone) and counts the differences of the block of
    // itemIndex widened by one row on each side.  itemIndex must be a row of
    // job; otherwise the action has no entry and never executes.
    ItemAction(ComparisonHost &host, ComparisonJob &job, int side, int itemIndex, bool wholeBlock);

    // The hooks; each default does nothing and answers true.
    virtual void Prepare() {}
    virtual bool BeforeUndo() { return true; }
    virtual bool UndoEntry(ResultItem &, const RowState &) { return true; }
    virtual void CommitUndoEntry(ResultItem &, const RowState &) {}
    virtual void RevertUndoEntry(ResultItem &, const RowState &) {}
    virtual void AfterUndo() {}
    virtual void UndoFailed() {}
    virtual bool BeforeExecute() { return true; }
    virtual bool ExecuteEntry(ResultItem &, const RowState &) { return true; }
    virtual void CommitExecuteEntry(ResultItem &, const RowState &) {}
    virtual void RevertExecuteEntry(ResultItem &, const RowState &) {}
    virtual void AfterExecute() {}
    virtual void ExecuteFailed() {}

    ComparisonHost &host;
    ComparisonJob &job;
    int savedSide = 0; // the window's current side when the action was made
    int side = 0;      // the side acted on
    std::uint16_t newVersion = 0;
    std::uint16_t oldVersion = 0;
    int itemIndex = 0;
    bool wholeBlock = false;
    int rangeFirst = 0; // the block of itemIndex, widened by one row each way
    int rangeLast = -1;
    int differenceCount = 0; // difference blocks in the range, as last counted
    std::vector<RowState> entries;

private:
    // Recounts the range, stamps the window's side with `version`, restores
    // its current side, makes itemIndex current and shows it.
    void UpdateHost(std::uint16_t version);
    // Runs `step` over the entries in order; when one fails, runs `revert`
    // over those already done, in order, and answers false.
    using EntryStep = bool (ItemAction::*)(ResultItem &, const RowState &);
    using EntryRevert = void (ItemAction::*)(ResultItem &, const RowState &);
    bool RunEntries(EntryStep step, EntryRevert revert);
};

} // namespace lmx
