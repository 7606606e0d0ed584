/*
 * Keeps images by slot and paints the shown one over a filled background; a change of slot
 * schedules the repaint.
 */
#include "gui/StaticImage.h"

#include <QPainter>

namespace lmx {

StaticImage::StaticImage(QWidget *parent)
    : QWidget(parent)
{
    // Qt then skips clearing the background, so paintEvent must fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void StaticImage::SetImage(int slot, const QPixmap &image)
{
    if (slot < 0 || slot >= SlotCount)
        return;
    images_[slot] = image;
    Show(slot);
}

void StaticImage::Show(int slot)
{
    const int shown = slot >= 0 && slot < SlotCount ? slot : -1;
    if (shown == shown_)
        return;
    shown_ = shown;
    update();
}

QSize StaticImage::sizeHint() const
{
    return shown_ >= 0 ? images_[shown_].deviceIndependentSize().toSize() : QSize(9, 11);
}

void StaticImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().button());
    if (shown_ < 0 || images_[shown_].isNull())
        return;
    const QPixmap &image = images_[shown_];
    const QSize size = image.deviceIndependentSize().toSize();
    // Width 20 and image 9 give x = 5; an image of 26 gives -3 and is cut on both sides.
    painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, image);
}

} // namespace lmx
