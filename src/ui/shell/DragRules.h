// The drag of rows in a comparison's view, as plain arithmetic: when a press
// becomes a drag, where the rows would be dropped, what the drop would do,
// and how fast the view scrolls when the pointer nears its top or bottom.
// The view applies them to its mouse and timer; the tables test them here.
#pragma once

#include "src/engine/job/RowKind.h"

#include <QPoint>

namespace lmx {

// A press becomes a drag once the pointer has moved more than this many
// pixels from it, across or down.
constexpr int DragThreshold = 4;
// The auto-scroll timer's period.
constexpr int AutoScrollMs = 50;

bool DragStarted(QPoint pressedAt, QPoint now);

// What a drop at the pointer would do.
enum class DropEffect : int {
    None = 0,   // nothing
    Pane = 1,   // the rows go into the pane under the pointer
    Delete = 2, // the rows are deleted (the pointer is outside the view)
};

// The view as the drop rules see it.
struct DropView
{
    int width = 0;
    int height = 0;
    int rowHeight = 1;
    int topRow = 0;
    int maximumTopRow = 0;
    int visibleRows = 0;
    int rowCount = 0;
    // False: rows drop between two rows (the text view); true: onto the
    // current row (the folder list).
    bool dropOntoRow = false;
};

// The row the dropped rows go before: the nearest row boundary to y, the
// top row above the view, top + visible rows below it, at most the row
// count.  Onto-row mode: the current row.
int DropRowAt(int y, const DropView &view, int currentRow);

// What is known of the drag at a pointer position.
struct DropSituation
{
    bool outsideHorizontally = false; // the pointer left the view sideways
    bool sourceWritable = false;      // the side the drag started on
    bool targetWritable = false;      // the side of the pane under the pointer
    int targetSide = 0;
    int currentSide = 0;
    RowKind currentKind = RowKind::Same;
};

// Outside the view sideways: delete when the source side may change, else
// nothing.  Over a pane: nothing on a side that may not change; between
// rows, the pane; onto a row, the pane only for a current row that is not
// Same and another side than the current one.
DropEffect DropEffectAt(const DropSituation &s, bool dropOntoRow);

// The auto-scroll speed at y: 1..3 within one, two, three rows of the top
// (fast to slow, only when the view can scroll up), 6..4 within one, two,
// three rows of the bottom (only when it can scroll down), else 0.  Never
// in onto-row mode.
int AutoScrollSpeed(int y, const DropView &view);
// The rows one tick of the timer scrolls at a speed: -10, -3, -1, +1, +3,
// +10 for speeds 1..6; 0 for none.
int AutoScrollRows(int speed);

} // namespace lmx
