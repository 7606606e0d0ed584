/*
 * Turns measured sizes and divider positions into rectangles, without touching a widget.
 * Everything hangs on TopRowHeight: the top row centres its controls in it, and the results area
 * and the summary strip start below it. The strip also takes its x from the results area's width,
 * so the fixed pixel amounts in these functions depend on one another and must change together.
 */
#include "src/ui/shell/PaneLayout.h"

#include <algorithm>

namespace lmx {

namespace {

constexpr int Margin = 8;
constexpr int SummaryWidth = 9;

// A control of height `height` centred in the top row.
int RowTop(const PaneMeasures &measures, int height)
{
    return (TopRowHeight(measures) - height) / 2 + Margin;
}

// From x = left to x = right, at least nothing.
QRect Span(int left, int right, int top, int height)
{
    return QRect(left, top, std::max(0, right - left), height);
}

} // namespace

int TopRowHeight(const PaneMeasures &measures)
{
    return std::max(measures.boxHeight, measures.button.height());
}

QRect ResultsArea(const PaneMeasures &measures)
{
    const int top = TopRowHeight(measures) + 16;
    // The 25 is the left margin of 8, a gap of 4, the strip's 9 and 4 more to its right; the 16 is
    // a margin on each side.
    const int width = measures.client.width() - (measures.viewSummary ? 25 : 16);
    const int height = measures.client.height() - top - Margin;
    return QRect(Margin, top, std::max(0, width), std::max(0, height));
}

TopRowPlacement PlaceTopRow(const PaneMeasures &measures, const TopRowInput &input)
{
    // Dividers are counted from the results area's left edge, which lies Margin pixels into the
    // pane.
    const int x1 = input.divider1 + Margin;
    const int x2 = input.divider2 + Margin;
    const int buttonTop = RowTop(measures, measures.button.height());
    const int boxTop = RowTop(measures, measures.boxHeight);
    const int indicatorTop = RowTop(measures, measures.indicator.height());

    // Each side: where its area starts (the indicator's place) and where its
    // button ends.
    const int rightEnd = measures.client.width() - (measures.viewSummary ? 17 : 8);
    // The right button ends flush with the results area: at a client width of 600 with the strip,
    // 600 - 17 = 583 = 8 + 575.
    const std::array<int, 3> starts{Margin, x1 + 5, x2 + 5};
    const std::array<int, 3> buttonEnds{x1 - 4, x2 - 4, rightEnd};

    TopRowPlacement placement;
    for (int side = 0; side < 3; ++side) {
        if (side == 1 && !input.showMergePane)
            continue;
        const int buttonLeft = buttonEnds[side] - measures.button.width();
        placement.buttons[side] = QRect(QPoint(buttonLeft, buttonTop), measures.button);
        int boxLeft = starts[side];
        if (input.indicatorShown[side]) {
            placement.indicators[side] = QRect(QPoint(boxLeft, indicatorTop), measures.indicator);
            // A fixed step: the default indicator's width of 9 plus a gap of 8.
            boxLeft += 17;
        }
        placement.boxes[side] = Span(boxLeft, buttonLeft - Margin, boxTop, measures.boxHeight);
    }
    return placement;
}

std::optional<QRect> SummaryArea(const PaneMeasures &measures, const SummaryInput &input)
{
    if (!measures.viewSummary)
        return std::nullopt;
    const QRect results = ResultsArea(measures);
    const int x = results.width() + 12;
    const int rowHeight = TopRowHeight(measures);
    const int height = measures.client.height();
    int top;
    int bottom;
    // The scroll bar decides first, whatever the other flags say. With a top row of 25, arrows of
    // 17 and a client height of 400, the strip runs from 59 to 357.
    if (input.needsVerticalScrollBar) {
        top = rowHeight + 16 + input.arrowHeight + 1;
        bottom = height - 2 * input.arrowHeight - 9;
    } else if (!input.compared) {
        top = rowHeight + 18;
        bottom = height - 10;
    } else if (!input.hasRows) {
        return std::nullopt;
    } else {
        top = rowHeight + 17;
        bottom = top + input.totalRowHeight + 2;
    }
    return QRect(x, top, SummaryWidth, std::max(0, bottom - top));
}

} // namespace lmx
