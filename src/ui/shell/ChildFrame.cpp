#include "src/ui/shell/ChildFrame.h"

#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/options/OptionsDialog.h"
#include "src/ui/shell/Captions.h"
#include "src/ui/shell/ColourEvents.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/MenuIcons.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace lmx {

ChildFrame::ChildFrame(Kind kind, QWidget *parent)
    : QWidget(parent)
    , kind_(kind)
    , session_(this)
{
    setMinimumSize(MinimumWidth, MinimumHeight);
    // The views paint with the colours of the moment, so a repaint of the
    // frame (which repaints the views inside it) shows new ones.
    connect(&ColourEvents::Instance(), &ColourEvents::ColoursChanged, this,
            qOverload<>(&QWidget::update));
}

ChildFrame::~ChildFrame() = default;

int ChildFrame::MenuId() const
{
    return kind_ == Kind::File ? 101 : 103;
}

QIcon ChildFrame::KindIcon() const
{
    return WindowIcon(MenuId());
}

QMdiSubWindow *ChildFrame::SubWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

bool ChildFrame::CanDiscard()
{
    return true;
}

void ChildFrame::OpenPaths(const rare::String &left, const rare::String &right)
{
    paths_[0] = left;
    paths_[2] = right;
    UpdateTitleFromPaths();
}

void ChildFrame::LayoutPane() {}

void ChildFrame::RelayoutViews()
{
    QMdiSubWindow *own = SubWindow();
    QMdiArea *area = own ? own->mdiArea() : nullptr;
    if (!area || LiveSettings().MaximizeChildren()) {
        LayoutPane();
        return;
    }
    for (QMdiSubWindow *window : area->subWindowList()) {
        if (auto *frame = qobject_cast<ChildFrame *>(window->widget()))
            frame->LayoutPane();
    }
}

void ChildFrame::SetTitle(const QString &title)
{
    if (title == title_)
        return;
    title_ = title;
    const QString shown = WindowTitleText(title);
    setWindowTitle(shown);
    if (QMdiSubWindow *window = SubWindow())
        window->setWindowTitle(shown);
    emit TitleChanged();
}

void ChildFrame::UpdateTitleFromPaths()
{
    auto name = [this](const rare::String &path) {
        return path.IsEmpty() ? HintText()
                              : ToQString(rare::DisplayText(rare::LastComponent(path)));
    };
    SetTitle(ToQString(rare::LoadResStringFormatted(StrTwoSidesTitle, FromQString(name(paths_[0])),
                                                    FromQString(name(paths_[2])))));
}

void ChildFrame::Activated()
{
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    LayoutPane();
    UpdateTitleFromPaths();
}

void ChildFrame::closeEvent(QCloseEvent *event)
{
    if (!CanDiscard()) {
        event->ignore();
        return;
    }
    event->accept();
}

bool ChildFrame::Update(int id, CommandState &state)
{
    switch (id) {
    case ID_WINDOW_CLOSE:
    case ID_OPTIONS:
        state.enabled = true;
        return true;
    default:
        return false;
    }
}

void ChildFrame::Handle(int id)
{
    switch (id) {
    case ID_WINDOW_CLOSE:
        if (QMdiSubWindow *window = SubWindow())
            window->close();
        break;
    case ID_OPTIONS:
        RunOptionsDialog(*this);
        break;
    default:
        break;
    }
}

void ChildFrame::ComparisonDone(StartToken token, std::unique_ptr<ComparisonJob> job,
                                ResultCode code)
{
    session_.Complete(token, std::move(job), code, LiveSettings().ScrollToFirst());
}

void ChildFrame::StateChanged()
{
    emit SessionChanged();
}

} // namespace lmx
