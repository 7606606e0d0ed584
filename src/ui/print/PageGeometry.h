// Where the parts of a printed page lie, in the printer's pixels.
//
// A page is the printer's printable area less half an inch on every side.
// From its top-left corner: the header line (one small-font line) with a
// rule under it, the rows from two small-font heights down, and at the
// bottom the footer line with a rule above it.  Every width that the row
// painter scales (margins of the cells, the connector) is scaled by the
// printer's resolution / 96, as a screen pixel is 1/96 inch.
#pragma once

namespace lmx {

// What the printer offers: its printable area and its resolution.
struct PrinterPage
{
    int printableWidth = 0;
    int printableHeight = 0;
    int dpiX = 96;
    int dpiY = 96;
};

struct PageGeometry
{
    // The half-inch margins: where the page starts within the printable
    // area.  Everything below is relative to that corner.
    int left = 0;
    int top = 0;
    int width = 0; // the printable width less both margins
    int smallHeight = 0;
    int gap = 0;      // between a text line and its rule: 2 pixels at 96 dpi
    int penWidth = 1; // of the rules: 1/100 inch, at least one pixel
    int headerRuleY = 0;
    int rowsTop = 0;    // two small-font heights
    int rowsHeight = 0; // the rows of a full page
    int footerY = 0;    // the top of the footer line
    int footerRuleY = 0;
};

PageGeometry LayOutPage(const PrinterPage &printer, int smallHeight, int rowHeight,
                        int rowsPerPage);

} // namespace lmx
