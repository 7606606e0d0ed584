// The drag of rows in a comparison's view: a left press on a row that has a
// line on the pane's side is a candidate; moving more than 4 pixels starts
// the drag; while it runs every move finds the drop target (the pane and
// the row boundary under the pointer, or outside the view sideways) and its
// effect, shows them by the cursor and, for a pane, a one-pixel marker
// line, and scrolls the view near its top and bottom every 50 ms.  The
// left release drops: into a pane through the window's DropRows, outside
// with DropDelete through DeleteDraggedRows (Shift: the whole difference).
// Escape, a right press or the view losing the focus ends it without a
// drop.
//
// The drag is mouse press, move and release with Qt's implicit grab (the
// view keeps the moves while the button is down, outside it too) and an
// override cursor, not a QDrag: deleting by dropping outside the window
// needs the pointer there.  Only one drag exists at a time: the settings'
// run-time flag DragInProgress says so (the accelerators leave Escape to
// the view meanwhile).
//
// The drag borrows its view (which owns it) and the window's drop target.
// User-interface thread only.
#pragma once

#include "src/ui/shell/DragRules.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QTimer>

#include <optional>

class QPainter;

namespace lmx {

class DiffView;

// What a drag of rows asks of its window.  The dragged rows are the
// window's current row (and its whole difference when asked) on the
// current side.
class RowDropTarget
{
public:
    virtual ~RowDropTarget() = default;
    virtual bool IsSideWritable(int side) const = 0;
    // Dropped on `targetSide` before `targetRow`: moved there within the
    // current side, copied onto another.  False when nothing was done.
    virtual bool DropRows(int targetSide, int targetRow, bool wholeDifference) = 0;
    // Dropped outside the view with DropDelete on: deleted.
    virtual bool DeleteDraggedRows(bool wholeDifference) = 0;
};

class RowDrag : public QObject
{
    Q_OBJECT
public:
    // Owned by `view`, which outlives it.
    explicit RowDrag(DiffView &view);
    // A drag still running ends without a drop (cursor and flag restored).
    ~RowDrag() override;

    // Without a target nothing can be dragged.  Borrowed.
    void SetTarget(RowDropTarget *target) { target_ = target; }

    // A left press at `at` made `row` of `side` current.
    void Pressed(QPoint at, int row, int side);
    // A move with `buttons` held; answers whether the drag took it.
    bool Moved(QPoint at, Qt::MouseButtons buttons);
    // The left button's release: a running drag drops (Shift: the whole
    // difference).  Answers whether a drag ran.
    bool Released(Qt::KeyboardModifiers modifiers);
    // Ends a running drag without a drop.
    void Cancel();
    // The wheel scrolled the view by `rows` during the drag: the target
    // follows.  Answers false (the view scrolls as usual) without a drag;
    // while the auto-scroll runs the wheel does nothing.
    bool Wheel(int rows);

    bool IsActive() const { return active_; }
    int DropSide() const { return dropSide_; }
    int DropRow() const { return dropRow_; }
    DropEffect Effect() const { return effect_; }
    int AutoScrollSpeed() const { return speed_; }

    // The drop marker, over the painted rows.
    void PaintMarker(QPainter &painter) const;

private:
    void Start(QPoint at);
    void Track(QPoint at);
    void Tick();
    void End(bool drop, Qt::KeyboardModifiers modifiers);
    DropView ViewNow() const;
    // Where the marker of a drop on `side` at `row` is painted.
    QRect MarkerRect(int side, int row) const;

    DiffView &view_;
    RowDropTarget *target_ = nullptr;
    std::optional<QPoint> candidate_; // the press that may start a drag
    bool active_ = false;
    QPoint pointer_;
    int dropSide_ = 0;
    int dropRow_ = 0;
    DropEffect effect_ = DropEffect::None;
    int speed_ = 0;
    QTimer timer_;
};

} // namespace lmx
