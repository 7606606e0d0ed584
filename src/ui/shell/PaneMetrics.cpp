#include "src/ui/shell/PaneMetrics.h"

#include "src/engine/settings/AppSettings.h"
#include "src/engine/text/DisplayRuns.h"
#include "src/platform/QtString.h"

#include <QFontDatabase>
#include <QFontMetrics>

#include <algorithm>

namespace lmx {

int DecimalDigits(int rows)
{
    int digits = 0;
    for (; rows > 0; rows /= 10)
        ++digits;
    return digits;
}

int PaneMetrics::NumberColumnWidth(int rows) const
{
    return DecimalDigits(rows) * digitWidth;
}

namespace {

QFont PaneFont(const QString &face, double pointSize)
{
    QFont font = face.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QFont(face);
    font.setStyleHint(QFont::TypeWriter);
    // Whole-pixel advances: columns line up from row to row, and scrolling
    // by whole characters moves whole pixels.
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPointSizeF(pointSize);
    return font;
}

int WidthOf(const QFontMetrics &metrics, char32_t c)
{
    return metrics.horizontalAdvance(QChar(static_cast<char16_t>(c)));
}

} // namespace

QFont PaneTextFont(const QString &face, int pointSize)
{
    return PaneFont(face, pointSize);
}

QFont PaneSmallFont(const QString &face, int pointSize)
{
    return PaneFont(face, pointSize * 0.9);
}

PaneMetrics MeasurePaneFonts(const QFont &textFont, const QFont &smallFont, QPaintDevice *device,
                             int horizontalResolution, int verticalResolution)
{
    const QFontMetrics text = device ? QFontMetrics(textFont, device) : QFontMetrics(textFont);
    const QFontMetrics small = device ? QFontMetrics(smallFont, device) : QFontMetrics(smallFont);
    PaneMetrics m;
    m.textFont = textFont;
    m.smallFont = smallFont;
    m.rowHeight = std::max(text.height(), 1);
    m.charWidth = std::max(text.averageCharWidth(), 1);
    m.ascent = text.ascent();
    m.spaceWidth = std::max(text.horizontalAdvance(QLatin1Char(' ')), 1);
    m.tabMarkWidth = WidthOf(text, TabMark);
    m.dotWidth = WidthOf(text, SpaceMark);
    m.pilcrowWidth = WidthOf(text, LineEndMark);
    m.digitWidth = small.horizontalAdvance(QLatin1Char('9'));
    m.smallHeight = small.height();
    m.smallAscent = small.ascent();
    // Fractional advances would drift off the grid over a whole line.
    m.asciiGrid = m.tabMarkWidth == m.spaceWidth && m.dotWidth == m.spaceWidth &&
                  text.horizontalAdvance(QString(64, QLatin1Char('m'))) == 64 * m.spaceWidth;
    for (char c = '!'; c <= '~' && m.asciiGrid; ++c)
        m.asciiGrid = text.horizontalAdvance(QLatin1Char(c)) == m.spaceWidth;
    m.horizontalResolution = horizontalResolution;
    m.verticalResolution = verticalResolution;
    return m;
}

PaneMetrics ScreenPaneMetrics()
{
    const AppSettings &settings = LiveSettings();
    const QString face = ToQString(settings.FontFace());
    return MeasurePaneFonts(PaneTextFont(face, settings.FontSize()),
                            PaneSmallFont(face, settings.FontSize()), nullptr);
}

} // namespace lmx
