// The difference view's plain geometry: where its dividers and panes
// stand, and where the message panel of a window without rows goes.
// Shared by the view, its container's bar strip and printing.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

namespace lmx {

// Where the dividers stand, as fractions of the view's width: f0 between
// the two panes, f1 and f2 around the merge pane with three.
struct DividerFractions
{
    float f0 = 0.5f;
    float f1 = 0.33f;
    float f2 = 0.67f;
};
// Keeps every pane at least 100 pixels wide (as far as the width allows):
// two panes clamp f0, three keep f1 and f2 100 pixels from the edges and
// from each other.  A width of 0 changes nothing.
void ApplyDividerRules(DividerFractions &fractions, int width, bool threePanes);
// A divider's x: width x fraction, rounded.
int DividerPosition(float fraction, int width);
// The fraction that puts a dragged divider at x: (x + 0.5) / width.  The
// rules apply next.
float DraggedFraction(int x, int width);

// No divider (under a point, or dragged).
constexpr int NoDivider = -1;
// A divider is under the pointer closer than this.
constexpr int DividerGrip = 4;

// The panes of a view `width` wide, from fractions the rules were applied
// to.  Two panes: pane 0 spans [0, x0), the divider line is pixel x0, pane 2
// spans [x0 + 1, width).  Three panes: pane 0 [0, x1), pane 1 [x1 + 1, x2),
// pane 2 [x2 + 1, width); x0 then stays where it was and plays no part.
class PaneGeometry
{
public:
    PaneGeometry(const DividerFractions &fractions, int width, bool threePanes);

    int Width() const { return width_; }
    bool ThreePanes() const { return threePanes_; }
    // The x of divider 0, 1 or 2.
    int DividerX(int i) const { return x_[i]; }
    // The first and the last divider of the mode (both 0 with two panes).
    int FirstDivider() const { return threePanes_ ? 1 : 0; }
    int LastDivider() const { return threePanes_ ? 2 : 0; }

    // The pane of side 0, 1 or 2 as [left, right); pane 1 is empty with two
    // panes.
    int PaneLeft(int side) const;
    int PaneRight(int side) const;

    // The divider of the mode within DividerGrip of x, or NoDivider.
    int DividerAt(int x) const;
    // The side of the pane at x: 0 left of the first divider, 1 before the
    // second with three panes, else 2.
    int SideAt(int x) const;

private:
    int width_;
    bool threePanes_;
    std::array<int, 3> x_{};
};

// The message panel of a view without rows: lines of text (and an icon)
// centred in a framed box.
struct MessagePanelLayout
{
    QRect panel;
    QPoint firstLine; // the top left of the first line
    QPoint icon;      // the icon's top left, when there is one
};
// `widestLine` and `lineHeight` in the panel's font, the client size of the
// view; a 32-pixel icon stands left of the text when `withIcon`.
MessagePanelLayout LayOutMessagePanel(QSize client, int widestLine, int lines, int lineHeight,
                                      bool withIcon);

} // namespace lmx
