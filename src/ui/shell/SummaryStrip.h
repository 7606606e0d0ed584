// The overview strip's picture of a whole comparison: every pixel row
// stands for the model rows that map onto it, coloured by the kind of the
// last difference among them, with a frame around the current row.
//
// The pass over the rows (Build) makes one kind per pixel row; its cost is
// the rows', so the view keeps it until the model or the height changes.
// Render draws from those kinds alone, whatever the number of rows.
#pragma once

#include "src/engine/job/ComparisonJob.h"
#include "src/engine/settings/Colours.h"

#include <QColor>
#include <QImage>

#include <vector>

namespace lmx {

// Pixel rows [first, end).
struct PixelSpan
{
    int first = 0;
    int end = 0;
    friend bool operator==(const PixelSpan &, const PixelSpan &) = default;
};

// The pixel rows of row `row` of `rows` in a strip of `height` pixel rows:
// p = trunc(height row / rows + 0.5), at most height - 1; q the same for the
// next row, at least p + 1 and at most height; the last row ends at height.
PixelSpan SummaryRowSpan(int row, int rows, int height);

// The current row's frame: its span widened to at least five pixel rows
// (one more above, then below, in turn) and moved back inside [0, height].
PixelSpan SummaryFrameSpan(PixelSpan span, int height);

// The row under pixel row y of a strip `clientHeight` tall: rows y /
// clientHeight.
int SummaryRowAt(int y, int rows, int clientHeight);

// The system colours of the strip (button face, its shadow, the dark 3-D
// shadow) and the user's row colours.
struct SummaryColours
{
    QColor face;
    QColor shadow;
    QColor dark;
    Colour left = DefaultLeftBkColor;
    Colour right = DefaultRightBkColor;
    Colour change = DefaultChangeBkColor;
};

class SummaryStrip
{
public:
    // One kind per pixel row of a strip `height` pixel rows tall (the
    // client height less the top and bottom pixel rows): Same, overwritten
    // in row order by every difference row's kind.
    void Build(const std::vector<std::unique_ptr<ResultItem>> &items, int height);

    const std::vector<RowKind> &Kinds() const { return kinds_; }

    // The strip, width x (height + 2): the bars of the kinds, the current
    // row's frame (rows > 0), the top and the bottom pixel row.
    QImage Render(int width, int rows, int currentRow, const SummaryColours &colours) const;
    // The strip of a view without rows or before a comparison: the mean of
    // shadow and face, a face column at each side.
    static QImage RenderEmpty(int width, int height, const SummaryColours &colours);

private:
    std::vector<RowKind> kinds_;
};

} // namespace lmx
