// The one painter of a text row's pane cells: the change marker, the line
// number, the gap and the text with its changed characters and white-space
// marks.  It draws on any QPainter with the fonts, resolution and options it
// is given, so the panes on screen and the printed pages look alike; it
// keeps nothing of the rows it draws.
//
// A pane row of side s, from its left edge: the marker cell (15 pixels,
// only with markers on, never on side 1), the number cell (the number-column
// width, only when numbers are shown, never on side 1), a gap of 4 pixels
// (scaled), then the text area up to the right edge given.
#pragma once

#include "src/engine/settings/Colours.h"
#include "src/engine/text/DisplayRuns.h"
#include "src/engine/text/TextRow.h"
#include "src/ui/shell/PaneMetrics.h"

class QPainter;

namespace lmx {

class AppSettings;

// ShowLineNumbers: row index, the side's line number, none.
enum class NumberMode { Rows = 0, FileLines = 1, None = 2 };

constexpr int MarkerCellWidth = 15;
constexpr int TextGap = 4; // scaled

// The display settings of one paint.
struct TextPaintOptions
{
    NumberMode numbers = NumberMode::None;
    LineStyle lineStyle;
    bool highlightChanges = true;
    bool markers = true; // off when printing

    static TextPaintOptions FromSettings(const AppSettings &settings);
};

// The side whose line a row shows on `side` (a side that shows the other
// side's line: side 2 for pane 0, side 0 for panes 1 and 2), or -1 when it
// shows none.
int ShownSide(const TextRow &row, int side);

class TextRowPainter
{
public:
    // `rows` is the model's row count, which the number width follows.
    TextRowPainter(const PaneMetrics &metrics, const TextPaintOptions &options,
                   const Colours &colours, int rows);

    const PaneMetrics &Metrics() const { return metrics_; }
    int NumberWidth() const { return numberWidth_; }
    // The cells before the text of a pane row of `side`: marker, number, gap.
    int TextIndent(int side) const;

    // Draws side `side` of row `index` into [left, right) x one row from
    // `top`; the text starts at its area's left + xOrigin (the horizontal
    // scroll, 0 or less).  Leaves the painter without a clip.
    void DrawPaneRow(QPainter &painter, const TextRow &row, int index, int side, int left,
                     int right, int top, int xOrigin) const;

private:
    void DrawMarker(QPainter &painter, const TextRow &row, int side, int x, int top) const;
    void DrawNumber(QPainter &painter, const TextRow &row, int index, int side, int x,
                    int top) const;
    class LinePainter;
    // Where a line's runs ended, and how: LineEnd, Cut, or Text for neither.
    struct Tail
    {
        int x = 0;
        DisplayRunKind kind = DisplayRunKind::Text;
    };
    void DrawText(QPainter &painter, const TextRow &row, int side, int left, int right, int top,
                  int xOrigin) const;
    // The runs of a line drawn from x, until the area's right edge.
    Tail DrawGridRuns(LinePainter &line, DisplayRuns &runs, int x) const;
    Tail DrawMeasuredRuns(LinePainter &line, DisplayRuns &runs, int x) const;

    const PaneMetrics &metrics_;
    TextPaintOptions options_;
    const Colours &colours_;
    int numberWidth_;
};

} // namespace lmx
