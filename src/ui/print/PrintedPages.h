// The pages of one comparison on one printer: the content made ready for
// the printer's resolution, the pagination from its printable area, and the
// drawing of each page (header, rows, footer).  The print run and the
// preview draw the very same pages.
#pragma once

#include "src/ui/print/HeaderFooter.h"
#include "src/ui/print/PageGeometry.h"
#include "src/ui/print/Pagination.h"
#include "src/ui/print/PrintFonts.h"

class QPainter;
class QPrinter;

namespace lmx {

class PageContent;

// The printable area and resolution of `printer`'s page layout.
PrinterPage PrinterPageOf(const QPrinter &printer);

class PrintedPages
{
public:
    // `content` is borrowed and must outlive the pages.
    PrintedPages(PageContent &content, const PrinterPage &printer, PageTexts texts);

    const PrinterPage &Printer() const { return printer_; }
    const PageGeometry &Geometry() const { return geometry_; }
    int RowHeight() const { return rowHeight_; }
    int RowsPerPage() const { return rowsPerPage_; }
    int PageCount() const { return pageCount_; }
    // The rows of page `page`.
    RowSpan Rows(int page) const;
    // False once the content's rows are no longer the window's.
    bool IsCurrent() const;

    // Draws page `page` (1 to PageCount) with the painter's origin at the
    // printable area's top-left corner, in the printer's pixels.  The
    // painter's state is as before afterwards.
    void Draw(QPainter &painter, int page) const;

private:
    PageContent &content_;
    PrinterPage printer_;
    PageTexts texts_;
    PrintFonts fonts_;
    int rows_;
    int rowHeight_;
    int rowsPerPage_;
    int pageCount_;
    PageGeometry geometry_;
};

} // namespace lmx
