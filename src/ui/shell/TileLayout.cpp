/*
 * Cuts an area into equal strips along one axis by integer division, for any positive count; zero
 * or less gives an empty list.
 */
#include "src/ui/shell/TileLayout.h"

namespace lmx {

QList<QRect> TileRects(const QRect &area, int count, Tiling tiling)
{
    QList<QRect> rects;
    if (count <= 0)
        return rects;
    const bool stacked = tiling == Tiling::Horizontally;
    const int length = stacked ? area.height() : area.width();
    const int step = length / count;
    for (int i = 0; i < count; ++i) {
        const int start = i * step;
        // 100 pixels for 3 windows: step 33, sizes 33, 33, 34.
        const int size = i + 1 == count ? length - start : step;
        rects.append(stacked ? QRect(area.x(), area.y() + start, area.width(), size)
                             : QRect(area.x() + start, area.y(), size, area.height()));
    }
    return rects;
}

} // namespace lmx
