// How the rows of a comparison fall on printed pages: the rows a page
// holds, the pages they take, the pages a print run prints and the rows of
// each page.  Plain arithmetic in the printer's pixels, shared by printing
// and the preview.
#pragma once

#include <optional>

namespace lmx {

// Pages numbered from 1, both ends included.
struct PageRange
{
    int first = 1;
    int last = 1;
    friend bool operator==(const PageRange &, const PageRange &) = default;
};

// Rows [first, end) of the model.
struct RowSpan
{
    int first = 0;
    int end = 0;
    friend bool operator==(const RowSpan &, const RowSpan &) = default;
};

// The rows one page holds: what the printable height leaves after the
// header and the footer (two small-font lines each) and the half-inch
// margins above and below, in whole rows; at least 1, so that a font too
// large for the page still prints one row per page.
int RowsPerPage(int printableHeight, int smallFontHeight, int verticalDpi, int rowHeight);

// ceil(rows / rowsPerPage), at least 1: a comparison without rows still
// prints one page with its header and footer.
int PageCount(int rows, int rowsPerPage);

// The pages a run prints: the range the user asked for with each end
// limited to [1, pageCount] (5 to 9 on three pages prints page 3), or every
// page when none was asked for.  A range given backwards is taken in order,
// so that it still prints what it names instead of nothing.
PageRange PagesToPrint(std::optional<PageRange> requested, int pageCount);

// The rows page `page` shows: from rowsPerPage x (page - 1), at most
// rowsPerPage of them, none past the last row (empty for a page past them).
RowSpan RowsOfPage(int page, int rowsPerPage, int rows);

} // namespace lmx
