/*
 * Fixes the pagination once, in the constructor, from the content's row height and the printer's
 * printable area, then draws any page from those stored numbers. The content is measured before
 * the pages are counted, and drawing changes none of the results, so pages can be drawn in any
 * order and repeatedly.
 */
#include "src/ui/print/PrintedPages.h"

#include "src/ui/print/PageContent.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace lmx {

PrinterPage PrinterPageOf(const QPrinter &printer)
{
    // The painter's origin on a printer is the printable area's corner.
    return {printer.width(), printer.height(), printer.logicalDpiX(), printer.logicalDpiY()};
}

// Members are initialised in the order of their declaration, so fonts_ must stay declared before
// rowHeight_, which is measured with it. A height below 1 is raised to 1, which keeps zero out of
// the pagination.
PrintedPages::PrintedPages(PageContent &content, const PrinterPage &printer, PageTexts texts)
    : content_(content)
    , printer_(printer)
    , texts_(std::move(texts))
    , fonts_(MakePrintFonts(printer.dpiY))
    , rows_(content.RowCount())
    , rowHeight_(std::max(1, content.PrepareRows(fonts_, printer.dpiX, printer.dpiY)))
{
    const int smallHeight = QFontMetrics(fonts_.small).height();
    // The lmx:: is needed here and below: the class's own RowsPerPage and PageCount hide the
    // functions of the same names.
    rowsPerPage_ = lmx::RowsPerPage(printer.printableHeight, smallHeight, printer.dpiY, rowHeight_);
    pageCount_ = lmx::PageCount(rows_, rowsPerPage_);
    geometry_ = LayOutPage(printer, smallHeight, rowHeight_, rowsPerPage_);
}

RowSpan PrintedPages::Rows(int page) const
{
    return RowsOfPage(page, rowsPerPage_, rows_);
}

bool PrintedPages::IsCurrent() const
{
    return content_.IsCurrent();
}

void PrintedPages::Draw(QPainter &painter, int page) const
{
    painter.save();
    painter.translate(geometry_.left, geometry_.top);
    DrawHeaderAndFooter(painter, geometry_, fonts_.small, texts_, page, pageCount_);
    const RowSpan rows = Rows(page);
    // A page without rows still gets its header and footer.
    if (rows.first < rows.end) {
        painter.translate(0, geometry_.rowsTop);
        // Set after the move, so its origin is the rows' corner; intersecting keeps a clip the
        // caller has set.
        painter.setClipRect(0, 0, geometry_.width, geometry_.rowsHeight, Qt::IntersectClip);
        content_.DrawRows(painter, geometry_.width, rows.first, rows.end);
    }
    painter.restore();
}

} // namespace lmx
