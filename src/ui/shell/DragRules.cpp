/*
 * Pure functions of the pointer position and a snapshot of the view, keeping no state between
 * calls. A caller can ask separately where rows would land, what the drop would do and how fast to
 * scroll, and turns the speed into rows with AutoScrollRows.
 */
#include "src/ui/shell/DragRules.h"

#include <algorithm>
#include <cstdlib>

namespace lmx {

bool DragStarted(QPoint pressedAt, QPoint now)
{
    return std::abs(now.x() - pressedAt.x()) > DragThreshold ||
           std::abs(now.y() - pressedAt.y()) > DragThreshold;
}

int DropRowAt(int y, const DropView &view, int currentRow)
{
    if (view.dropOntoRow)
        return currentRow;
    // Adding half a row rounds to the nearest boundary: with 20-pixel rows, y 29 gives the top row
    // plus 1 and y 30 plus 2.
    const int half = view.rowHeight / 2;
    int row;
    if (y + half < 0)
        row = view.topRow;
    else if (y >= view.height)
        row = view.topRow + view.visibleRows;
    else
        row = view.topRow + (y + half) / view.rowHeight;
    return std::min(row, view.rowCount);
}

DropEffect DropEffectAt(const DropSituation &s, bool dropOntoRow)
{
    if (s.outsideHorizontally)
        return s.sourceWritable ? DropEffect::Delete : DropEffect::None;
    if (!s.targetWritable)
        return DropEffect::None;
    if (!dropOntoRow)
        return DropEffect::Pane;
    return s.currentKind != RowKind::Same && s.targetSide != s.currentSide ? DropEffect::Pane
                                                                           : DropEffect::None;
}

int AutoScrollSpeed(int y, const DropView &view)
{
    if (view.dropOntoRow)
        return 0;
    const int h = view.rowHeight;
    if (view.topRow > 0) {
        // The narrowest band is tested first, so the row nearest the edge gets speed 1, which is
        // 10 rows up per tick.
        for (int speed = 1; speed <= 3; ++speed) {
            if (y < speed * h)
                return speed;
        }
    }
    if (view.topRow < view.maximumTopRow) {
        for (int band = 1; band <= 3; ++band) {
            if (y > view.height - band * h)
                return 7 - band;
        }
    }
    return 0;
}

int AutoScrollRows(int speed)
{
    constexpr int Rows[] = {0, -10, -3, -1, 1, 3, 10};
    return speed >= 1 && speed <= 6 ? Rows[speed] : 0;
}

} // namespace lmx
