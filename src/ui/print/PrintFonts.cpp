#include "src/ui/print/PrintFonts.h"

#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/PaneMetrics.h"

#include <algorithm>
#include <cmath>

namespace lmx {

namespace {

// The panes' fonts (face, fallback, hinting) in pixel sizes rather than
// point sizes: a point size is resolved against each device it is drawn
// on, and the preview draws the printer's pixels scaled onto the screen.
QFont InPixels(QFont font, double points, int dpiY)
{
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(points * dpiY / 72.0))));
    return font;
}

} // namespace

PrintFonts MakePrintFonts(int dpiY)
{
    const AppSettings &settings = LiveSettings();
    const QString face = ToQString(settings.FontFace());
    const int points = settings.PrinterFontSize();
    return {InPixels(PaneTextFont(face, points), points, dpiY),
            InPixels(PaneSmallFont(face, points), points * 0.9, dpiY)};
}

} // namespace lmx
