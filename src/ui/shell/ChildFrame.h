// The common base of the comparison windows (FileFrame, FolderFrame): the
// content of one QMdiSubWindow in the main window's area.
//
// The frame decides whether it may close (CanDiscard), owns its title, and
// routes the commands it has in common; the concrete frames add their panes
// and comparisons.  The sub-window (caption, system menu, maximize and
// restore) is Qt's; the main frame creates it around the frame and follows
// its state changes.
#pragma once

#include "rare/String.h"
#include "src/ui/shell/CommandTarget.h"
#include "src/ui/shell/CompletionRelay.h"

#include <QIcon>
#include <QWidget>

#include <array>

class QMdiSubWindow;

namespace lmx {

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

    explicit ChildFrame(Kind kind, QWidget *parent = nullptr);
    ~ChildFrame() override;

    Kind FrameKind() const { return kind_; }
    // The menu resource shown while this frame is active (101 or 103).
    int MenuId() const;
    // The small icon of the window's kind (its tab and caption).
    QIcon KindIcon() const;

    // The sub-window around the frame; null until the main frame adds it.
    QMdiSubWindow *SubWindow() const;

    // Whether the window may close, or start over, losing what it holds: a
    // file comparison asks about unsaved sides.  True by default.
    virtual bool CanDiscard();
    // Hands the frame the paths of sides 0 and 2 and compares them.
    virtual void OpenPaths(const rare::String &left, const rare::String &right);
    // Lays the pane out again after a change of what it shows.
    virtual void LayoutPane();
    // The comparison the window shows and edits.
    ComparisonSession &Session() { return session_; }
    const ComparisonSession &Session() const { return session_; }

    // With MaximizeChildren only this frame's pane is laid out again (it
    // hides the others), otherwise every comparison window's.
    void RelayoutViews();

    // A window that opens restored has room for two panes of text.
    QSize sizeHint() const override { return QSize(640, 420); }

    // The title of the window (caption, tab); raw text, not escaped.
    QString Title() const { return title_; }
    void SetTitle(const QString &title);

    // The main frame calls this whenever the frame becomes the active child.
    void Activated();

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

    void ComparisonDone(StartToken token, std::unique_ptr<ComparisonJob> job,
                        ResultCode code) override;

signals:
    void TitleChanged();
    // The session's state, model or paths changed.
    void SessionChanged();

protected:
    void closeEvent(QCloseEvent *event) override;

    void StateChanged() override;

    // The text of an empty side in the title.
    virtual QString HintText() const = 0;
    // The title from the sides' paths, until the selection pane composes
    // it: each side's short name, or the hint text for an empty side.
    void UpdateTitleFromPaths();

    std::array<rare::String, 3> paths_; // sides 0, 1, 2 as opened

private:
    const Kind kind_;
    QString title_;
    bool firstActivation_ = true;
    ComparisonSession session_;
};

} // namespace lmx
