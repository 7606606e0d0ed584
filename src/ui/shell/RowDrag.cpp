/*
 * Turns a view's mouse input into a drag of rows. A press leaves a candidate, a move past the
 * threshold makes it a running drag, and from then on moves, wheel steps and timer ticks go
 * through one routine that recomputes the target, the effect, the cursor and the scroll speed. The
 * start pushes an override cursor and sets the settings' drag flag; ending the drag, with or
 * without a drop, undoes both, and the two must stay paired.
 */
#include "src/ui/shell/RowDrag.h"

#include "src/engine/settings/AppSettings.h"
#include "src/ui/shell/DiffView.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace lmx {

namespace {

// The cursor of a drag that would drop into a pane (bundle image 137, its
// hot spot the arrow's tip), the arrow when the bundle lacks it.
QCursor DropCursor()
{
    const QPixmap image(QStringLiteral(":/images/image-137.png"));
    return image.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(image, 0, 0);
}

QCursor CursorOf(DropEffect effect)
{
    switch (effect) {
    case DropEffect::Pane:
        return DropCursor();
    case DropEffect::Delete:
        return QCursor(Qt::ForbiddenCursor);
    case DropEffect::None:
        break;
    }
    return QCursor(Qt::ArrowCursor);
}

} // namespace

RowDrag::RowDrag(DiffView &view)
    : view_(view)
{
    timer_.setInterval(AutoScrollMs);
    connect(&timer_, &QTimer::timeout, this, &RowDrag::Tick);
}

RowDrag::~RowDrag()
{
    // Left behind, the override cursor would stay on the whole application and the shared flag
    // would make Moved refuse later drags.
    if (active_) {
        QApplication::restoreOverrideCursor();
        LiveSettings().SetDragInProgress(false);
    }
}

void RowDrag::Pressed(QPoint at, int row, int side)
{
    // Cleared first, so that a press on a row without a line on this side, or without a job or
    // target, leaves no older candidate for the next move.
    candidate_.reset();
    const ComparisonJob *job = view_.Session().Job();
    const ResultItem *item = job ? job->ItemAt(row) : nullptr;
    if (target_ && item && RowHasLine(item->kind, side))
        candidate_ = at;
}

bool RowDrag::Moved(QPoint at, Qt::MouseButtons buttons)
{
    if (active_) {
        Track(at);
        return true;
    }
    if (!candidate_ || !(buttons & Qt::LeftButton))
        return false;
    if (!DragStarted(*candidate_, at))
        return true; // a press that may still become a drag
    // One drag at a time (another view's may still run).
    if (LiveSettings().DragInProgress() || !target_)
        return false;
    Start(at);
    return true;
}

bool RowDrag::Released(Qt::KeyboardModifiers modifiers)
{
    candidate_.reset();
    if (!active_)
        return false;
    End(true, modifiers);
    return true;
}

void RowDrag::Cancel()
{
    candidate_.reset();
    if (active_)
        End(false, Qt::NoModifier);
}

bool RowDrag::Wheel(int rows)
{
    if (!active_)
        return false;
    if (speed_ == 0) {
        view_.ScrollRows(rows, false);
        // The rows moved under a still pointer. MarkerRect works from the new top row and cannot
        // find the old marker's place any more, so the whole view is repainted.
        view_.update();
        Track(pointer_);
    }
    return true;
}

void RowDrag::Start(QPoint at)
{
    candidate_.reset();
    active_ = true;
    LiveSettings().SetDragInProgress(true);
    // Pushed once here and only replaced by Track, so a single restore in End or the destructor
    // takes it off again.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    // Track acts on differences from the old effect; starting from None makes a first Pane or
    // Delete change the cursor and repaint the view.
    effect_ = DropEffect::None;
    Track(at);
}

