// The container of a comparison's view under the path boxes.  It owns the
// four scroll bars of the panes (one horizontal bar under each of the three
// panes, the middle one only with three, and the vertical bar at the right
// pane's edge when some rows do not fit), decides how many rows are
// visible, lays the view and the bars out by hand, forwards the bars'
// requests to the view and follows its scroll position, and lets the user
// drag the pane dividers in the strip between the horizontal bars.  Before
// a comparison has rows to show the bars are hidden.
//
// The bars are QScrollBars placed by hand, not a scroll area's: the three
// horizontal bars move together, and the view keeps its own clamps.  Qt's
// ranges run 0..rows - visible with a page of the visible rows.
#pragma once

#include <QSize>
#include <QWidget>

#include <array>

class QScrollBar;

namespace lmx {

class DiffView;

class ResultsView : public QWidget
{
    Q_OBJECT
public:
    explicit ResultsView(QWidget *parent = nullptr);

    // The container takes `view` as its child (Qt ownership).
    void SetView(DiffView *view);
    DiffView *View() const { return view_; }

    // Sizes the view (the rows it shows), places the bars, repaints.
    void Layout();
    // The smallest size the panes need.
    static constexpr QSize MinimumSize() { return QSize(300, 150); }

    // The bars: horizontal under pane 0, 1 and 2 (ids 1013, 1014, 1015),
    // and the vertical one (1016).
    QScrollBar *HorizontalBar(int side) const { return horizontal_[side]; }
    QScrollBar *VerticalBar() const { return vertical_; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool IsCompared() const;
    // The bars take the view's scroll position, range and page.
    void FollowView();
    // The gaps of the bar strip between the horizontal bars.
    std::array<QRect, 2> StripGaps() const;

    DiffView *view_ = nullptr;
    std::array<QScrollBar *, 3> horizontal_{};
    QScrollBar *vertical_ = nullptr;
    int draggedDivider_ = -1;
};

} // namespace lmx
