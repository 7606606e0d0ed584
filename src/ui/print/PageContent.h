// What a comparison window gives its printed pages: its rows, drawn with
// the printer's fonts and resolution by the same painters that draw them on
// the screen, without the change markers.  A content draws with parameters
// of its own and changes nothing of the window's view or the settings, so a
// window repainted while its pages are made looks as before.
#pragma once

#include "src/ui/print/PrintFonts.h"

class QPainter;

namespace lmx {

class PageContent
{
public:
    virtual ~PageContent() = default;

    // The rows to print; fixed from the content's making.
    virtual int RowCount() const = 0;
    // Readies the drawing for a device of dpiX x dpiY dots per inch with
    // `fonts`; answers the row height in its pixels (at least 1).
    virtual int PrepareRows(const PrintFonts &fonts, int dpiX, int dpiY) = 0;
    // Draws rows [first, end) side by side in a band `width` pixels wide,
    // row `first` at y 0, one row height each; after PrepareRows.
    virtual void DrawRows(QPainter &painter, int width, int first, int end) const = 0;
    // Whether the rows are still those the content was made of: false once
    // the window's model changed (a new comparison), which ends a print run.
    virtual bool IsCurrent() const { return true; }
};

} // namespace lmx
