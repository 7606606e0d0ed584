// Every change the user makes in a comparison window is an Action: it can be
// executed (and executed again for redo) and undone.  The window's UndoStack
// owns its actions; an action owns whatever it has taken out of the model
// (rows, backups) and frees it when it is destroyed.
#pragma once

namespace lmx {

class Action
{
public:
    Action() = default;
    Action(const Action &) = delete;
    Action &operator=(const Action &) = delete;
    virtual ~Action() = default;

    // Resource string id naming the action in the Undo and Redo commands.
    virtual int DescriptionId() const = 0;
    // Reverts the action.  False means nothing changed.
    virtual bool Undo() = 0;
    // Does the action; also redoes it after an Undo.  False means nothing
    // changed.
    virtual bool Execute() = 0;
    // The window exchanged its left and right sides: adapt side numbers and
    // anything the action holds outside the model.
    virtual void SwapSides() = 0;
    // One side of a text comparison was saved: rows the action holds outside
    // the model take that side's version as their baseline.  Rows inside the
    // model are marked by the window.
    virtual void MarkSaved(int side) { (void)side; }
};

} // namespace lmx
