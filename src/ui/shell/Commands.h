// The actions of every command and the update pass that keeps them in step
// with the windows.
//
// There is one QAction per command id, shared by the menus, the toolbar and
// the shortcuts; its caption, status-bar prompt and tool tip come from the
// string table.  Triggering an action runs the command through the chain of
// targets (CommandTarget.h).  The update pass asks the same chain for the
// state of every action; it runs before a menu opens, after every command,
// and after activation, focus and state changes, coalesced by a zero-time
// timer so that a burst of changes costs one pass.  User-interface thread
// only.
#pragma once

#include "src/ui/shell/CommandTarget.h"

#include <QAction>
#include <QKeySequence>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <vector>

namespace lmx {

class Commands : public QObject
{
    Q_OBJECT
public:
    // The targets to offer a command to, first owner first.
    using Chain = std::function<std::vector<CommandTarget *>()>;

    // Makes the actions (children of `parent`), texts from the string
    // table, which must be loaded.
    explicit Commands(QObject *parent = nullptr);

    void SetChain(Chain chain);
    // The keys of a command (the accelerator table's entries for it).
    void SetShortcuts(int id, const QList<QKeySequence> &keys);

    // The action of a command id, null for an id that is not a command.
    QAction *Action(int id) const;
    std::vector<QAction *> Actions() const;

    // Runs `id` through the chain when its owner answers it enabled; then
    // asks for an update pass.  Answers whether the command ran.
    bool Execute(int id);
    // The state of `id` as the chain answers it now.
    CommandState StateOf(int id) const;

    // Asks for an update pass on the next turn of the event loop; any number
    // of requests before it runs make one pass.
    void RequestUpdate();
    // The pass itself: every action takes the state the chain answers.
    void UpdateNow();

signals:
    // A command ran (after its handler returned).
    void Executed(int id);
    // An update pass has ended; the windows refresh what is not an action
    // (caption, tabs, status pane) here.
    void Updated();

private:
    void Apply(int id, QAction *action) const;

    std::map<int, QAction *> actions_;
    std::map<int, QString> captions_; // the string table's caption per id
    Chain chain_;
    QTimer updateTimer_;
};

// The three parts of a command string "caption\nprompt\ntool tip"; missing
// parts are empty.
struct CommandTexts
{
    QString caption;
    QString prompt;
    QString toolTip;
};
CommandTexts CommandTextsOf(int id);

} // namespace lmx
