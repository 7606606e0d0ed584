// The common base of the comparison windows (FileFrame, FolderFrame): the
// content of one QMdiSubWindow in the main window's area.
//
// A frame runs the life of one comparison: it starts it (Compare), hands
// the finished job to its session (which keeps the state, the model, the
// current row and side, the versions and the undo history), places the view
// afterwards, and routes the commands every comparison window has: compare,
// previous and next difference, undo and redo, the merge pane, swap, close,
// and a folder comparison of the folders holding the compared paths.
// Its selection pane (ChildView) fills it, shows the session and composes
// the title.  The concrete frames make the pane and the job and say what an
// identical result tells.
//
// The sub-window (caption, system menu, maximize and restore) is Qt's; the
// main frame creates it around the frame and follows its state changes.
#pragma once

#include "rare/String.h"
#include "src/ui/shell/CommandTarget.h"
#include "src/ui/shell/CompletionRelay.h"

#include <QIcon>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <memory>

class QMdiSubWindow;

namespace lmx {

class ChildView;
class DiffView;
class MainFrame;
class PageContent;
class PrintPreview;

class ChildFrame :
    public QWidget,
    public CommandTarget,
    public CompletionTarget,
    protected ComparisonSession::Listener
{
    Q_OBJECT
public:
    enum class Kind { File, Folder };

    // The smallest client area: the results container's 300 x 150 and the
    // pane's margins.
    static constexpr int MinimumWidth = 316;
    static constexpr int MinimumHeight = 150;
    // A comparison that ends sooner is shown only this long after it
    // started, so that the comparing message never just flickers.
    static constexpr int MinimumComparingMs = 200;

    explicit ChildFrame(Kind kind, QWidget *parent = nullptr);
    ~ChildFrame() override;

    Kind FrameKind() const { return kind_; }
    // The menu resource shown while this frame is active (101 or 103).
    int MenuId() const;
    // The small icon of the window's kind (its tab and caption).
    QIcon KindIcon() const;

    // The sub-window around the frame; null until the main frame adds it.
    QMdiSubWindow *SubWindow() const;
    // The relay that brings this frame's finished jobs back (borrowed: the
    // application keeps it until every worker has ended).  Without one the
    // frame cannot compare.
    void SetCompletionRelay(CompletionRelay *relay) { relay_ = relay; }

    ChildView *Pane() const { return pane_; }
    DiffView *View() const;

    // Whether the window may close, or start over, losing what it holds: a
    // file comparison asks about unsaved sides.  True by default.
    virtual bool CanDiscard();
    // Whether an edit may change `side`: by default whenever a model exists.
    virtual bool IsSideWritable(int side) const;
    // The boxes of sides 0 and 2 take the paths, then Compare.
    void OpenPaths(const rare::String &left, const rare::String &right);
    // The common start: unless a comparison runs or the window must keep
    // what it holds, the session begins anew (model, undo history and
    // versions gone), the concrete frame's job starts on its worker, and the
    // pane commits and stores its boxes.
    void Compare();
    // With a model: the session exchanges sides 0 and 2 (model, undo
    // history, paths, versions).  The pane swaps its boxes around it.
    virtual void SwapSides();
    // Lays the pane out again after a change of what it shows.
    virtual void LayoutPane();
    // The view made another row or side current: the summary strip and the
    // commands follow.
    void CurrentChanged();
    // The comparison the window shows and edits.
    ComparisonSession &Session() { return session_; }
    const ComparisonSession &Session() const { return session_; }

    // With MaximizeChildren only this frame's pane is laid out again (it
    // hides the others), otherwise every comparison window's.
    void RelayoutViews();

    // Opens `path` (absolute) with the desktop's default program for it.  A
    // path that names nothing, or that no program opens, is told through
    // the desktop services' error display with the system's reason (2141);
    // answers whether it opened.
    bool OpenWithShell(const rare::String &path);

    // A window that opens restored has room for two panes of text.
    QSize sizeHint() const override { return QSize(640, 420); }

    // The title of the window (caption, tab); raw text, not escaped.
    QString Title() const { return title_; }
    void SetTitle(const QString &title);

    // The main frame calls this whenever the frame becomes the active child:
    // the first time the pane is laid out and titled; every time the focus
    // goes to the view once compared, to the path boxes before.
    void Activated();

    // The print command: the print dialog, then the pages with a progress
    // dialog.  Meanwhile the window refuses to close and to compare.
    void Print();
    // The print preview, shown by the main window in place of its area.
    void Preview();
    // A print run of this window is going on, or its preview is shown: the
    // window may not close, and its model stays as it is.
    bool IsPrinting() const;

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

    // A finished job from the relay; a success sooner than
    // MinimumComparingMs after the start waits on a timer for the rest.
    void ComparisonDone(StartToken token, std::unique_ptr<ComparisonJob> job,
                        ResultCode code) override;

signals:
    void TitleChanged();
    // The session's state, model, paths or current row changed.
    void SessionChanged();

protected:
    // The concrete frame's pane, made in its constructor; the frame owns it.
    void InstallPane(ChildView *pane);
    // The job of a comparison of the pane's paths; null when none can be
    // made.
    virtual std::unique_ptr<ComparisonJob> MakeComparison() = 0;
    // Tells that the two sides are identical.
    virtual void ShowIdenticalMessage() = 0;

    void closeEvent(QCloseEvent *event) override;

    void StateChanged() override;
    void ShowRows(int first, int last) override;
    void Refresh() override;

    // The rows the window prints: by default its view's rows, drawn by the
    // view's painters; null when there are none to print.
    virtual std::unique_ptr<PageContent> MakePageContent();

private:
    // The completion held back until MinimumComparingMs.
    struct Held
    {
        StartToken token = 0;
        std::unique_ptr<ComparisonJob> job;
        ResultCode code = ResultCode::Done;
    };
    void Finish(StartToken token, std::unique_ptr<ComparisonJob> job, ResultCode code);
    void FinishHeld();
    void PlaceView(const ComparisonSession::Completion &completion);
    // 32924: a folder comparison of the folders that hold the compared
    // side-0 and side-2 paths.
    void CompareContainingFolders();
    void FocusOnActivation();
    // The view takes the focus, unless the frame is behind another window.
    void FocusView();
    // This frame and the other comparison windows of its area.
    std::vector<ChildFrame *> Frames();
    MainFrame *Main() const;
    bool CanPrint() const;

    const Kind kind_;
    QString title_;
    bool firstActivation_ = true;
    CompletionRelay *relay_ = nullptr;
    ChildView *pane_ = nullptr;
    Held held_;
    QTimer heldTimer_;
    bool printing_ = false;
    QPointer<PrintPreview> preview_; // while it is this window's
    ComparisonSession session_;
};

} // namespace lmx
