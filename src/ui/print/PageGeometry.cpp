/*
 * Computes the positions on a page from the printer's sizes, in whole pixels and relative to the
 * corner inside the margins.
 */
#include "src/ui/print/PageGeometry.h"

#include <algorithm>

namespace lmx {

PageGeometry LayOutPage(const PrinterPage &printer, int smallHeight, int rowHeight, int rowsPerPage)
{
    PageGeometry page;
    page.left = printer.dpiX / 2;
    page.top = printer.dpiY / 2;
    page.width = std::max(0, printer.printableWidth - 2 * page.left);
    page.smallHeight = smallHeight;
    // Multiplying first loses less to rounding: 150 dpi gives 300 / 96 = 3, dividing first would
    // give 2.
    page.gap = 2 * printer.dpiY / 96;
    page.penWidth = std::max(1, printer.dpiX / 100);
    page.headerRuleY = smallHeight + page.gap;
    page.rowsTop = 2 * smallHeight;
    page.rowsHeight = rowHeight * rowsPerPage;
    page.footerY = printer.printableHeight - 2 * page.top - smallHeight;
    page.footerRuleY = page.footerY - page.gap;
    return page;
}

} // namespace lmx
