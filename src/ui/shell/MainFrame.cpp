/*
 * Builds the main window around an MDI area and keeps its surroundings in step with the active
 * comparison. Create makes the menus, shortcuts and bars once; comparison windows are added later
 * through AddChild. CommandChain lists who may answer a command, the frame last, and after an
 * update pass Refresh brings the caption, menu bar, tabs and difference count in line. Code that
 * opens, activates or previews a window therefore ends with RequestUpdate. The MaximizeChildren
 * setting is shared by opening, activating and arranging windows, and a set preview_ changes how
 * commands, drops and closing behave.
 */
#include "src/ui/shell/MainFrame.h"

#include "gui/FontFaces.h"
#include "rare/Registry.h"
#include "rare/Report.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/report/HtmlReport.h"
#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/folder/FolderFrame.h"
#include "src/ui/print/PrintPreview.h"
#include "src/ui/shell/Captions.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/CommandResources.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MdiTabBar.h"
#include "src/ui/shell/MenuIcons.h"
#include "src/ui/shell/OpenRequest.h"
#include "src/ui/shell/TileLayout.h"
#include "src/ui/shell/WindowPlacement.h"
#include "src/ui/text/FileFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace lmx {

namespace {

const rare::String PlacementName(u"MainFrame");

QString FrameTitle()
{
    return ToQString(rare::LoadResString(StrMainFrameTitle));
}

// Whether the window system lets a client place its windows (Wayland does
// not: there only the size and the maximized state apply).
bool CanPlaceWindows()
{
    return QGuiApplication::platformName() != QLatin1String("wayland");
}

} // namespace

// The tab bar is built from *area_, so area_ must stay declared before tabBar_ in the class:
// members are initialised in declaration order.
MainFrame::MainFrame(Commands &commands, const MenuIcons &icons)
    : commands_(commands)
    , icons_(icons)
    , area_(new QMdiArea)
    , tabBar_(new MdiTabBar(*area_))
{
    setWindowTitle(FrameTitle());
    setWindowIcon(WindowIcon(FrameMenu));
    area_->setViewMode(QMdiArea::SubWindowView);
    area_->setActivationOrder(QMdiArea::StackingOrder);
    auto *centre = new QWidget;
    centreLayout_ = new QVBoxLayout(centre);
    centreLayout_->setContentsMargins(0, 0, 0, 0);
    centreLayout_->setSpacing(0);
    centreLayout_->addWidget(tabBar_);
    centreLayout_->addWidget(area_, 1);
    setCentralWidget(centre);
    connect(area_, &QMdiArea::subWindowActivated, this, &MainFrame::ChildActivated);
    connect(&commands_, &Commands::Updated, this, &MainFrame::Refresh);
}

MainFrame::~MainFrame()
{
    // The widgets below go after this destructor has run; what they signal
    // on the way must not reach a frame that is half destroyed.
    commands_.disconnect(this);
    area_->disconnect(this);
    tabBar_->disconnect();
    if (preview_)
        preview_->disconnect(this);
    for (QMdiSubWindow *window : area_->subWindowList())
        window->disconnect(this);
}

// Must succeed before the frame is used: false means a menu or the tool bar is missing from the
// resources. The menus come first because ShowMenu at the end only puts already built popups on
// the bar, and the bars must exist before the settings can show or hide them.
bool MainFrame::Create(const CommandResources &resources)
{
    if (!BuildMenus(resources))
        return false;
    ApplyShortcuts(resources);
    RestorePlacement();
    if (!BuildToolBar(resources)) {
        LMX_WARNING("Failed to create toolbar");
        return false;
    }
    BuildStatusBar();
    toolBar_->setVisible(LiveSettings().ViewToolBar());
    statusBar()->setVisible(LiveSettings().ViewStatusBar());
    tabBar_->SetHidden(!LiveSettings().ViewTabs());
    ChooseDefaultFont();
    // An action's data holds its command id, which is what picks the icon.
    for (QAction *action : commands_.Actions())
        action->setIcon(icons_.IconFor(action->data().toInt()));
    setAcceptDrops(true);
    ShowMenu(FrameMenu);
    return true;
}

