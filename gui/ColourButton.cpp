/*
 * Keeps one colour and paints the whole button face with it: SetColour stores the value and
 * repaints, and paintEvent reads it back for both the fill and the focus rectangle.
 */
#include "gui/ColourButton.h"

#include "gui/QtColour.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace lmx {

namespace {

constexpr int FocusInset = 4;

} // namespace

ColourButton::ColourButton(QWidget *parent)
    : QPushButton(parent)
{}

void ColourButton::SetColour(lmx::Colour colour)
{
    // The top byte is dropped: 0xFF0000FF is kept as 0x0000FF, which is red in this byte order.
    colour_ = colour & 0xFFFFFF;
    repaint();
}

QSize ColourButton::sizeHint() const
{
    // Wide enough to read the colour as a swatch, as tall as a text button.
    const QSize text = QPushButton::sizeHint();
    // A text height of 24 gives 48 x 24; one of 15 gives 40 x 15.
    return QSize(std::max(text.height() * 2, 40), text.height());
}

void ColourButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QBrush fill(ToQColor(colour_));
    qDrawWinButton(&painter, rect(), palette(), isDown(), &fill);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(FocusInset, FocusInset, -FocusInset, -FocusInset);
        focus.backgroundColor = ToQColor(colour_);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

} // namespace lmx
