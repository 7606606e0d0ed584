// The view of a comparison's rows, the common base of the text panes and
// the folder list: it shows the window's session (the frame owns it) and
// routes input on the rows to the frame.
//
// Before a comparison, while one runs and after one failed, the view shows
// a message panel instead of rows: the view's empty message with the
// information icon, "Comparing..." without an icon, or the failure's
// message with its icon (a cancelled comparison shows none).  Once
// compared, the concrete view paints the rows (PaintRows).  Files dropped
// on a pane go to the selection pane with the pane's side (FilesDropped).
//
// The scrolling operations are the seam for the concrete views; the base
// knows no rows and does nothing for them.
#pragma once

#include "src/engine/job/ResultCode.h"
#include "src/ui/shell/DiffViewGeometry.h"
#include "src/ui/shell/Prompts.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace lmx {

class ChildFrame;

// A message of the panel: its string id and icon.
struct PanelMessage
{
    int id = 0;
    Prompts::Icon icon = Prompts::Icon::None;
    friend bool operator==(const PanelMessage &, const PanelMessage &) = default;
};

class DiffView : public QWidget
{
    Q_OBJECT
public:
    // The frame is borrowed and outlives the view (it owns the pane that
    // owns the view).
    explicit DiffView(ChildFrame &frame, QWidget *parent = nullptr);

    ChildFrame &Frame() const { return frame_; }

    // The message the panel shows now; none once compared (rows), or after a
    // cancelled comparison.
    std::optional<PanelMessage> ShownMessage() const;
    // Where the panel of `message` stands in this view.
    MessagePanelLayout PanelLayoutOf(const PanelMessage &message) const;

    // The message before any comparison.
    virtual int EmptyMessageId() const = 0;
    // The message of a failed comparison's code; none for a code the view
    // does not show.
    virtual std::optional<PanelMessage> ErrorMessage(ResultCode code) const = 0;

    // The x of divider i (0 between two panes; 1 and 2 around the merge
    // pane), by the divider rules at the view's width.
    int DividerX(int i) const;
    // The side of the pane at x.
    int SideAt(int x) const;

    // The seam of the scrolling views: bring rows into view, reset the
    // scroll position (keeping the top row when asked), and what the
    // selection pane's layout asks of the rows.
    virtual void EnsureVisible(int row);
    virtual void EnsureRangeVisible(int first, int last);
    virtual void ResetScroll(bool keep);
    virtual bool NeedsVerticalScrollBar() const;
    virtual int TotalHeight() const;

    // The session's state changed: the cursor and the panel follow.
    virtual void StateChanged();

signals:
    void FilesDropped(int side, const QList<QUrl> &urls);

protected:
    // Paints the rows in `area` (compared state only).
    virtual void PaintRows(QPainter &painter, const QRect &area) = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    DividerFractions fractions_;

private:
    void PaintMessage(QPainter &painter, const PanelMessage &message);
    bool ThreePanes() const;

    ChildFrame &frame_;
};

} // namespace lmx
