// The engine's colours (0x00BBGGRR, red in the low byte) as Qt's and back.
// QColor(QRgb) reads 0xAARRGGBB, so a plain cast would swap red and blue.
#pragma once

#include "src/engine/settings/Colours.h"

#include <QColor>

namespace lmx {

inline QColor ToQColor(Colour colour)
{
    return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour));
}

inline Colour FromQColor(const QColor &colour)
{
    return MakeColour(colour.red(), colour.green(), colour.blue());
}

} // namespace lmx