// Builds the popups of all five menus up front into menus_, keyed by menu id. ShowMenu and
// ContextMenu later pick from that map. The first missing menu stops the work and fails Create.
bool MainFrame::BuildMenus(const CommandResources &resources)
{
    for (const int id : {FrameMenu, FileMenu, TextContextMenu, FolderMenu, FolderContextMenu}) {
        const MenuResource *menu = resources.Menu(id);
        if (!menu) {
            LMX_WARNING("menu %d is missing from the resources", id);
            return false;
        }
        for (const MenuItem &popup : menu->popups)
            menus_[id].append(BuildPopup(popup));
    }
    return true;
}

// Calls itself for nested popups. The entries are the shared actions of Commands, so a command
// that stands in several menus has one action, and one enabled and checked state, in all of them.
QMenu *MainFrame::BuildPopup(const MenuItem &popup)
{
    auto *menu = new QMenu(ToQString(rare::LoadResString(popup.popupTitle)), this);
    // Brings the command states up to date just before the popup appears, without waiting for a
    // requested update.
    connect(menu, &QMenu::aboutToShow, &commands_, &Commands::UpdateNow);
    for (const MenuItem &item : popup.items) {
        if (item.IsSeparator())
            menu->addSeparator();
        else if (item.popupTitle != 0)
            menu->addMenu(BuildPopup(item));
        else
            menu->addAction(commands_.Action(item.command));
    }
    return menu;
}

void MainFrame::ApplyShortcuts(const CommandResources &resources)
{
    // Keys are gathered over all tables first, so a command listed in two tables gets a single
    // SetShortcuts call with both sequences.
    std::map<int, QList<QKeySequence>> keys;
    for (const AcceleratorTable &table : resources.accelerators) {
        for (const Accelerator &entry : table.entries)
            keys[entry.command].append(entry.keys);
    }
    for (const auto &[command, sequences] : keys)
        commands_.SetShortcuts(command, sequences);
    // On the frame, every action's keys work whichever menu the bar shows.
    for (QAction *action : commands_.Actions())
        addAction(action);
}

