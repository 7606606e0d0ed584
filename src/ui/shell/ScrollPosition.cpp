/*
 * Keeps a view's scroll position in range and picks a new top row when a row or a block must be
 * shown; the Ensure methods may leave the top out of range until Clamp runs.
 */
#include "src/ui/shell/ScrollPosition.h"

#include <algorithm>

namespace lmx {

namespace {

// value clamped to [low, high]; high wins when the range is empty.
int ClampTo(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

} // namespace

int ScrollPosition::ClampRowStep(int n) const
{
    return ClampTo(n, -top, MaxTop() - top);
}

int ScrollPosition::ClampColumnStep(int n) const
{
    return ClampTo(n, -column, MaxColumn - column);
}

void ScrollPosition::Clamp()
{
    top = std::max(std::min(top, MaxTop()), 0);
    column = std::max(std::min(column, MaxColumn), 0);
}

void ScrollPosition::EnsureVisible(int row)
{
    if (!IsRowVisible(row))
        top = row - visible / 2;
}

void ScrollPosition::EnsureRangeVisible(int first, int last)
{
    if (first >= top && last < top + visible)
        return;
    // With 20 visible, rows 50 to 53 fit, so top = 50 - 16 / 2 = 42.
    const bool fits = last - first + 1 <= visible - 2;
    top = fits ? first - (visible + first - last - 1) / 2 : first - 1;
}

} // namespace lmx
