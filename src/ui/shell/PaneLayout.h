// Where the selection pane puts its controls, as plain arithmetic on
// measured sizes (pane client coordinates, pixels).
//
// One top row holds the three path boxes, each with its browse button and
// side indicator, lined up with the panes of the difference view below:
// the left box ends before the first divider, the merge box (with the merge
// pane only) between the dividers, the right box after the second.  Below
// the row lies the results area, and to its right the summary strip.
#pragma once

#include <QRect>
#include <QSize>

#include <array>
#include <optional>

namespace lmx {

struct PaneMeasures
{
    QSize client;      // the pane's client size
    int boxHeight = 0; // the height of box 0
    QSize button;      // a browse button's size
    QSize indicator{9, 11};
    bool viewSummary = true;
};

// The top row's height: the taller of box 0 and the left browse button.
int TopRowHeight(const PaneMeasures &measures);
// The results container: from (8, R + 16) to 8 pixels above the bottom, 25
// pixels narrower than the pane with the summary strip, 16 without.
QRect ResultsArea(const PaneMeasures &measures);

// What the top row lines up with.
struct TopRowInput
{
    // The first and second divider of the difference view, in its own
    // coordinates (the results area's); both the one divider with two panes.
    int divider1 = 0;
    int divider2 = 0;
    bool showMergePane = false;
    // Whether each side's indicator shows an image.
    std::array<bool, 3> indicatorShown{};
};

// Per side: the box, its browse button and its indicator; none for a hidden
// control (the merge side without the merge pane, an indicator without an
// image).
struct TopRowPlacement
{
    std::array<std::optional<QRect>, 3> boxes;
    std::array<std::optional<QRect>, 3> buttons;
    std::array<std::optional<QRect>, 3> indicators;
};
TopRowPlacement PlaceTopRow(const PaneMeasures &measures, const TopRowInput &input);

// What the summary strip's height depends on.
struct SummaryInput
{
    bool needsVerticalScrollBar = false; // the difference view's
    int arrowHeight = 0;                 // a vertical scroll-bar arrow's height
    bool compared = false;               // the window's state is "compared"
    bool hasRows = false;
    int totalRowHeight = 0; // the view's rows, all of them, in pixels
};
// The summary strip, 9 pixels wide, 4 pixels right of the results area:
// beside the scroll bar's track when the view scrolls, else beside the whole
// area before a comparison, else as tall as the rows.  None without the
// strip or, once compared, without rows.
std::optional<QRect> SummaryArea(const PaneMeasures &measures, const SummaryInput &input);

} // namespace lmx
