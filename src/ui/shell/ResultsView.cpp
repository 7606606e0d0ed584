/*
 * Frames a DiffView with scroll bars and keeps them in step with it. The view holds the scroll
 * position: a bar's action goes to the view, and the view's ScrollChanged signal runs FollowView,
 * which copies the position back into the bars. Layout places the view and the bars and shows or
 * hides them by the compared state. The gaps between the horizontal bars are painted here, and the
 * mouse handlers let the user drag a divider. Until SetView supplies a view, Layout and FollowView
 * do nothing.
 */
#include "src/ui/shell/ResultsView.h"

#include "src/ui/shell/DiffView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <qdrawutil.h>

#include <algorithm>

namespace lmx {

namespace {

// The horizontal bars stop this far short of a pane's divider edge.
constexpr int BarInset = 4;
// The last column a horizontal bar's thumb reaches: its range 0..1899
// with a page of 100, as the keys may still go on to MaxColumn.
constexpr int HorizontalBarEnd = 1899 - ColumnPageStep + 1;

} // namespace

ResultsView::ResultsView(QWidget *parent)
    : QWidget(parent)
{
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over a divider.
    setMouseTracking(true);
    const int ids[] = {1013, 1014, 1015};
    for (int side = 0; side < 3; ++side) {
        auto *bar = new QScrollBar(Qt::Horizontal, this);
        bar->setObjectName(QString::number(ids[side]));
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        // actionTriggered comes after the slider position has changed but before the value
        // follows, so writing the view's answer back here replaces what the bar proposed. The
        // view's column may lie beyond the bar's maximum, hence the limit.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int action) {
            if (!view_)
                return;
            view_->HorizontalBarAction(action, bar->sliderPosition());
            bar->setSliderPosition(std::min(view_->Scroll().column, bar->maximum()));
        });
        horizontal_[side] = bar;
    }
    vertical_ = new QScrollBar(Qt::Vertical, this);
    vertical_->setObjectName(QStringLiteral("1016"));
    vertical_->setFocusPolicy(Qt::NoFocus);
    vertical_->hide();
    connect(vertical_, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (!view_)
            return;
        view_->VerticalBarAction(action, vertical_->sliderPosition());
        vertical_->setSliderPosition(view_->Scroll().top);
    });
}

// `view` must not be null. Reparenting makes this widget its owner and also hides it, so show has
// to come afterwards.
void ResultsView::SetView(DiffView *view)
{
    view_ = view;
    view_->setParent(this);
    setFocusProxy(view_);
    connect(view_, &DiffView::ScrollChanged, this, &ResultsView::FollowView);
    view_->show();
    Layout();
}

bool ResultsView::IsCompared() const
{
    return view_ && view_->IsCompared();
}

void ResultsView::Layout()
{
    if (!view_)
        return;
    const bool compared = IsCompared();
    const int barHeight = horizontal_[0]->sizeHint().height();
    const int barWidth = vertical_->sizeHint().width();
    const int viewHeight = std::max(height() - (compared ? barHeight : 0), 0);
    // The order counts: the view learns its height, then says whether it needs the vertical bar,
    // then gets its final width, and only then is asked for its panes.
    view_->LayoutRows(viewHeight);
    const bool needsVertical = compared && view_->NeedsVerticalScrollBar();
    view_->setGeometry(0, 0, std::max(width() - (needsVertical ? barWidth : 0), 0), viewHeight);
    if (compared) {
        const PaneGeometry panes = view_->Panes();
        auto place = [&](QScrollBar *bar, int left, int right) {
            bar->setGeometry(left, viewHeight, std::max(right - left, 0), barHeight);
            bar->show();
        };
        place(horizontal_[LeftSide], panes.PaneLeft(LeftSide),
              panes.PaneRight(LeftSide) - BarInset);
        if (panes.ThreePanes()) {
            place(horizontal_[MergeSide], panes.PaneLeft(MergeSide) + BarInset,
                  panes.PaneRight(MergeSide) - BarInset);
        } else {
            horizontal_[MergeSide]->hide();
        }
        place(horizontal_[RightSide], panes.PaneLeft(RightSide) + BarInset,
              panes.PaneRight(RightSide));
        if (needsVertical) {
            vertical_->setGeometry(panes.PaneRight(RightSide), 0, barWidth, viewHeight);
            vertical_->show();
        } else {
            vertical_->hide();
        }
    } else {
        for (QScrollBar *bar : horizontal_)
            bar->hide();
        vertical_->hide();
    }
    FollowView();
    view_->update();
    update();
}

