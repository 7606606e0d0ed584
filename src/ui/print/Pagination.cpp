/*
 * Page arithmetic that clamps odd input instead of failing and uses long long for sums and
 * products that could overflow an int.
 */
#include "src/ui/print/Pagination.h"

#include <algorithm>

namespace lmx {

int RowsPerPage(int printableHeight, int smallFontHeight, int verticalDpi, int rowHeight)
{
    if (rowHeight <= 0)
        return 1;
    // The two half-inch margins together are one verticalDpi. With height 6000, small font 100,
    // 600 dpi and rows of 90, the room is 5000 and the page holds 55 rows.
    const long long room = static_cast<long long>(printableHeight) - 4LL * smallFontHeight -
                           static_cast<long long>(verticalDpi);
    return static_cast<int>(std::max(1LL, room / rowHeight));
}

int PageCount(int rows, int rowsPerPage)
{
    if (rows <= 0 || rowsPerPage <= 0)
        return 1;
    return static_cast<int>((static_cast<long long>(rows) + rowsPerPage - 1) / rowsPerPage);
}

PageRange PagesToPrint(std::optional<PageRange> requested, int pageCount)
{
    const int count = std::max(1, pageCount);
    if (!requested)
        return {1, count};
    const int a = std::clamp(requested->first, 1, count);
    const int b = std::clamp(requested->last, 1, count);
    return {std::min(a, b), std::max(a, b)};
}

RowSpan RowsOfPage(int page, int rowsPerPage, int rows)
{
    const long long total = std::max(0, rows);
    const long long first =
        std::min(total, static_cast<long long>(std::max(0, page - 1)) * std::max(1, rowsPerPage));
    // With 120 rows at 50 a page, page 3 gets [100, 120) and page 4 the empty [120, 120).
    const long long end = std::min(total, first + std::max(1, rowsPerPage));
    return {static_cast<int>(first), static_cast<int>(end)};
}

} // namespace lmx
