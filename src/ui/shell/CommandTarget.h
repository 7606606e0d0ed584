// The command layer's contract with the windows.
//
// A command (one CommandId) is offered along a chain of targets: the focused
// pane and the widgets between it and its comparison window, the comparison
// window (ChildFrame), the main window (MainFrame), the application.  The
// first target whose Update answers true owns the command: its state
// (enabled, check mark, caption) is the action's, and Handle runs it.  A
// command that no target owns is disabled.
#pragma once

#include <QString>

#include <optional>

namespace lmx {

struct CommandState
{
    bool enabled = false;
    std::optional<bool> checked; // a check mark (checked or not) when set
    std::optional<QString> text; // replaces the caption of the string table
};

class CommandTarget
{
public:
    virtual ~CommandTarget() = default;
    // Answers whether this target owns `id`; when it does, fills `state` by
    // the command's enabling rule.  Called for every action on every update
    // pass, so it must be cheap and change nothing.
    virtual bool Update(int id, CommandState &state) = 0;
    // Runs `id`.  Called only right after Update answered the command owned
    // and enabled, in the same turn of the event loop: the rule is checked
    // again before every run, since a nested loop (a menu, a dialog) may
    // have changed the state since the last update pass.
    virtual void Handle(int id) = 0;
};

} // namespace lmx
