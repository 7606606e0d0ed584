/*
 * Draws the strip between the left and right panes, for single rows and for whole blocks. The
 * constructor works out the strip's pixel positions once and the const draw methods paint from
 * them, so a changed layout needs a new painter. Fills come first and divider lines last, since a
 * fill over a line would erase it. Single rows get a plain band, while a difference block becomes
 * triangles or, when too tall, flat halves.
 */
#include "src/ui/shell/ConnectorPainter.h"

#include "gui/QtColour.h"
#include "src/ui/shell/PaneImages.h"

#include <QPainter>
#include <QPolygon>

namespace lmx {

// Layout and colours are kept by reference, so both must outlive the painter. The line width is
// held at one pixel or more, as scaling could otherwise round it down to nothing.
ConnectorPainter::ConnectorPainter(const PaneGeometry &layout, const PaneMetrics &metrics,
                                   const Colours &colours)
    : layout_(layout)
    , colours_(colours)
    , start_(layout.PaneRight(LeftSide) - metrics.ScaledX(ConnectorHalf))
    , end_(layout.PaneLeft(RightSide) + metrics.ScaledX(ConnectorHalf))
    , middle_(layout.ThreePanes() ? (layout.PaneLeft(MergeSide) + layout.PaneRight(MergeSide)) / 2
                                  : layout.DividerX(0))
    , lineWidth_(std::max(metrics.ScaledX(1), 1))
    , flatLimit_(metrics.ScaledY(FlatBlockLimit))
{}

void ConnectorPainter::DrawLine(QPainter &painter, int x, int top, int bottom) const
{
    // An empty range draws nothing; DrawBlock relies on this when its triangle leaves no part of
    // the divider free.
    if (bottom > top)
        painter.fillRect(x, top, lineWidth_, bottom - top, DividerBrush());
}

void ConnectorPainter::DrawDividers(QPainter &painter, int top, int bottom) const
{
    for (int i = layout_.FirstDivider(); i <= layout_.LastDivider(); ++i)
        DrawLine(painter, layout_.DividerX(i), top, bottom);
}

void ConnectorPainter::DrawRowBand(QPainter &painter, RowKind kind, int top, int height) const
{
    const int paneRight = layout_.PaneRight(LeftSide);
    const int paneLeft = layout_.PaneLeft(RightSide);
    painter.fillRect(start_, top, paneRight - start_, height,
                     ToQColor(colours_.CellColour(LeftSide, kind)));
    painter.fillRect(paneLeft, top, end_ - paneLeft, height,
                     ToQColor(colours_.CellColour(RightSide, kind)));
    if (layout_.ThreePanes()) {
        const int mergeLeft = layout_.PaneLeft(MergeSide);
        painter.fillRect(mergeLeft, top, layout_.PaneRight(MergeSide) - mergeLeft, height,
                         Qt::white);
    }
    DrawDividers(painter, top, top + height);
}

void ConnectorPainter::DrawFlat(QPainter &painter, RowKind kind, int top, int bottom) const
{
    const int height = bottom - top;
    const int paneRight = layout_.PaneRight(LeftSide);
    const int paneLeft = layout_.PaneLeft(RightSide);
    painter.fillRect(start_, top, paneRight - start_, height,
                     ToQColor(colours_.CellColour(LeftSide, kind)));
    painter.fillRect(paneLeft, top, end_ - paneLeft, height,
                     ToQColor(colours_.CellColour(RightSide, kind)));
    if (layout_.ThreePanes()) {
        const int mergeLeft = layout_.PaneLeft(MergeSide);
        painter.fillRect(mergeLeft, top, layout_.PaneRight(MergeSide) - mergeLeft, height,
                         ToQColor(colours_.EmptyBkColor()));
    }
    DrawDividers(painter, top, bottom);
}

void ConnectorPainter::DrawBlock(QPainter &painter, RowKind kind, int top, int bottom) const
{
    if (bottom <= top)
        return;
    // The limit itself still gets triangles: with flatLimit_ at 1000, a height of 1000 is drawn
    // with polygons and 1001 flat.
    if (bottom - top > flatLimit_) {
        DrawFlat(painter, kind, top, bottom);
        return;
    }
    const int mid = (top + bottom) / 2 - 1;
    // The triangles leave corners free, so the whole strip is filled before them.
    painter.fillRect(start_, top, end_ - start_, bottom - top, ToQColor(colours_.EmptyBkColor()));
    painter.setPen(Qt::NoPen);
    const bool leftShape = kind == RowKind::LeftOnly || kind == RowKind::Different;
    const bool rightShape = kind == RowKind::RightOnly || kind == RowKind::Different;
    // A one-sided triangle runs across the whole strip; two facing ones both end at middle_ and so
    // meet there.
    const int apexLeft = kind == RowKind::Different ? middle_ : end_;
    const int apexRight = kind == RowKind::Different ? middle_ : start_;
    if (leftShape) {
        painter.setBrush(ToQColor(colours_.CellColour(LeftSide, kind)));
        painter.drawPolygon(QPolygon({{start_, top}, {start_, bottom}, {apexLeft, mid}}));
    }
    if (rightShape) {
        painter.setBrush(ToQColor(colours_.CellColour(RightSide, kind)));
        painter.drawPolygon(QPolygon({{end_, top}, {end_, bottom}, {apexRight, mid}}));
    }
    painter.setBrush(Qt::NoBrush);
    if (layout_.ThreePanes() || kind == RowKind::Different) {
        DrawDividers(painter, top, bottom);
        return;
    }
    // One triangle spans the band: the line shows only where the triangle
    // has not reached the divider yet, above and below it.
    const int x0 = layout_.DividerX(0);
    // The gap at the divider grows in proportion to its distance from the triangle's base. With
    // start_ 100, end_ 140, x0 120, top 0, bottom 40 and mid 19, LeftOnly has reach 20 and span
    // 40, so uncovered is 20 * 19 / 40 = 9 and the line shows from 0 to 9 and from 31 to 40.
    const int reach = kind == RowKind::LeftOnly ? x0 - start_ : end_ - x0;
    const int span = end_ - start_;
    const int uncovered = span > 0 ? reach * (mid - top) / span : 0;
    DrawLine(painter, x0, top, top + uncovered);
    DrawLine(painter, x0, bottom - uncovered, bottom);
}

} // namespace lmx
