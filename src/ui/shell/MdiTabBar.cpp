/*
 * Mirrors the area's sub-windows as tabs, with windows_[i] always belonging to tab i, so each
 * insertion or removal touches both together. State flows in through Rebuild, which reads the area
 * and selects the tab of its current window. A user's selection flows back through currentChanged
 * to Activate. The rebuilding_ flag separates the two directions, so that a rebuild never
 * activates a window.
 */
#include "src/ui/shell/MdiTabBar.h"

#include "src/ui/shell/Captions.h"
#include "src/ui/shell/ChildFrame.h"

#include <QContextMenuEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace lmx {

namespace {

// The title a tab shows: the frame's raw title (the sub-window's caption
// has its "[*]" doubled for Qt).
QString TitleOf(QMdiSubWindow *window)
{
    // The widget may be something other than a ChildFrame, or null; the cast then gives null and
    // the caption serves.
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
    // With no tabs yet, this hides the strip explicitly, so showing the parent does not reveal it.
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
    // New windows are appended in the order they were made, as if each had
    // been rebuilt for alone: several may appear between two rebuilds.
    QList<QMdiSubWindow *> fresh = area_.subWindowList(QMdiArea::CreationOrder);
    // The current sub-window stays set while the application is inactive, when the active one may
    // be null.
    QMdiSubWindow *top = area_.currentSubWindow();
    // Running backwards keeps the indices still to be visited valid after a removal. What is left
    // in fresh afterwards are the windows without a tab.
    for (int i = count() - 1; i >= 0; --i) {
        QMdiSubWindow *window = windows_[i].data();
        if (window && fresh.contains(window)) {
            Show(i, window, top);
            fresh.removeOne(window);
        } else {
            removeTab(i);
            windows_.erase(windows_.begin() + i);
        }
    }
    for (QMdiSubWindow *window : fresh) {
        windows_.emplace_back(window);
        Show(addTab(QString()), window, top);
    }
    rebuilding_ = false;
    ShowWhenDue();
}

void MdiTabBar::Show(int index, QMdiSubWindow *window, QMdiSubWindow *top)
{
    const QString text = TabText(TitleOf(window));
    if (tabText(index) != text)
        setTabText(index, text);
    const QIcon icon = window->windowIcon();
    // Equal cache keys mean the same icon, so an unchanged tab is not laid out again.
    if (tabIcon(index).cacheKey() != icon.cacheKey())
        setTabIcon(index, icon);
    if (window == top)
        setCurrentIndex(index);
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
    // Selecting a tab that is already current emits no signal, so the window is activated
    // explicitly before its menu opens.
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
