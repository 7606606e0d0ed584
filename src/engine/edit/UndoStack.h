// The undo history of one comparison window: at most UndoLimit actions,
// newest first.  The newest `undoneCount` of them are undone and can be
// redone; pushing a new action discards them.
#pragma once

#include "src/engine/edit/Action.h"

#include <deque>
#include <memory>

namespace lmx {

class UndoStack
{
public:
    static constexpr int UndoLimit = 50;

    UndoStack() = default;
    UndoStack(const UndoStack &) = delete;
    UndoStack &operator=(const UndoStack &) = delete;

    // Executes the action.  On failure the action is destroyed, the stack is
    // unchanged and the answer is false.  On success the redo history is
    // destroyed, the oldest action is dropped when the stack is full, and the
    // action becomes the newest.
    bool Push(std::unique_ptr<Action> action);
    // Undoes the newest action that is not undone; false when there is none
    // or it failed (the stack is then unchanged).
    bool Undo();
    // Executes again the oldest of the undone actions; false when there is
    // none or it failed.
    bool Redo();

    bool CanUndo() const { return undoneCount_ < Size(); }
    bool CanRedo() const { return undoneCount_ > 0; }
    // The action Undo, respectively Redo, would work on, or null.
    const Action *NextUndo() const;
    const Action *NextRedo() const;

    void SwapSides();
    void MarkSaved(int side);
    // Destroys every action.  The window clears its stack before the model
    // the actions refer to is replaced.
    void Clear();

    int Size() const { return static_cast<int>(actions_.size()); }
    int UndoneCount() const { return undoneCount_; }

private:
    std::deque<std::unique_ptr<Action>> actions_; // [0] is the newest
    int undoneCount_ = 0;
};

} // namespace lmx
