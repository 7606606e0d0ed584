// The scroll state of a difference view and its rules, as a plain value:
// which row is at the top, how many rows fit, and the first visible
// character column.  The view moves pixels by what these answer; the
// container's scroll bars show them.
#pragma once

namespace lmx {

// The columns a view scrolls through: positions 0..MaxColumn.
constexpr int MaxColumn = 1900;
// Horizontal steps: a line and a page of the scroll bars, and Left/Right.
constexpr int ColumnLineStep = 4;
constexpr int ColumnPageStep = 100;

struct ScrollPosition
{
    int rows = 0;    // rows of the model
    int visible = 0; // whole rows that fit
    int top = 0;     // the first visible row
    int column = 0;  // the first visible column, 0..MaxColumn

    // rows - visible, at least 0.
    int MaxTop() const { return rows > visible ? rows - visible : 0; }
    // The vertical bar shows only when some rows do not fit.
    bool NeedsVerticalBar() const { return rows > visible; }
    bool IsRowVisible(int row) const { return row >= top && row < top + visible; }

    // n clamped so that the top stays in [0, MaxTop]: [-top, MaxTop - top].
    int ClampRowStep(int n) const;
    // n clamped so that the column stays in [0, MaxColumn].
    int ClampColumnStep(int n) const;

    // The top row and the column back in their ranges (after the rows or
    // the visible rows changed, or a top set by EnsureVisible).
    void Clamp();

    // A row outside the visible rows comes to the middle: top = r -
    // visible / 2 (before Clamp).
    void EnsureVisible(int row);
    // Rows a..b: when a is above the top or b at or below the visible rows,
    // a block that fits in visible - 2 rows is centred, a longer one starts
    // one row below the top (before Clamp).
    void EnsureRangeVisible(int first, int last);
};

} // namespace lmx
