// The fonts of the text panes and the measures taken from them on one
// device: the screen, where a logical pixel is the "96 dpi" pixel, or a
// printer, whose widths scale by its resolution / 96.
#pragma once

#include <QFont>
#include <QRawFont>

#include <array>
#include <cstdint>

class QPaintDevice;

namespace lmx {

// A margin of so many pixels at 96 dpi, on a device of `resolution` dots
// per inch (integer multiply-divide).
constexpr int ScaledBy(int pixels, int resolution)
{
    return pixels * resolution / 96;
}

struct PaneMetrics
{
    QFont textFont;
    QFont smallFont; // nine tenths of the text font: the numbers
    int rowHeight = 1;
    int charWidth = 1; // the text font's average character width
    int ascent = 0;
    int spaceWidth = 1;
    int tabMarkWidth = 0; // the white-space marks in the text font
    int dotWidth = 0;
    int pilcrowWidth = 0;
    int digitWidth = 0; // "9" in the small font
    int smallHeight = 0;
    int smallAscent = 0;
    // Every printable ASCII character and the two marks drawn in space
    // cells (the tab mark and the middle dot) advance by spaceWidth: an
    // ASCII line lies on a grid of columns and can be drawn in one piece.
    bool asciiGrid = false;
    // On the screen, the grid's glyphs: the font as the screen draws it and
    // the glyph of each ASCII character and of the marks drawn in space
    // cells, so that a grid line is drawn without being shaped again.
    // Invalid elsewhere (a printer's font is drawn as text).
    QRawFont gridFont;
    std::array<std::uint32_t, 128> asciiGlyphs{};
    std::uint32_t tabMarkGlyph = 0;
    std::uint32_t spaceMarkGlyph = 0;
    // Likewise the digits of the small font, when they share one advance
    // (digitWidth).
    QRawFont digitFont;
    std::array<std::uint32_t, 10> digitGlyphs{};
    int horizontalResolution = 96;
    int verticalResolution = 96;

    int ScaledX(int pixels) const { return ScaledBy(pixels, horizontalResolution); }
    int ScaledY(int pixels) const { return ScaledBy(pixels, verticalResolution); }
    // The width of the number cell for a model of `rows` rows: its decimal
    // digits times the width of "9"; 0 without rows.
    int NumberColumnWidth(int rows) const;
};

// The digits of rows in decimal; 0 for no rows.
int DecimalDigits(int rows);

// The text font at `pointSize` points and the small font at nine tenths,
// face `face` (an empty face takes the system's fixed font).
QFont PaneTextFont(const QString &face, int pointSize);
QFont PaneSmallFont(const QString &face, int pointSize);

// Measures both fonts on `device` (null: the screen) at the given
// resolutions.
PaneMetrics MeasurePaneFonts(const QFont &textFont, const QFont &smallFont, QPaintDevice *device,
                             int horizontalResolution = 96, int verticalResolution = 96);

// The screen's fonts from the settings FontFace and FontSize.
PaneMetrics ScreenPaneMetrics();

} // namespace lmx
