// The view of a comparison's rows, the common base of the text panes and
// the folder list: the panes of one comparison side by side in one widget,
// pane 0 (left), the optional merge pane 1 and pane 2 (right), with the
// connector band between them.  It draws the session's rows and turns keys,
// clicks and the wheel into the session's current row and side and into
// scrolling.
//
// Before a comparison, while one runs and after one failed, the view shows
// a message panel instead of rows: the view's empty message with the
// information icon, "Comparing..." without an icon, or the failure's
// message with its icon (a cancelled comparison shows none).  Once
// compared, the base paints the rows that meet the update rectangle
// through the concrete view's DrawRow, then the connector shapes of their
// difference blocks and the current-row marker.  Files dropped on a pane go
// to the selection pane with the pane's side (FilesDropped).  Rows are
// dragged between the panes (RowDrag) once the window gives the view its
// drop target.
//
// It is a plain QWidget painting from the update rectangle, not a scroll
// area: the container (ResultsView) owns three horizontal bars and a
// vertical one, tells the view how many rows fit (LayoutRows) and forwards
// the bars' requests; the view tells it through ScrollChanged when the bars
// must follow.  Scrolling moves pixels with QWidget::scroll and paints only
// the uncovered strip.
//
// The view keeps no pointer to a row and no data per row: what it draws
// comes from the session at paint time.  The session is borrowed and
// outlives the view (the frame owns both).  User-interface thread only.
#pragma once

#include "src/engine/job/ResultCode.h"
#include "src/engine/session/ComparisonSession.h"
#include "src/ui/shell/DiffViewGeometry.h"
#include "src/ui/shell/PaneMetrics.h"
#include "src/ui/shell/Prompts.h"
#include "src/ui/shell/RowDrag.h"
#include "src/ui/shell/ScrollPosition.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

namespace lmx {

class ConnectorPainter;

// A message of the panel: its string id and icon.
struct PanelMessage
{
    int id = 0;
    Prompts::Icon icon = Prompts::Icon::None;
    friend bool operator==(const PanelMessage &, const PanelMessage &) = default;
};

// Where DrawRow draws a row: the panes and the connector of this paint,
// the row's top, the x origin of the text (0, or less when scrolled), the
// measures of the fonts on the device painted (the screen's, or a
// printer's), and whether the change markers are drawn (never on paper).
struct RowPlace
{
    const PaneGeometry &panes;
    const ConnectorPainter &connector;
    int top = 0;
    int xOrigin = 0;
    const PaneMetrics &metrics;
    bool markers = true;
};

class DiffView : public QWidget
{
    Q_OBJECT
public:
    explicit DiffView(ComparisonSession &session, QWidget *parent = nullptr);
    ~DiffView() override;

    ComparisonSession &Session() const { return session_; }
    bool IsCompared() const;
    // The model's rows; 0 without a model.
    int RowCount() const;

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

    // Measures the fonts again (after an option change).
    void Remeasure();
    const PaneMetrics &Metrics() const { return metrics_; }
    int RowHeight() const { return metrics_.rowHeight; }

    // The container's layout: remeasures, makes the rows that fit into
    // `height` the visible rows and updates the scroll state.
    void LayoutRows(int height);
    // The scroll state after the model or the visible rows changed: the
    // top row and the column clamped.  Nothing when not compared.
    void UpdateScrollBars();
    const ScrollPosition &Scroll() const { return scroll_; }
    bool NeedsVerticalScrollBar() const;
    // The height of all rows.
    int TotalHeight() const;

    void EnsureVisible(int row);
    void EnsureRangeVisible(int first, int last);
    // Without keep the column and the top row become 0; with keep the top
    // row is clamped to the rows.
    void ResetScroll(bool keep);
    // Moves the top row by n (clamped), redrawing by moving pixels when
    // `redraw`.
    void ScrollRows(int n, bool redraw = true);
    // Moves the column by n (clamped), moving the text areas' pixels.
    void ScrollColumns(int n, bool redraw = true);
    // The scroll bars' requests (QAbstractSlider::SliderAction values; the
    // tracked position for SliderMove).
    void VerticalBarAction(int action, int position);
    void HorizontalBarAction(int action, int position);

    // The panes at the view's width, the divider rules applied.
    PaneGeometry Panes() const;
    int PaneLeft(int side) const { return Panes().PaneLeft(side); }
    int PaneRight(int side) const { return Panes().PaneRight(side); }
    // The x of divider i (0 between two panes; 1 and 2 around the merge
    // pane).
    int DividerX(int i) const { return Panes().DividerX(i); }
    int DividerAt(int x) const { return Panes().DividerAt(x); }
    // The side of the pane at x.
    int SideAt(int x) const { return Panes().SideAt(x); }
    // Puts divider i at x (the rules applied) and repaints.
    void SetDivider(int i, int x);

