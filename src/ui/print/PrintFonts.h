// The fonts of printed rows and of the page's header and footer.
#pragma once

#include <QFont>

namespace lmx {

// The fonts of printed rows: the text font at PrinterFontSize and the small
// font at nine tenths of it, both sized in the printer's pixels, so that a
// page measures and draws alike on the printer and, scaled, in the preview.
struct PrintFonts
{
    QFont text;
    QFont small;
};

// PrintFonts of the settings' FontFace and PrinterFontSize for a device of
// `dpiY` dots per inch (an empty face takes the system's fixed font).
PrintFonts MakePrintFonts(int dpiY);

} // namespace lmx
