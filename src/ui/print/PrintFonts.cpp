#include "src/ui/print/PrintFonts.h"

#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace lmx {

namespace {

// Pixel sizes rather than point sizes: a point size is resolved against
// each device it is drawn on, and the preview draws the printer's pixels
// scaled onto the screen.
QFont FontOfPixels(const QString &face, double points, int dpiY)
{
    QFont font(face);
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpiY / 72.0))));
    return font;
}

} // namespace

PrintFonts MakePrintFonts(int dpiY)
{
    const AppSettings &settings = LiveSettings();
    QString face = ToQString(settings.FontFace());
    if (face.isEmpty())
        face = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const int points = settings.PrinterFontSize();
    return {FontOfPixels(face, points, dpiY), FontOfPixels(face, points * 0.9, dpiY)};
}

} // namespace lmx
