/*
 * Builds the pane fonts and measures them into one PaneMetrics value. MeasurePaneFonts first takes
 * the plain sizes, then decides whether ASCII text lies on a column grid, and only for the screen
 * looks up glyph indexes for the grid and the digits. Those lookups rely on the earlier results,
 * so the order matters. An invalid gridFont or digitFont means that no complete glyph set was
 * found.
 */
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
    // 1000 gives 4; zero and negative counts never enter the loop and give 0.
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
    // Steers Qt towards a typewriter face when the named one is not installed.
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

// Answers 0 for a character the font lacks, as glyph 0 is a font's missing-glyph slot, and also
// for one that does not map to exactly one glyph.
std::uint32_t GlyphOf(const QRawFont &font, char32_t c)
{
    const QList<quint32> glyphs =
        font.glyphIndexesForString(QString(QChar(static_cast<char16_t>(c))));
    return glyphs.size() == 1 ? glyphs.front() : 0;
}

// The glyphs of the grid, when the raw font has every one of them.
void TakeGridGlyphs(PaneMetrics &m)
{
    QRawFont font = QRawFont::fromFont(m.textFont);
    if (!font.isValid())
        return;
    for (char32_t c = ' '; c < 127; ++c) {
        m.asciiGlyphs[c] = GlyphOf(font, c);
        if (m.asciiGlyphs[c] == 0)
            return;
    }
    m.tabMarkGlyph = GlyphOf(font, TabMark);
    m.spaceMarkGlyph = GlyphOf(font, SpaceMark);
    if (m.tabMarkGlyph == 0 || m.spaceMarkGlyph == 0)
        return;
    // Set last: an early return above may leave some glyphs filled in, so only a valid gridFont
    // tells that the set is complete.
    m.gridFont = font;
}

void TakeDigitGlyphs(PaneMetrics &m, const QFontMetrics &small)
{
    QRawFont font = QRawFont::fromFont(m.smallFont);
    if (!font.isValid())
        return;
    for (char c = '0'; c <= '9'; ++c) {
        const std::uint32_t glyph = GlyphOf(font, static_cast<char32_t>(c));
        if (glyph == 0 || small.horizontalAdvance(QLatin1Char(c)) != m.digitWidth)
            return;
        m.digitGlyphs[c - '0'] = glyph;
    }
    // Single advances are rounded to whole pixels; measuring the run as a whole reveals fractions
    // or kerning that ten equal digits hide.
    if (small.horizontalAdvance(QStringLiteral("0123456789")) != 10 * m.digitWidth)
        return;
    m.digitFont = font;
}

} // namespace

QFont PaneTextFont(const QString &face, int pointSize)
{
    return PaneFont(face, pointSize);
}

QFont PaneSmallFont(const QString &face, int pointSize)
{
    // The fraction is kept: 11 points give 9.9.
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
    // An advance of 7.2 would round to 7 for each character and pass here, but 64 of them make
    // about 461 instead of 448, which the test above catches.
    for (char c = '!'; c <= '~' && m.asciiGrid; ++c)
        m.asciiGrid = text.horizontalAdvance(QLatin1Char(c)) == m.spaceWidth;
    m.horizontalResolution = horizontalResolution;
    m.verticalResolution = verticalResolution;
    if (!device) {
        if (m.asciiGrid)
            TakeGridGlyphs(m);
        TakeDigitGlyphs(m, small);
    }
    return m;
}

PaneMetrics ScreenPaneMetrics()
{
    // Reads the settings at each call; the result is a snapshot that does not follow later
    // changes.
    const AppSettings &settings = LiveSettings();
    const QString face = ToQString(settings.FontFace());
    return MeasurePaneFonts(PaneTextFont(face, settings.FontSize()),
                            PaneSmallFont(face, settings.FontSize()), nullptr);
}

} // namespace lmx