bool MainFrame::BuildToolBar(const CommandResources &resources)
{
    const ToolbarResource *resource = resources.Toolbar(FrameMenu);
    if (!resource)
        return false;
    toolBar_ = new QToolBar(this);
    toolBar_->setObjectName(QStringLiteral("toolbar"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    // Together with the hidden toggle action and createPopupMenu this leaves ID_VIEW_TOOLBAR as
    // the way to hide the bar, so the stored setting and the visible state agree.
    toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
    toolBar_->toggleViewAction()->setVisible(false);
    for (const int command : resource->buttons) {
        // Command 0 in the resource marks a separator.
        if (command == 0)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(commands_.Action(command));
    }
    addToolBar(Qt::TopToolBarArea, toolBar_);
    return true;
}

void MainFrame::BuildStatusBar()
{
    differencePane_ = new QLabel;
    differencePane_->setObjectName(QStringLiteral("differenceCount"));
    differencePane_->setTextFormat(Qt::PlainText);
    differencePane_->setMinimumWidth(80);
    differencePane_->setAlignment(Qt::AlignCenter);
    // Stays hidden until UpdateDifferencePane finds an active window whose session has a job.
    differencePane_->hide();
    statusBar()->addPermanentWidget(differencePane_);
}

void MainFrame::ChooseDefaultFont()
{
    // Only an empty setting is filled in, so a face chosen earlier is kept.
    if (LiveSettings().FontFace().IsEmpty())
        LiveSettings().SetFontFace(
            FirstInstalledFace(AppSettings::FixedPitchFonts(), InstalledFontFamilies()));
}

// QMainWindow asks here for the context menu of its bars; null means that none is shown.
QMenu *MainFrame::createPopupMenu()
{
    return nullptr;
}

// ---- Placement

void MainFrame::RestorePlacement()
{
    const QString text =
        ToQString(rare::Profile().ReadString(SettingsSection, PlacementName, rare::String()));
    QList<QRect> workAreas;
    for (const QScreen *screen : QGuiApplication::screens())
        workAreas.append(screen->availableGeometry());
    // The decision gets the available area of every current screen along with the saved text,
    // since the screens may differ from those at the time of saving.
    const PlacementRestore restore = DecidePlacement(text, workAreas);
    switch (restore.kind) {
    case PlacementRestore::Maximized:
        // Adds the flag to the present state instead of replacing it, so other state bits survive.
        setWindowState(windowState() | Qt::WindowMaximized);
        break;
    case PlacementRestore::Normal:
        if (CanPlaceWindows())
            setGeometry(restore.normal);
        else
            resize(restore.normal.size());
        break;
    case PlacementRestore::Default:
        // Room for two panes of text side by side.
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            resize(screen->availableGeometry().size() * 3 / 4);
        break;
    }
}

void MainFrame::SavePlacement()
{
    // The normal geometry is the rectangle the window has when neither maximized nor minimized, so
    // that size is not lost when the frame closes maximized.
    const WindowPlacement placement = PlacementOf(isMaximized(), isMinimized(), normalGeometry());
    rare::Profile().WriteString(SettingsSection, PlacementName,
                                FromQString(FormatPlacement(placement)));
}

// ---- Opening windows

ChildFrame *MainFrame::AddChild(ChildFrame *frame)
{
    frame->SetCompletionRelay(relay_);
    auto *window = new QMdiSubWindow;
    // Closing a window deletes it together with the frame inside. The destroyed connection below
    // then requests an update, so the tabs, caption and menu drop the window.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWidget(frame);
    window->setWindowIcon(frame->KindIcon());
    window->setWindowTitle(WindowTitleText(frame->Title()));
    // Ctrl+W and Ctrl+F4 belong to the close command; the system menu's own
    // keys would make them ambiguous, and then neither would fire.
    for (QAction *action : window->systemMenu()->actions())
        action->setShortcuts({});
    area_->addSubWindow(window);
    connect(frame, &ChildFrame::TitleChanged, &commands_, &Commands::RequestUpdate);
    connect(frame, &ChildFrame::SessionChanged, &commands_, &Commands::RequestUpdate);
    connect(window, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                // The user's last choice of maximize, minimize or restore is
                // the state every new window opens in.
                const Qt::WindowStates sizing = Qt::WindowMinimized | Qt::WindowMaximized;
                // The signal also reports changes of other bits, such as a window becoming active.
                // Those must not overwrite the stored choice.
                if ((before & sizing) == (now & sizing))
                    return;
                LiveSettings().SetMaximizeChildren((now & Qt::WindowMaximized) != 0);
                commands_.RequestUpdate();
            });
    connect(window, &QObject::destroyed, &commands_, &Commands::RequestUpdate);
    if (LiveSettings().MaximizeChildren())
        window->showMaximized();
    else
        window->show();
    area_->setActiveSubWindow(window);
    commands_.RequestUpdate();
    return frame;
}

ChildFrame *MainFrame::NewFileComparison()
{
    return AddChild(new FileFrame);
}

ChildFrame *MainFrame::NewFolderComparison()
{
    return AddChild(new FolderFrame);
}

ChildFrame *MainFrame::OpenFileComparison(const rare::String &left, const rare::String &right)
{
    // The window is added and shown before its paths are opened, so the frame already has its
    // completion relay and its place in the MDI area when OpenPaths runs. Folder comparisons keep
    // the same order.
    ChildFrame *frame = NewFileComparison();
    frame->OpenPaths(left, right);
    return frame;
}

ChildFrame *MainFrame::OpenFolderComparison(const rare::String &left, const rare::String &right)
{
    ChildFrame *frame = NewFolderComparison();
    frame->OpenPaths(left, right);
    return frame;
}

// Returns the new window, or null when the request holds nothing to open. An Empty request still
// opens a file comparison, only without paths.
ChildFrame *MainFrame::Open(const OpenRequest &request)
{
    switch (request.kind) {
    case OpenRequest::Empty:
        return NewFileComparison();
    case OpenRequest::Files:
        return OpenFileComparison(request.left, request.right);
    case OpenRequest::Folders:
        return OpenFolderComparison(request.left, request.right);
    case OpenRequest::Nothing:
        break;
    }
    return nullptr;
}

void MainFrame::OpenDropped(const QList<QUrl> &urls)
{
    Open(ClassifyDrop(urls));
}

void MainFrame::dragEnterEvent(QDragEnterEvent *event)
{
    // Windows opened behind the preview would not be seen.
    if (event->mimeData()->hasUrls() && !preview_)
        event->acceptProposedAction();
}

void MainFrame::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    OpenDropped(event->mimeData()->urls());
}