void ResultsView::FollowView()
{
    if (!view_)
        return;
    const ScrollPosition &scroll = view_->Scroll();
    // The range goes before the value, as setValue clamps to the range in force. setValue does not
    // emit actionTriggered, so this copying does not loop back into the view.
    vertical_->setRange(0, scroll.MaxTop());
    vertical_->setPageStep(std::max(scroll.visible, 1));
    vertical_->setSingleStep(1);
    vertical_->setValue(scroll.top);
    const bool horizontal = view_->CanScrollHorizontally();
    for (QScrollBar *bar : horizontal_) {
        bar->setEnabled(horizontal);
        bar->setRange(0, HorizontalBarEnd);
        bar->setPageStep(ColumnPageStep);
        bar->setSingleStep(ColumnLineStep);
        // With a page of 100 the bar ends at 1800, so a column of 1850 shows as 1800.
        bar->setValue(std::min(scroll.column, HorizontalBarEnd));
    }
}

std::array<QRect, 2> ResultsView::StripGaps() const
{
    std::array<QRect, 2> gaps;
    const QScrollBar *left = horizontal_[LeftSide];
    const QScrollBar *merge = horizontal_[MergeSide];
    const QScrollBar *right = horizontal_[RightSide];
    // With the merge bar hidden, the one gap runs from the left bar to the right one, and the
    // second stays an invalid rectangle, which paintEvent skips.
    const QScrollBar *next = merge->isVisible() ? merge : right;
    auto between = [](const QScrollBar *a, const QScrollBar *b) {
        // QRect::right() is the last pixel inside: a bar ending at 295 followed by one starting at
        // 304 leaves 296 to 303.
        return QRect(QPoint(a->geometry().right() + 1, a->y()),
                     QPoint(b->x() - 1, a->geometry().bottom()));
    };
    gaps[0] = between(left, next);
    if (merge->isVisible())
        gaps[1] = between(merge, right);
    return gaps;
}

void ResultsView::paintEvent(QPaintEvent *)
{
    if (!IsCompared())
        return;
    QPainter painter(this);
    const QColor face = palette().color(QPalette::Button);
    // The corner below the vertical bar and beside the right horizontal one is covered by neither,
    // so it is filled here.
    if (vertical_->isVisible()) {
        const QScrollBar *bar = horizontal_[RightSide];
        painter.fillRect(QRect(vertical_->x(), bar->y(), vertical_->width(), bar->height()), face);
    }
    for (const QRect &gap : StripGaps()) {
        if (gap.isValid())
            qDrawShadePanel(&painter, gap, palette(), false, 1, &palette().button());
    }
}

void ResultsView::mousePressEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    // IsCompared comes first because it also covers a missing view. The view sits at (0, 0), so x
    // needs no mapping for DividerAt.
    if (!IsCompared() || event->button() != Qt::LeftButton || view_->DividerAt(x) == NoDivider) {
        QWidget::mousePressEvent(event);
        return;
    }
    view_->setFocus(Qt::MouseFocusReason);
    draggedDivider_ = view_->DividerAt(x);
}

void ResultsView::mouseMoveEvent(QMouseEvent *event)
{
    const int x = event->position().toPoint().x();
    // The button state is tested too, so a drag whose release never arrived moves nothing.
    if (draggedDivider_ != NoDivider && (event->buttons() & Qt::LeftButton)) {
        view_->SetDivider(draggedDivider_, x);
        return;
    }
    const bool over = IsCompared() && view_->DividerAt(x) != NoDivider;
    setCursor(over ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void ResultsView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        draggedDivider_ = NoDivider;
    QWidget::mouseReleaseEvent(event);
}

void ResultsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Layout();
}

} // namespace lmx
