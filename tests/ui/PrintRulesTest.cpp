// The arithmetic of printed pages, without widgets: rows per page, page
// count, the pages a run prints, the rows of a page, the page's geometry.
#include "src/ui/print/PageGeometry.h"
#include "src/ui/print/Pagination.h"

#include <QTest>

#include <optional>

using namespace lmx;

// Checks the arithmetic of printed pages with integers alone: how many rows fit, how many pages
// that makes, which of them a request selects, which rows a page holds and where its parts lie.
// The first three slots take their cases from _data tables, while the geometry slot loops over its
// own array. PageCount's result is the limit PagesToPrint works within, and RowsOfPage uses the
// same rows per page to cut the rows up. The declarations here let the project's types serve as
// table columns; they must stand outside any namespace and before the first use.
Q_DECLARE_METATYPE(std::optional<lmx::PageRange>)
Q_DECLARE_METATYPE(lmx::PageRange)
Q_DECLARE_METATYPE(lmx::RowSpan)

namespace {

// Gives the table a value of the column's exact type. A bare std::nullopt has another type, and
// QtTest demands that streamed values match their column.
std::optional<PageRange> None()
{
    return std::nullopt;
}

// Wraps the range in the optional for the same reason. Both ends count as printed pages.
std::optional<PageRange> Range(int first, int last)
{
    return PageRange{first, last};
}

} // namespace

class PrintRulesTest : public QObject
{
    Q_OBJECT

private slots:
    // For the first row 1000 - 4 x 14 - 96 = 848, and 848 / 16 = 53.
    void rowsPerPage_data()
    {
        QTest::addColumn<int>("printableHeight");
        QTest::addColumn<int>("smallHeight");
        QTest::addColumn<int>("dpiY");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<int>("rowsPerPage");
        // (printable - 4 small - dpi) / row
        QTest::newRow("screen") << 1000 << 14 << 96 << 16 << 53;
        // 1152 - 56 - 96 leaves exactly 1000, or 50 rows of 20. One pixel less leaves 999, and the
        // division drops the partly fitting row.
        QTest::newRow("exact fit") << 1096 + 56 << 14 << 96 << 20 << 50;
        QTest::newRow("one pixel short") << 1096 + 55 << 14 << 96 << 20 << 49;
        QTest::newRow("printer at 600 dpi") << 6600 << 80 << 600 << 100 << 56;
        // 6600 - 3200 - 600 = 2800 is less than one row of 7000. The result is still 1, since a
        // page count could not be worked out from 0 rows per page.
        QTest::newRow("font too large for one row") << 6600 << 800 << 600 << 7000 << 1;
        // The space is negative here, 500 - 400 - 600 = -500, and the answer is 1 again.
        QTest::newRow("no room at all") << 500 << 100 << 600 << 20 << 1;
        // A row height of 0 must be caught before the division.
        QTest::newRow("no row height") << 1000 << 14 << 96 << 0 << 1;
    }
    void rowsPerPage()
    {
        QFETCH(int, printableHeight);
        QFETCH(int, smallHeight);
        QFETCH(int, dpiY);
        QFETCH(int, rowHeight);
        QFETCH(int, rowsPerPage);
        QCOMPARE(RowsPerPage(printableHeight, smallHeight, dpiY, rowHeight), rowsPerPage);
    }