// ---- The comparison windows

ChildFrame *MainFrame::ActiveChild() const
{
    // The current window stays current while another program has the focus.
    QMdiSubWindow *window = area_->currentSubWindow();
    // Null without a current window, and also when the window holds some other widget; callers
    // must check.
    return window ? qobject_cast<ChildFrame *>(window->widget()) : nullptr;
}

// Qt lists the stacking order with the topmost window last, so walking it backwards gives the
// topmost first. Tiling and the questions at closing depend on that order.
std::vector<ChildFrame *> MainFrame::Children() const
{
    std::vector<ChildFrame *> children;
    const QList<QMdiSubWindow *> windows = area_->subWindowList(QMdiArea::StackingOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (auto *frame = qobject_cast<ChildFrame *>((*it)->widget()))
            children.push_back(frame);
    }
    return children;
}

void MainFrame::ChildActivated(QMdiSubWindow *window)
{
    // Qt passes null when no window is active any more, for example after the last one closed; the
    // update below is still needed then to go back to the frame's own menu.
    if (window) {
        // Every window comes up in the state MaximizeChildren keeps; Qt
        // leaves the next window restored when a maximized one closes.
        if (LiveSettings().MaximizeChildren() && !window->isMaximized())
            window->showMaximized();
        if (auto *frame = qobject_cast<ChildFrame *>(window->widget()))
            frame->Activated();
    }
    commands_.RequestUpdate();
}

// The order runs from the most specific target to the most general: the focused widget, its
// parents up to the child, the child, then the frame. With the focus outside the active child the
// chain is just child and frame.
std::vector<CommandTarget *> MainFrame::CommandChain()
{
    std::vector<CommandTarget *> chain;
    if (preview_) {
        // The frame's own answer then holds back every other command.
        chain = {preview_.data(), this};
        return chain;
    }
    if (ChildFrame *child = ActiveChild()) {
        QWidget *focus = QApplication::focusWidget();
        // The ancestor test guarantees that the walk over the parents ends at the child; without
        // it the loop could run past the top-level widget to a null pointer.
        if (focus && child->isAncestorOf(focus)) {
            for (QWidget *w = focus; w != child; w = w->parentWidget()) {
                if (auto *target = dynamic_cast<CommandTarget *>(w))
                    chain.push_back(target);
            }
        }
        chain.push_back(child);
    }
    chain.push_back(this);
    return chain;
}

// ---- After every update pass

void MainFrame::Refresh()
{
    ChildFrame *active = ActiveChild();
    ShowMenu(active ? active->MenuId() : FrameMenu);
    const QString childTitle = active ? active->Title() : QString();
    const bool maximized = active && active->SubWindow() && active->SubWindow()->isMaximized();
    // A null title tells the caption that no window is active, which differs from an active window
    // with an empty title.
    setWindowTitle(
        WindowTitleText(MainCaption(FrameTitle(), active ? &childTitle : nullptr, maximized)));
    tabBar_->Rebuild();
    UpdateDifferencePane(active);
}

// A context menu resource is used through its first popup only. An unknown id or one without
// popups gives null.
QMenu *MainFrame::ContextMenu(int id) const
{
    const auto found = menus_.find(id);
    return found != menus_.end() && !found->second.isEmpty() ? found->second.front() : nullptr;
}