    // The measures of `textFont` and `smallFont` (sized in a device's
    // pixels: a printer's) at dpiX x dpiY, with what the concrete view adds
    // to its rows (the folder list's least row height).
    virtual PaneMetrics MeasureFor(const QFont &textFont, const QFont &smallFont, int dpiX,
                                   int dpiY) const;
    // Draws rows [first, end) as the view shows them, with `metrics`, in a
    // band `width` pixels wide: row `first` at y 0, from the first column,
    // without the change markers and the current-row lines (printing).
    // Nothing of the view changes: its fonts, scroll position and dividers
    // stay as they are, and the dividers' fractions are those it shows.
    void DrawRowsFor(QPainter &painter, const PaneMetrics &metrics, int width, int first, int end);

    // Repaints the rows of the current-row marker, where it was and where
    // it is now (after the session's current row or side changed).
    void RefreshCurrentRow();
    // The session's state or model changed: the scroll state, the cursor
    // and the whole view follow.
    void StateChanged();

    // The text area's left margin and the connector's share, which
    // horizontal scrolling leaves in place.
    virtual int TextLeftMargin() const { return 0; }
    virtual int ConnectorMargin() const { return 0; }
    // The menu resource of the context menu; 0 for none.
    virtual int ContextMenuId() const { return 0; }
    virtual bool CanScrollHorizontally() const { return false; }
    // Dragged rows drop onto the current row (the folder list) instead of
    // between two rows (the text view).
    virtual bool DropsOntoRow() const { return false; }

    // The window that dragged rows are dropped into (borrowed); none: rows
    // are not dragged.
    void SetDropTarget(RowDropTarget *target) { drag_->SetTarget(target); }
    const RowDrag &Drag() const { return *drag_; }

signals:
    void FilesDropped(int side, const QList<QUrl> &urls);
    // The top row, the column, the rows or the visible rows changed: the
    // container's bars follow.
    void ScrollChanged();
    // The view made another row or side current: the summary strip and
    // the commands follow.
    void CurrentChanged();
    // A divider moved: the selection pane lays out again (its boxes line
    // up with the panes).
    void DividerMoved();
    // The context menu of ContextMenuId at a point of this widget.
    void ContextMenuRequested(const QPoint &position);

protected:
    // The fonts for the screen from the settings; a concrete view measures
    // what it adds.
    virtual void SetupFonts();
    // Draws row `row` one row height tall from place.top: side 0's pane
    // row, the connector part of the row, side 2's pane row.
    virtual void DrawRow(QPainter &painter, const RowPlace &place, int row) = 0;
    // After the rows and the connector shapes, for rows [first, end): what
    // a view draws over the shapes; `place` is row first's.
    virtual void DrawOverShapes(QPainter &painter, const RowPlace &place, int first, int end);
    // The row of a point, unclamped.
    int RowAtY(int y) const;

    // Escape during a drag belongs to the view, not to an accelerator.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

    PaneMetrics metrics_;

private:
    void PaintMessage(QPainter &painter, const PanelMessage &message);
    void PaintRows(QPainter &painter, const QRect &area);
    void PaintBelowRows(QPainter &painter, const PaneGeometry &panes,
                        const ConnectorPainter &connector, int y);
    // Rows [first, end) with the shapes of their blocks; row `first` at
    // `place.top`.
    void PaintRowRange(QPainter &painter, const RowPlace &place, int first, int end);
    void PaintBlocks(QPainter &painter, const RowPlace &place, int first, int end);
    void PaintCurrentRow(QPainter &painter, const PaneGeometry &panes);
    bool ThreePanes() const;
    QRect RowStrip(int row) const;
    // Makes row `row` and side `side` current (clamped) and tells.
    void SetCurrent(int row, int side);
    void MoveCurrentRow(int row);
    void HandleKey(int key, bool ctrl);
    void UpdateCursor(const QPoint &position);

    ComparisonSession &session_;
    ScrollPosition scroll_;
    // The divider rules apply before every position is computed, and they
    // keep what they changed (a window made narrow moves its divider).
    mutable DividerFractions fractions_;
    int draggedDivider_ = NoDivider;
    int wheelRemainder_ = 0;
    // Where the current-row marker was painted, to take it away.
    int markedRow_ = -1;
    const std::unique_ptr<RowDrag> drag_;
};

} // namespace lmx
