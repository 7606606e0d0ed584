#include "src/ui/shell/MdiTabBar.h"

#include "src/ui/shell/Captions.h"
#include "src/ui/shell/ChildFrame.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

#include <algorithm>

namespace lmx {

namespace {

// The title a tab shows: the frame's raw title (the sub-window's caption
// has its "[*]" doubled for Qt).
QString TitleOf(QMdiSubWindow *window)
{
    if (auto *frame = qobject_cast<ChildFrame *>(window->widget()))
        return frame->Title();
    return window->windowTitle();
}

} // namespace

MdiTabBar::MdiTabBar(QMdiArea &area, QWidget *parent)
    : QTabBar(parent)
    , area_(area)
{
    setFocusPolicy(Qt::NoFocus);
    setDrawBase(true);
    setExpanding(false);
    setElideMode(Qt::ElideNone);
    setUsesScrollButtons(true);
    setIconSize(QSize(16, 16));
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!rebuilding_)
            Activate(index);
    });
    ShowWhenDue();
}

void MdiTabBar::SetHidden(bool hidden)
{
    hidden_ = hidden;
    ShowWhenDue();
}

void MdiTabBar::ShowWhenDue()
{
    setVisible(!hidden_ && count() > 0);
}

QMdiSubWindow *MdiTabBar::WindowAt(int index) const
{
    return index >= 0 && index < static_cast<int>(windows_.size()) ? windows_[index].data()
                                                                   : nullptr;
}

void MdiTabBar::Rebuild()
{
    rebuilding_ = true;
    QList<QMdiSubWindow *> children = area_.subWindowList(QMdiArea::StackingOrder);
    std::reverse(children.begin(), children.end()); // the top first
    QMdiSubWindow *top = area_.activeSubWindow();
    if (!top && !children.isEmpty())
        top = children.front();
    for (int i = count() - 1; i >= 0; --i) {
        QMdiSubWindow *window = windows_[i].data();
        if (window && children.contains(window)) {
            setTabText(i, TabText(TitleOf(window)));
            setTabIcon(i, window->windowIcon());
            if (window == top)
                setCurrentIndex(i);
            children.removeOne(window);
        } else {
            removeTab(i);
            windows_.erase(windows_.begin() + i);
        }
    }
    for (QMdiSubWindow *window : children) {
        const int index = addTab(window->windowIcon(), TabText(TitleOf(window)));
        windows_.emplace_back(window);
        if (window == top)
            setCurrentIndex(index);
    }
    rebuilding_ = false;
    ShowWhenDue();
}

void MdiTabBar::Activate(int index)
{
    if (QMdiSubWindow *window = WindowAt(index))
        area_.setActiveSubWindow(window);
}

void MdiTabBar::contextMenuEvent(QContextMenuEvent *event)
{
    const int index = tabAt(event->pos());
    QMdiSubWindow *window = WindowAt(index);
    if (!window)
        return;
    setCurrentIndex(index);
    Activate(index);
    if (QMenu *menu = window->systemMenu())
        menu->exec(event->globalPos());
}

void MdiTabBar::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTabBar::mouseDoubleClickEvent(event);
    QMdiSubWindow *window = WindowAt(currentIndex());
    if (!window)
        return;
    if (window->isMaximized())
        window->showNormal();
    else
        window->showMaximized();
}

} // namespace lmx
