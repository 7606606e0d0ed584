// The main window: menus, toolbar, status bar, the tab strip and the area
// that holds the comparison windows.  It opens comparisons for the
// application, the command line and dropped items, keeps the view toggles
// in step with their settings, saves and restores its placement, and
// decides whether the application may close.
//
// The menu bar shows menu 100 with no comparison window, 101 while a file
// comparison is active and 103 for a folder comparison.  Caption, tabs,
// menu bar and the difference-count pane follow the active window after
// every update pass of the commands.
#pragma once

#include "rare/String.h"
#include "src/ui/shell/CommandTarget.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QUrl>

#include <map>
#include <vector>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QToolBar;
class QVBoxLayout;

namespace lmx {

class ChildFrame;
class Commands;
class CompletionRelay;
class MdiTabBar;
class MenuIcons;
class PrintPreview;
struct CommandResources;
struct MenuItem;
struct OpenRequest;

class MainFrame : public QMainWindow, public CommandTarget
{
    Q_OBJECT
public:
    // The menu resources of the three states of the menu bar.
    static constexpr int FrameMenu = 100;
    static constexpr int FileMenu = 101;
    static constexpr int FolderMenu = 103;
    // The context menus of the text panes and of the folder list.
    static constexpr int TextContextMenu = 102;
    static constexpr int FolderContextMenu = 105;

    MainFrame(Commands &commands, const MenuIcons &icons);
    ~MainFrame() override;

    // Builds menus, toolbar, shortcuts, status bar and tab strip from the
    // resources, restores the placement and picks the default font.  False,
    // after a warning report, when a resource it needs is missing.
    bool Create(const CommandResources &resources);

    // The relay every comparison window's jobs come back through (borrowed;
    // it outlives the windows).
    void SetCompletionRelay(CompletionRelay *relay) { relay_ = relay; }

    // New windows, active and in front; the open ones have their paths.
    ChildFrame *NewFileComparison();
    ChildFrame *NewFolderComparison();
    ChildFrame *OpenFileComparison(const rare::String &left, const rare::String &right);
    ChildFrame *OpenFolderComparison(const rare::String &left, const rare::String &right);
    // Opens what the request asks for; null for nothing.
    ChildFrame *Open(const OpenRequest &request);
    // Puts `frame` into a new sub-window of the area (which then owns it),
    // maximized when MaximizeChildren, active and in front.
    ChildFrame *AddChild(ChildFrame *frame);
    // The drop rule on dropped items.
    void OpenDropped(const QList<QUrl> &urls);

    // The active comparison window, null when there is none.
    ChildFrame *ActiveChild() const;
    // Every comparison window, the top of the stacking order first.
    std::vector<ChildFrame *> Children() const;

    // The targets of a command: the focused widgets inside the active
    // window up to it, the window, then the main frame.
    std::vector<CommandTarget *> CommandChain();

    // Asks for the close on the next turn of the event loop (a signal, a
    // finished comparison).
    void PostClose();

    // Shows `preview` (the frame takes it) in place of the windows' area
    // until EndPreview: the tab strip, the toolbar and the menu bar hide,
    // the status pane keeps what it shows, PrintPreviewActive is on, and
    // the commands go to the preview alone (quitting aside).  A preview
    // already shown ends first.
    void BeginPreview(PrintPreview *preview);
    // Ends the preview, if any, and shows everything as it was.
    void EndPreview();
    // The preview shown, null when there is none.
    PrintPreview *Preview() const;

    QMdiArea *Area() const { return area_; }
    MdiTabBar *TabBar() const { return tabBar_; }
    QToolBar *ToolBar() const { return toolBar_; }
    QLabel *DifferencePane() const { return differencePane_; }
    // The menu resource the menu bar shows.
    int ShownMenu() const { return shownMenu_; }
    // The first popup of a menu resource (a context menu's), with the
    // commands' actions; null for a resource it did not build.
    QMenu *ContextMenu(int id) const;

    // No context menu of the bars: it would hide them behind the settings'
    // back.
    QMenu *createPopupMenu() override;

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool BuildMenus(const CommandResources &resources);
    QMenu *BuildPopup(const MenuItem &popup);
    bool BuildToolBar(const CommandResources &resources);
    void BuildStatusBar();
    void ApplyShortcuts(const CommandResources &resources);
    void RestorePlacement();
    void SavePlacement();
    void ChooseDefaultFont();

    void ChildActivated(QMdiSubWindow *window);
    void Tile(int id);
    // After every update pass: menu bar, caption, tabs, status pane.
    void Refresh();
    void ShowMenu(int id);
    void UpdateDifferencePane(ChildFrame *active);

    Commands &commands_;
    const MenuIcons &icons_;
    CompletionRelay *relay_ = nullptr;
    QMdiArea *area_;
    MdiTabBar *tabBar_;
    QToolBar *toolBar_ = nullptr;
    QLabel *differencePane_ = nullptr;
    std::map<int, QList<QMenu *>> menus_; // the popups of each menu resource
    QVBoxLayout *centreLayout_;
    QPointer<PrintPreview> preview_;
    QPointer<QMdiSubWindow> activeBeforePreview_; // the hidden area forgets it
    bool tabBarShownBeforePreview_ = false;
    int shownMenu_ = 0;
};

} // namespace lmx
