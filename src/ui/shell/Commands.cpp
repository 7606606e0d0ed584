/*
 * Keeps one action per command and brings it in line with what the chain of targets answers. A
 * trigger goes to Execute, which asks the chain afresh before it runs anything and then requests a
 * pass; the pass asks the same chain about every action and applies the answers. The chain is
 * fetched anew for each question, so a change of focus or window needs no registration here.
 */
#include "src/ui/shell/Commands.h"

#include "rare/Resources.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/CommandId.h"

namespace lmx {

CommandTexts CommandTextsOf(int id)
{
    const QStringList parts = ToQString(rare::LoadResString(id)).split(QLatin1Char('\n'));
    CommandTexts texts;
    texts.caption = parts.value(0);
    texts.prompt = parts.value(1);
    texts.toolTip = parts.value(2);
    return texts;
}

Commands::Commands(QObject *parent)
    : QObject(parent)
{
    for (const int id : AllCommandIds) {
        const CommandTexts texts = CommandTextsOf(id);
        auto *action = new QAction(texts.caption, this);
        action->setStatusTip(texts.prompt);
        action->setToolTip(texts.toolTip);
        action->setData(id);
        // Stays off until a pass finds an owner that enables it.
        action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, id] { Execute(id); });
        actions_[id] = action;
        captions_[id] = texts.caption;
    }
    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(0);
    connect(&updateTimer_, &QTimer::timeout, this, &Commands::UpdateNow);
}

void Commands::SetChain(Chain chain)
{
    chain_ = std::move(chain);
    RequestUpdate();
}

void Commands::SetShortcuts(int id, const QList<QKeySequence> &keys)
{
    if (QAction *action = Action(id))
        action->setShortcuts(keys);
}

QAction *Commands::Action(int id) const
{
    const auto found = actions_.find(id);
    return found != actions_.end() ? found->second : nullptr;
}

std::vector<QAction *> Commands::Actions() const
{
    std::vector<QAction *> all;
    for (const auto &[id, action] : actions_)
        all.push_back(action);
    return all;
}

CommandState Commands::StateOf(int id) const
{
    CommandState state;
    if (chain_) {
        for (CommandTarget *target : chain_()) {
            if (target->Update(id, state))
                return state;
        }
    }
    // No owner: the default state is disabled, with no check mark and no caption of its own.
    return CommandState();
}

bool Commands::Execute(int id)
{
    if (!chain_)
        return false;
    for (CommandTarget *target : chain_()) {
        CommandState state;
        if (!target->Update(id, state))
            continue;
        // A disabled owner ends the search; targets further along are not offered the command.
        if (!state.enabled)
            break;
        target->Handle(id);
        RequestUpdate();
        emit Executed(id);
        return true;
    }
    // Disabled after all (the last pass was stale): the action shows it now.
    RequestUpdate();
    return false;
}

void Commands::RequestUpdate()
{
    // A running timer is left alone, so repeated requests cannot push the pass back.
    if (!updateTimer_.isActive())
        updateTimer_.start();
}

void Commands::Apply(int id, QAction *action) const
{
    const CommandState state = StateOf(id);
    action->setEnabled(state.enabled);
    // Triggering a checkable action flips its mark by itself; this puts back the mark the target
    // answers.
    if (state.checked) {
        action->setCheckable(true);
        action->setChecked(*state.checked);
    } else if (action->isCheckable()) {
        action->setChecked(false);
        action->setCheckable(false);
    }
    // Without a replacement the table's caption returns, which undoes one set by an earlier pass.
    const QString &text = state.text ? *state.text : captions_.at(id);
    if (action->text() != text)
        action->setText(text);
}

void Commands::UpdateNow()
{
    // A direct call also settles a pending request, so no second pass follows.
    updateTimer_.stop();
    for (const auto &[id, action] : actions_)
        Apply(id, action);
    emit Updated();
}

} // namespace lmx