DropView RowDrag::ViewNow() const
{
    const ScrollPosition &scroll = view_.Scroll();
    DropView drop;
    drop.width = view_.width();
    drop.height = view_.height();
    drop.rowHeight = std::max(view_.RowHeight(), 1);
    drop.topRow = scroll.top;
    // With 30 rows and 40 visible the difference is -10, so the last top row is 0.
    drop.maximumTopRow = std::max(view_.RowCount() - scroll.visible, 0);
    drop.visibleRows = scroll.visible;
    drop.rowCount = view_.RowCount();
    drop.dropOntoRow = view_.DropsOntoRow();
    return drop;
}

void RowDrag::Track(QPoint at)
{
    pointer_ = at;
    const ComparisonSession &session = view_.Session();
    const DropView drop = ViewNow();
    // Read before the fields are overwritten: the old target decides below what is repainted.
    const int oldSide = dropSide_;
    const int oldRow = dropRow_;
    const DropEffect oldEffect = effect_;

    dropSide_ = view_.SideAt(at.x());
    dropRow_ = DropRowAt(at.y(), drop, session.CurrentRow());
    DropSituation situation;
    situation.outsideHorizontally = at.x() < 0 || at.x() >= drop.width;
    situation.sourceWritable = target_ && target_->IsSideWritable(session.CurrentSide());
    situation.targetWritable = target_ && target_->IsSideWritable(dropSide_);
    situation.targetSide = dropSide_;
    situation.currentSide = session.CurrentSide();
    if (const ResultItem *item = session.CurrentItem())
        situation.currentKind = item->kind;
    effect_ = DropEffectAt(situation, drop.dropOntoRow);

    // A timer already running is left alone; restarting it on each move would put off the next
    // tick for as long as the pointer keeps moving.
    speed_ = lmx::AutoScrollSpeed(at.y(), drop);
    if (speed_ == 0)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();

    if (effect_ != oldEffect)
        QApplication::changeOverrideCursor(CursorOf(effect_));
    // Only the marker's way within one pane is repainted; anything else
    // repaints the view.
    if (effect_ == oldEffect && dropSide_ == oldSide) {
        if (effect_ == DropEffect::Pane && dropRow_ != oldRow)
            view_.update(MarkerRect(dropSide_, oldRow).united(MarkerRect(dropSide_, dropRow_)));
    } else {
        view_.update();
    }
}

void RowDrag::Tick()
{
    if (!active_ || speed_ == 0) {
        timer_.stop();
        return;
    }
    view_.ScrollRows(AutoScrollRows(speed_));
    Track(pointer_);
    view_.update();
}

void RowDrag::End(bool drop, Qt::KeyboardModifiers modifiers)
{
    timer_.stop();
    active_ = false;
    speed_ = 0;
    LiveSettings().SetDragInProgress(false);
    QApplication::restoreOverrideCursor();
    // Copied before the reset, because the drag must be over when the target acts: a Cancel
    // arriving during DropRows or DeleteDraggedRows then finds nothing to end. The drop side and
    // row keep their last values from Track.
    const DropEffect effect = effect_;
    effect_ = DropEffect::None;
    if (effect == DropEffect::Pane)
        view_.update(); // the marker goes
    if (!drop || !target_)
        return;
    const bool whole = modifiers & Qt::ShiftModifier;
    if (effect == DropEffect::Pane)
        target_->DropRows(dropSide_, dropRow_, whole);
    else if (effect == DropEffect::Delete && LiveSettings().DropDelete())
        target_->DeleteDraggedRows(whole);
}

QRect RowDrag::MarkerRect(int side, int row) const
{
    const PaneGeometry panes = view_.Panes();
    const int h = std::max(view_.RowHeight(), 1);
    // With rows 16 pixels high and row 10 at the top, row 12 gives y = 32, the boundary above it;
    // when drops go onto rows the line moves to 47, the row's last pixel.
    int y = (row - view_.Scroll().top) * h;
    if (view_.DropsOntoRow())
        y += h - 1; // under the row
    const int left = panes.PaneLeft(side);
    return QRect(left, y, panes.PaneRight(side) - left, 1);
}

void RowDrag::PaintMarker(QPainter &painter) const
{
    if (active_ && effect_ == DropEffect::Pane)
        painter.fillRect(MarkerRect(dropSide_, dropRow_), Qt::black);
}

} // namespace lmx
