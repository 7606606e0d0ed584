// Where tiling puts the comparison windows.
#pragma once

#include <QList>
#include <QRect>

namespace lmx {

enum class Tiling {
    Horizontally, // full-width windows one above the other
    Vertically,   // full-height windows side by side
};

// `count` rectangles that cover `area` without overlapping, first to last
// from the top (or the left); the last one takes the pixels left over.
QList<QRect> TileRects(const QRect &area, int count, Tiling tiling);

} // namespace lmx
