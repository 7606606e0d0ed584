/*
 * Sets up a flat button that takes focus by Tab but not by click, and sizes its icon by the normal
 * image alone.
 */
#include "gui/HoverButton.h"

#include <QIcon>

namespace lmx {

HoverButton::HoverButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setFocusPolicy(Qt::TabFocus);
}

void HoverButton::SetImages(const QPixmap &image, const QPixmap &hotImage)
{
    QIcon icon(image);
    if (!hotImage.isNull())
        icon.addPixmap(hotImage, QIcon::Active);
    setIcon(icon);
    setIconSize(image.deviceIndependentSize().toSize());
}

} // namespace lmx
