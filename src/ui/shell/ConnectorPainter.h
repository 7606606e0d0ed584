// The band between pane 0 and pane 2, which shows how the difference blocks
// of the two sides correspond.  The band runs from 9 pixels (scaled) before
// pane 0's right edge to 9 pixels after pane 2's left edge; with three panes
// the merge pane lies inside it.
//
// Rows of kind Same and Removed show the two halves in their side colours
// with the divider line between them.  A difference block shows triangles:
// LeftOnly one from the left edge to an apex at the right, RightOnly its
// mirror, Different one from each edge meeting in the middle; the rest of
// the band is EmptyBkColor.  A block taller than 1000 pixels (scaled) is
// drawn flat, as its polygons would be needles.
//
// With three panes the divider lines are the pane borders, the shapes meet
// in the middle of the merge pane, and outside the shapes the merge pane is
// white.
#pragma once

#include "src/engine/job/RowKind.h"
#include "src/engine/settings/Colours.h"
#include "src/ui/shell/DiffViewGeometry.h"
#include "src/ui/shell/PaneMetrics.h"

class QPainter;

namespace lmx {

constexpr int ConnectorHalf = 9;     // scaled
constexpr int FlatBlockLimit = 1000; // scaled vertically

class ConnectorPainter
{
public:
    ConnectorPainter(const PaneGeometry &layout, const PaneMetrics &metrics,
                     const Colours &colours);

    int BandLeft() const { return start_; }
    int BandRight() const { return end_; }

    // The band of one row of kind Same or Removed, from top, `height` tall.
    void DrawRowBand(QPainter &painter, RowKind kind, int top, int height) const;
    // The shape of a difference block whose pixel rows (clipped to the
    // client area) are [top, bottom).
    void DrawBlock(QPainter &painter, RowKind kind, int top, int bottom) const;
    // The divider lines of the mode over [top, bottom).
    void DrawDividers(QPainter &painter, int top, int bottom) const;

private:
    void DrawLine(QPainter &painter, int x, int top, int bottom) const;
    void DrawFlat(QPainter &painter, RowKind kind, int top, int bottom) const;

    const PaneGeometry &layout_;
    const Colours &colours_;
    int start_;  // pane 0 right - 9
    int end_;    // pane 2 left + 9
    int middle_; // where the shapes meet
    int lineWidth_;
    int flatLimit_;
};

} // namespace lmx