void MainFrame::ShowMenu(int id)
{
    // Refresh calls this after every update pass, so an unchanged id must leave the bar alone
    // instead of clearing and refilling it.
    if (id == shownMenu_)
        return;
    shownMenu_ = id;
    // Clearing only takes the popups off the bar. They are children of the frame and stay in
    // menus_ for the next time this id is shown.
    menuBar()->clear();
    for (QMenu *menu : menus_[id])
        menuBar()->addMenu(menu);
}

void MainFrame::UpdateDifferencePane(ChildFrame *active)
{
    // The preview freezes the pane with what it showed.
    if (!differencePane_ || LiveSettings().PrintPreviewActive())
        return;
    if (!active || !active->Session().Job()) {
        differencePane_->hide();
        return;
    }
    differencePane_->setText(ToQString(DifferenceCountText(active->Session().DifferenceCount())));
    differencePane_->show();
}

// ---- Commands

bool MainFrame::Update(int id, CommandState &state)
{
    if (preview_ && id != ID_APP_EXIT) {
        // What the preview does not own waits until it ends; quitting
        // closes the frame, which ends the preview.
        state.enabled = false;
        // True means the frame has answered for this command; false, as in the default case, means
        // it does not know the id.
        return true;
    }
    const AppSettings &settings = LiveSettings();
    switch (id) {
    case ID_VIEW_TOOLBAR:
        state.enabled = true;
        state.checked = settings.ViewToolBar();
        return true;
    case ID_VIEW_STATUS_BAR:
        state.enabled = true;
        state.checked = settings.ViewStatusBar();
        return true;
    case ID_VIEW_TABS:
        state.enabled = true;
        state.checked = settings.ViewTabs();
        return true;
    case ID_VIEW_SUMMARY:
        state.enabled = true;
        state.checked = settings.ViewSummary();
        return true;
    case ID_WINDOW_CASCADE:
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        // Arranging needs at least one window, minimized ones included.
        state.enabled = !area_->subWindowList().isEmpty();
        return true;
    default:
        return false;
    }
}

// Each view command flips its setting first and then applies the stored value, so widget and
// setting cannot drift apart. Known commands go on to lay out the active child again, while an
// unknown id returns before that.
void MainFrame::Handle(int id)
{
    AppSettings &settings = LiveSettings();
    switch (id) {
    case ID_VIEW_TOOLBAR:
        settings.SetViewToolBar(!settings.ViewToolBar());
        toolBar_->setVisible(settings.ViewToolBar());
        break;
    case ID_VIEW_STATUS_BAR:
        settings.SetViewStatusBar(!settings.ViewStatusBar());
        statusBar()->setVisible(settings.ViewStatusBar());
        break;
    case ID_VIEW_TABS:
        settings.SetViewTabs(!settings.ViewTabs());
        tabBar_->SetHidden(!settings.ViewTabs());
        break;
    case ID_VIEW_SUMMARY:
        settings.SetViewSummary(!settings.ViewSummary());
        // The frame has no summary widget of its own; the relayout of the active child below
        // follows the new value.
        break;
    case ID_WINDOW_CASCADE:
        // Cleared before the windows are arranged: ChildActivated would otherwise maximize the
        // next activated window again and undo the cascade. Tiling does the same.
        settings.SetMaximizeChildren(false);
        area_->cascadeSubWindows();
        break;
    case ID_WINDOW_TILE_HORZ:
    case ID_WINDOW_TILE_VERT:
        settings.SetMaximizeChildren(false);
        Tile(id);
        break;
    default:
        return;
    }
    if (ChildFrame *active = ActiveChild())
        active->RelayoutViews();
}

