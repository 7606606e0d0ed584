// The difference view's plain geometry: where its dividers stand, and where
// the message panel of a window without rows goes.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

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
