/*
 * Computes pixel positions from the view's width alone, without touching a widget. Fractions first
 * go through ApplyDividerRules, which writes the corrected values back, and PaneGeometry then
 * rounds them once into pixels that its pane and hit queries share. The message panel is laid out
 * separately from text measures the caller supplies.
 */
#include "src/ui/shell/DiffViewGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace lmx {

namespace {

constexpr float MinimumPane = 100.0f;

} // namespace

void ApplyDividerRules(DividerFractions &fractions, int width, bool threePanes)
{
    if (width <= 0)
        return;
    const auto w = static_cast<float>(width);
    if (!threePanes) {
        float x = w * fractions.f0;
        x = std::max(x, MinimumPane);
        // The right-hand limit is applied last, so below 200 pixels the left pane gives way: at
        // width 150, x goes 75, 100, 50 and f0 becomes 1/3.
        x = std::min(x, w - MinimumPane);
        fractions.f0 = x / w;
        return;
    }
    float b = std::min(w * fractions.f2, w - MinimumPane);
    const float a = std::max(std::min(w * fractions.f1, b - MinimumPane), MinimumPane);
    // Too narrow for three panes, the right one shrinks: at width 250, b is 150, a is 100, and b
    // is then pushed to 200, leaving pane 2 about 50 pixels.
    b = std::max(b, a + MinimumPane);
    fractions.f1 = a / w;
    fractions.f2 = b / w;
}

int DividerPosition(float fraction, int width)
{
    return static_cast<int>(static_cast<float>(width) * fraction + 0.5f);
}

float DraggedFraction(int x, int width)
{
    return width > 0 ? (static_cast<float>(x) + 0.5f) / static_cast<float>(width) : 0.5f;
}

PaneGeometry::PaneGeometry(const DividerFractions &fractions, int width, bool threePanes)
    : width_(width)
    , threePanes_(threePanes)
    , x_{DividerPosition(fractions.f0, width), DividerPosition(fractions.f1, width),
         DividerPosition(fractions.f2, width)}
{}

int PaneGeometry::PaneLeft(int side) const
{
    switch (side) {
    case 0:
        return 0;
    case 1:
        return threePanes_ ? x_[1] + 1 : x_[0];
    default:
        return x_[LastDivider()] + 1;
    }
}

int PaneGeometry::PaneRight(int side) const
{
    switch (side) {
    case 0:
        return x_[FirstDivider()];
    case 1:
        return threePanes_ ? x_[2] : x_[0];
    default:
        return width_;
    }
}

int PaneGeometry::DividerAt(int x) const
{
    for (int i = FirstDivider(); i <= LastDivider(); ++i) {
        if (std::abs(x - x_[i]) < DividerGrip)
            return i;
    }
    return NoDivider;
}

int PaneGeometry::SideAt(int x) const
{
    if (x < x_[FirstDivider()])
        return 0;
    if (threePanes_ && x < x_[2])
        return 1;
    return 2;
}

MessagePanelLayout LayOutMessagePanel(QSize client, int widestLine, int lines, int lineHeight,
                                      bool withIcon)
{
    constexpr int IconShare = 44; // the icon and its gap before the text
    const int b = widestLine + (withIcon ? IconShare : 0);
    const int t = lines * lineHeight;
    // Beside one 16-pixel line the icon decides the height: 72 is 32 plus 20 above and below, and
    // the text starts 28 down, so both are centred.
    const int height = withIcon && t < 32 ? 72 : t + 40;
    const int left = (client.width() - b) / 2 - 12;
    const int top = (client.height() - height) / 2;
    MessagePanelLayout layout;
    layout.panel = QRect(left, top, b + 24, height);
    layout.firstLine = QPoint(left + (withIcon ? 56 : 12), top + (height - t) / 2);
    layout.icon = QPoint(left + 12, top + 20);
    return layout;
}

} // namespace lmx