void MainFrame::Tile(int id)
{
    // The active window first, then the others from the top down; minimized
    // windows keep their place.
    std::vector<QMdiSubWindow *> windows;
    for (ChildFrame *child : Children()) {
        QMdiSubWindow *window = child->SubWindow();
        if (window && !window->isMinimized())
            windows.push_back(window);
    }
    // Rectangles are matched to windows by index, so the count passed here must be that of the
    // filtered list, without the minimized windows.
    const QList<QRect> rects =
        TileRects(area_->viewport()->rect(), static_cast<int>(windows.size()),
                  id == ID_WINDOW_TILE_HORZ ? Tiling::Horizontally : Tiling::Vertically);
    for (std::size_t i = 0; i < windows.size(); ++i) {
        // A maximized window is restored first, so that the tile is set on a normal window.
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[static_cast<int>(i)]);
    }
}

// ---- Print preview

void MainFrame::BeginPreview(PrintPreview *preview)
{
    // An earlier preview must end before the state is recorded. Otherwise the tab bar it had
    // hidden would be remembered as hidden, and would stay so after the new preview.
    EndPreview();
    preview_ = preview;
    LiveSettings().SetPrintPreviewActive(true);
    // Both values must be read before the tab bar and the area are hidden below, since EndPreview
    // restores from them.
    tabBarShownBeforePreview_ = !tabBar_->IsHidden();
    activeBeforePreview_ = area_->currentSubWindow();
    tabBar_->SetHidden(true);
    if (toolBar_)
        toolBar_->hide();
    menuBar()->hide();
    area_->hide();
    // The layout makes the preview a child of the central widget, where it takes the space of the
    // hidden area.
    centreLayout_->addWidget(preview, 1);
    preview->show();
    preview->setFocus();
    connect(preview, &PrintPreview::CloseRequested, this, &MainFrame::EndPreview);
    commands_.RequestUpdate();
}

PrintPreview *MainFrame::Preview() const
{
    return preview_.data();
}

// Undoes BeginPreview and does nothing without a preview, so it can be called from the close
// request, from closeEvent and before a new preview alike.
void MainFrame::EndPreview()
{
    if (!preview_)
        return;
    PrintPreview *preview = preview_.data();
    // Cleared before anything is shown again, so a nested call returns at once and the commands no
    // longer see a preview.
    preview_ = nullptr;
    preview->disconnect(this);
    preview->hide();
    // Its own button may have asked for the end.
    preview->deleteLater();
    area_->show();
    menuBar()->show();
    // The tool bar follows its setting, whereas the tab bar returns to the state recorded at the
    // start.
    if (toolBar_)
        toolBar_->setVisible(LiveSettings().ViewToolBar());
    if (tabBarShownBeforePreview_)
        tabBar_->SetHidden(false);
    LiveSettings().SetPrintPreviewActive(false);
    // The window that was current gets activation and focus back, provided the pointer to it is
    // still set.
    if (QMdiSubWindow *window = activeBeforePreview_.data()) {
        area_->setActiveSubWindow(window);
        window->widget()->setFocus();
    }
    commands_.RequestUpdate();
}

// ---- Closing

void MainFrame::PostClose()
{
    // Queued, so the close runs from the event loop after the calling handler has returned, not in
    // the middle of it.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void MainFrame::closeEvent(QCloseEvent *event)
{
    // During the preview a close only ends the preview.
    if (preview_) {
        EndPreview();
        // Ignoring the event keeps the frame open, so leaving the program from the preview takes a
        // second close.
        event->ignore();
        return;
    }
    // A window being printed keeps the application until its job ends.
    for (ChildFrame *child : Children()) {
        // Checked for all windows before the first question, so the user is not asked about
        // changes when a running print job refuses the close anyway.
        if (child->IsPrinting()) {
            event->ignore();
            return;
        }
    }
    // Each window is asked once, from the top down; the first that may not
    // close keeps everything open.  The windows then go with the frame
    // without being asked again.
    if (LiveSettings().AskConfirmation()) {
        for (ChildFrame *child : Children()) {
            if (!child->CanDiscard()) {
                event->ignore();
                return;
            }
        }
    }
    // Reached only when nothing has refused, so a cancelled close leaves the saved placement as it
    // was.
    SavePlacement();
    event->accept();
}

} // namespace lmx