    // The page count rounds up: 90 rows at 45 fill 2 pages, and 91 need a third. No rows still
    // give one page. A requested range is put in ascending order and kept within 1 and the page
    // count, so 8 to 2 on 3 pages becomes 2 to 3.
    void pages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("rowsPerPage");
        QTest::addColumn<std::optional<PageRange>>("requested");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<PageRange>("printed");
        QTest::newRow("no rows: one page") << 0 << 45 << None() << 1 << PageRange{1, 1};
        QTest::newRow("100 rows at 45") << 100 << 45 << None() << 3 << PageRange{1, 3};
        QTest::newRow("90 rows at 45") << 90 << 45 << None() << 2 << PageRange{1, 2};
        QTest::newRow("91 rows at 45") << 91 << 45 << None() << 3 << PageRange{1, 3};
        QTest::newRow("one row per page") << 7 << 1 << None() << 7 << PageRange{1, 7};
        QTest::newRow("5 to 9 on 3 pages") << 100 << 45 << Range(5, 9) << 3 << PageRange{3, 3};
        QTest::newRow("2 to 9 on 3 pages") << 100 << 45 << Range(2, 9) << 3 << PageRange{2, 3};
        QTest::newRow("range within") << 100 << 10 << Range(4, 6) << 10 << PageRange{4, 6};
        QTest::newRow("start after end") << 100 << 10 << Range(6, 4) << 10 << PageRange{4, 6};
        QTest::newRow("start after end, both beyond")
            << 100 << 45 << Range(9, 5) << 3 << PageRange{3, 3};
        QTest::newRow("start after end, end within")
            << 100 << 45 << Range(8, 2) << 3 << PageRange{2, 3};
        QTest::newRow("page 0") << 100 << 45 << Range(0, 2) << 3 << PageRange{1, 2};
        QTest::newRow("range on no rows") << 0 << 45 << Range(2, 4) << 1 << PageRange{1, 1};
        // The row count is near the top of a 32-bit int, so sums made while rounding up have
        // little room before they overflow.
        QTest::newRow("many rows")
            << 2'000'000'000 << 3 << None() << 666'666'667 << PageRange{1, 666'666'667};
    }
    void pages()
    {
        QFETCH(int, rows);
        QFETCH(int, rowsPerPage);
        QFETCH(std::optional<PageRange>, requested);
        QFETCH(int, pageCount);
        QFETCH(PageRange, printed);
        QCOMPARE(PageCount(rows, rowsPerPage), pageCount);
        QCOMPARE(PagesToPrint(requested, pageCount), printed);
    }

    // A span includes its first row and excludes its end. Page 3 at 45 starts at 2 x 45 = 90, and
    // its end, 135, is cut to the 100 rows there are.
    void rowsOfPage_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("rowsPerPage");
        QTest::addColumn<int>("rows");
        QTest::addColumn<RowSpan>("span");
        QTest::newRow("first page") << 1 << 45 << 100 << RowSpan{0, 45};
        QTest::newRow("second page") << 2 << 45 << 100 << RowSpan{45, 90};
        QTest::newRow("last page holds rows 90 to 99") << 3 << 45 << 100 << RowSpan{90, 100};
        QTest::newRow("no rows") << 1 << 45 << 0 << RowSpan{0, 0};
        // The start, 135, is cut to the row count as well, which gives an empty span and not one
        // that runs backwards.
        QTest::newRow("past the rows") << 4 << 45 << 100 << RowSpan{100, 100};
        QTest::newRow("one row per page") << 5 << 1 << 7 << RowSpan{4, 5};
        // 666,666,666 x 3 = 1,999,999,998 is the first row, and the last page holds only two.
        QTest::newRow("far page of many rows")
            << 666'666'667 << 3 << 2'000'000'000 << RowSpan{1'999'999'998, 2'000'000'000};
    }
    void rowsOfPage()
    {
        QFETCH(int, page);
        QFETCH(int, rowsPerPage);
        QFETCH(int, rows);
        QFETCH(RowSpan, span);
        const RowSpan got = RowsOfPage(page, rowsPerPage, rows);
        QCOMPARE(got.first, span.first);
        QCOMPARE(got.end, span.end);
    }

    // The half-inch margins, the header and footer bands and the rules'
    // pen, at the screen's resolution and at a printer's.
    void pageGeometry()
    {
        struct Case
        {
            PrinterPage printer;
            int small, row, rowsPerPage;
            // The values stand in the order left, top, width, smallHeight, gap, penWidth,
            // headerRuleY, rowsTop, rowsHeight, footerY, footerRuleY. The vertical positions after
            // the margins count from the top margin.
            PageGeometry expected;
        };
        // In the first case the margins are 96 / 2 = 48 and the width is 800 - 96 = 704. The
        // header's rule is at 14 + 2 = 16, the rows start at 2 x 14 = 28 and take 53 x 16 = 848.
        // The footer is at 1000 - 96 - 14 = 890, its rule 2 above. In the third case the left
        // margin and the pen follow the resolution across, the top margin and the gap the one
        // down.
        const Case cases[] = {
            {{800, 1000, 96, 96}, 14, 16, 53, {48, 48, 704, 14, 2, 1, 16, 28, 848, 890, 888}},
            {{4800, 6600, 600, 600},
             80,
             100,
             56,
             {300, 300, 4200, 80, 12, 6, 92, 160, 5600, 5920, 5908}},
            // Another resolution across than down.
            {{4800, 3300, 600, 300},
             40,
             50,
             48,
             {300, 150, 4200, 40, 6, 6, 46, 80, 2400, 2960, 2954}},
        };
        for (const Case &c : cases) {
            const PageGeometry got = LayOutPage(c.printer, c.small, c.row, c.rowsPerPage);
            const PageGeometry &e = c.expected;
            // Names the case in a failure message, as the loop has no table row to do so. The
            // first failed check ends the slot.
            const QString at =
                QStringLiteral("at %1 x %2 dpi").arg(c.printer.dpiX).arg(c.printer.dpiY);
            QVERIFY2(got.left == e.left && got.top == e.top, qPrintable(at));
            QVERIFY2(got.width == e.width && got.smallHeight == e.smallHeight, qPrintable(at));
            QVERIFY2(got.gap == e.gap && got.penWidth == e.penWidth, qPrintable(at));
            QVERIFY2(got.headerRuleY == e.headerRuleY && got.rowsTop == e.rowsTop, qPrintable(at));
            QVERIFY2(got.rowsHeight == e.rowsHeight, qPrintable(at));
            QVERIFY2(got.footerY == e.footerY && got.footerRuleY == e.footerRuleY, qPrintable(at));
            // The rows end above the footer's rule.
            QVERIFY2(got.rowsTop + got.rowsHeight <= got.footerRuleY, qPrintable(at));
        }
    }
};

// No application object is created, so the functions tested here must not need one.
QTEST_APPLESS_MAIN(PrintRulesTest)
#include "PrintRulesTest.moc"
