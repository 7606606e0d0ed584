/*
 * Undone and live actions share one deque, split by undoneCount_, so undo and redo only move that
 * index, and only after the action has reported success.
 */
#include "src/engine/edit/UndoStack.h"

namespace lmx {

bool UndoStack::Push(std::unique_ptr<Action> action)
{
    if (!action || !action->Execute())
        return false;
    actions_.erase(actions_.begin(), actions_.begin() + undoneCount_);
    undoneCount_ = 0;
    // Measured after the redo history is gone: with 50 actions of which 3 are undone, 47 remain
    // and the oldest is kept; with none undone, the oldest makes room.
    if (Size() >= UndoLimit)
        actions_.pop_back();
    actions_.push_front(std::move(action));
    return true;
}

bool UndoStack::Undo()
{
    if (!CanUndo() || !actions_[undoneCount_]->Undo())
        return false;
    ++undoneCount_;
    return true;
}

bool UndoStack::Redo()
{
    if (!CanRedo() || !actions_[undoneCount_ - 1]->Execute())
        return false;
    --undoneCount_;
    return true;
}

const Action *UndoStack::NextUndo() const
{
    return CanUndo() ? actions_[undoneCount_].get() : nullptr;
}

const Action *UndoStack::NextRedo() const
{
    return CanRedo() ? actions_[undoneCount_ - 1].get() : nullptr;
}

void UndoStack::SwapSides()
{
    for (const std::unique_ptr<Action> &action : actions_)
        action->SwapSides();
}

void UndoStack::MarkSaved(int side)
{
    for (const std::unique_ptr<Action> &action : actions_)
        action->MarkSaved(side);
}

void UndoStack::Clear()
{
    actions_.clear();
    undoneCount_ = 0;
}

} // namespace lmx
