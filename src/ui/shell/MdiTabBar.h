// The strip of window tabs above the main window's area: one tab per
// comparison window, with its title and the icon of its kind.  A click
// activates the window, a right click opens its system menu, a double click
// maximizes or restores it.  The strip shows only with at least one tab and
// while it is not hidden (ViewTabs off, print preview).
//
// The main frame rebuilds it after every caption update; a rebuild keeps
// every tab that still has its window in place (text and icon refreshed),
// removes the tabs of closed windows and appends new windows at the end, in
// the order they were made.
#pragma once

#include <QPointer>
#include <QTabBar>

#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace lmx {

class MdiTabBar : public QTabBar
{
    Q_OBJECT
public:
    MdiTabBar(QMdiArea &area, QWidget *parent = nullptr);

    void SetHidden(bool hidden);
    bool IsHidden() const { return hidden_; }
    bool IsEmpty() const { return count() == 0; }

    void Rebuild();

    // The window of tab `index`; null when there is none.
    QMdiSubWindow *WindowAt(int index) const;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void ShowWhenDue();
    // Tab `index` takes the window's title and icon, and is selected when
    // the window is the top one.
    void Show(int index, QMdiSubWindow *window, QMdiSubWindow *top);
    void Activate(int index);

    QMdiArea &area_;
    std::vector<QPointer<QMdiSubWindow>> windows_; // per tab
    bool hidden_ = false;
    bool rebuilding_ = false;
};

} // namespace lmx
