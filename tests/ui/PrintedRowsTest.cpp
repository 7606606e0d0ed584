// Printed pages of real rows: the text panes' rows drawn through their
// painters with a printer's fonts and resolution, without markers, while
// the view on the screen stays as it was; a model printed to a PDF file
// has the pages the printer's own metrics give; a real file window's
// preview.
#include "FakePrompts.h"
#include "PaneTestSupport.h"
#include "UiTestSupport.h"

#include "src/engine/folder/FolderComparisonJob.h"
#include "src/ui/folder/FolderFrame.h"
#include "src/ui/print/PrintPreview.h"
#include "src/ui/print/PrintRun.h"
#include "src/ui/print/PrintedPages.h"
#include "src/ui/print/ViewPageContent.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/MdiTabBar.h"
#include "src/ui/text/FileFrame.h"
#include "src/ui/text/FileView.h"

#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <string>
#include <vector>

using namespace lmx;
using namespace lmx::test;

namespace {

// 8 x 11 inches of printable area at 300 dpi.
const PrinterPage TestPrinter{2400, 3300, 300, 300};

// `rows` rows: every tenth LeftOnly, the one after it RightOnly, the rest
// Same; every row changed on both sides since it was loaded, so that the
// screen shows a marker on each.
std::unique_ptr<TextComparisonJob> MarkedModel(int rows)
{
    static std::vector<std::string> lines;
    lines.clear();
    lines.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i)
        lines.push_back("line " + std::to_string(i) + "\n");
    std::vector<RowSpec> specs;
    for (int i = 0; i < rows; ++i) {
        const char *line = lines[static_cast<std::size_t>(i)].c_str();
        if (i % 10 == 3)
            specs.push_back({RowKind::LeftOnly, line, nullptr});
        else if (i % 10 == 4)
            specs.push_back({RowKind::RightOnly, nullptr, line});
        else
            specs.push_back({RowKind::Same, line, line});
    }
    auto model = BuildTextModel(specs);
    for (int i = 0; i < rows; ++i) {
        TextRow *row = model->RowAt(i);
        row->version[LeftSide] = 2;
        row->version[RightSide] = 2;
    }
    return model;
}

// Reddish pixels: the marker images' ink (no row colour is red).
bool IsMarkerInk(const QColor &c)
{
    return c.red() > c.green() + 60;
}

QImage DrawPage(const PrintedPages &pages, int page)
{
    QImage image(pages.Printer().printableWidth, pages.Printer().printableHeight,
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    pages.Draw(painter, page);
    return image;
}

int PdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(file.readAll()).count(page));
}

class NoProgress : public PrintProgress
{
public:
    void ShowPage(int) override {}
    bool Cancelled() override
    {
        if (between)
            between();
        return false;
    }
    std::function<void()> between;
};

} // namespace

class PrintedRowsTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { QVERIFY(PreparePaneTests()); }

    // Page 3 at 300 dpi: the header and footer rules, the rows of page 3
    // in their colours at the printer's scale, text in them, and no marker
    // where the screen shows one on every row.
    void pageThreeThroughTheRowPainter()
    {
        ViewUnderTest v;
        Adopt(v.session, MarkedModel(300));
        v.Relayout();
        const QImage screen = v.Grab();
        QVERIFY(CountPixels(screen, QRect(0, 0, MarkerCellWidth, v.view.RowHeight()), IsMarkerInk) >
                0);

        ViewPageContent content(v.view);
        PrintedPages pages(content, TestPrinter,
                           MakePageTexts(u"/left/a.txt", u"/right/b.txt", rare::Now()));
        QVERIFY(pages.PageCount() >= 3);
        const RowSpan rows = pages.Rows(3);
        QCOMPARE(rows.first, 2 * pages.RowsPerPage());
        const QImage image = DrawPage(pages, 3);
        const PageGeometry &g = pages.Geometry();
        const int middle = g.left + g.width / 2;
        QVERIFY(IsDark(image.pixelColor(middle, g.top + g.headerRuleY)));
        QVERIFY(IsDark(image.pixelColor(middle, g.top + g.footerRuleY)));

        // The panes share the page as the view's dividers share its width.
        const int rowHeight = pages.RowHeight();
        QCOMPARE(rowHeight, QFontMetrics(MakePrintFonts(300).text).height());
        auto rowMiddle = [&](int row) {
            return g.top + g.rowsTop + (row - rows.first) * rowHeight + rowHeight / 2;
        };
        const int leftPaneX = g.left + g.width / 2 - g.width / 20;
        const int rightPaneX = g.left + g.width - g.width / 20;
        for (int row = rows.first; row < rows.end; ++row) {
            const QColor left = image.pixelColor(leftPaneX, rowMiddle(row));
            const QColor right = image.pixelColor(rightPaneX, rowMiddle(row));
            const QString at = QStringLiteral("row %1").arg(row);
            if (row % 10 == 3) {
                QVERIFY2(left == Engine(TheColours().LeftBkColor()), qPrintable(at));
                QVERIFY2(right == Engine(TheColours().EmptyBkColor()), qPrintable(at));
            } else if (row % 10 == 4) {
                QVERIFY2(left == Engine(TheColours().EmptyBkColor()), qPrintable(at));
                QVERIFY2(right == Engine(TheColours().RightBkColor()), qPrintable(at));
            } else {
                QVERIFY2(left == QColor(Qt::white) && right == QColor(Qt::white), qPrintable(at));
            }
        }
        // "line N" in the left pane's text, from the pane's left edge plus
        // the gap of 4 pixels at 96 dpi.
        const int same = rows.first + (rows.first % 10 == 3 || rows.first % 10 == 4 ? 2 : 0);
        const QRect text(g.left + 12, rowMiddle(same) - rowHeight / 2, g.width / 8, rowHeight);
        QVERIFY(CountPixels(image, text, IsDark) > 0);
        // No marker on paper, not even a cell for it: the text starts at
        // the gap.
        const QRect before(g.left, g.top + g.rowsTop, 12, (rows.end - rows.first) * rowHeight);
        QCOMPARE(CountPixels(image, QRect(g.left, g.top + g.rowsTop, g.width, g.rowsHeight),
                             IsMarkerInk),
                 0);
        QCOMPARE(CountPixels(image, before, IsDark), 0);
    }

    // A 100-row model printed to a PDF file: the pages the printer's own
    // metrics give; the view on the screen, painted meanwhile, shows its
    // markers, top row and fonts as before, and the settings are the same.
    void printingLeavesTheViewAsItWas()
    {
        LiveSettings().SetPrinterFontSize(11);
        ViewUnderTest v;
        Adopt(v.session, MarkedModel(100));
        v.Relayout();
        v.view.ScrollRows(20);
        const int top = v.view.Scroll().top;
        QCOMPARE(top, 20);
        const QImage before = v.Grab();
        const PaneMetrics screen = v.view.Metrics();

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rows.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        ViewPageContent content(v.view);
        PrintedPages pages(content, PrinterPageOf(printer), MakePageTexts(u"/l", u"/r", 0));
        const int small = QFontMetrics(MakePrintFonts(printer.logicalDpiY()).small).height();
        const int expected = PageCount(
            100, RowsPerPage(printer.height(), small, printer.logicalDpiY(), pages.RowHeight()));
        QCOMPARE(pages.PageCount(), expected);
        QVERIFY(expected >= 2);

        NoProgress progress;
        int repaints = 0;
        progress.between = [&] {
            // The window repaints between the pages, as the run lets it.
            QVERIFY(v.Grab() == before);
            ++repaints;
        };
        PrintRun run(printer, pages, progress);
        QCOMPARE(run.Run({1, pages.PageCount()}), PrintOutcome::Printed);
        QCOMPARE(repaints, expected);
        QCOMPARE(PdfPageCount(path), expected);

        QCOMPARE(v.view.Scroll().top, top);
        QCOMPARE(v.view.Metrics().rowHeight, screen.rowHeight);
        QCOMPARE(v.view.Metrics().textFont, screen.textFont);
        QCOMPARE(v.view.Metrics().horizontalResolution, 96);
        QCOMPARE(LiveSettings().FontSize(), 9);
        QCOMPARE(LiveSettings().PrinterFontSize(), 11);
        QVERIFY(v.Grab() == before);
        LiveSettings().SetPrinterFontSize(9);
    }

    // The rows a content was made of: a new model ends it.
    void contentFollowsTheModel()
    {
        ViewUnderTest v;
        Adopt(v.session, MarkedModel(10));
        ViewPageContent content(v.view);
        QVERIFY(content.IsCurrent());
        QCOMPARE(content.RowCount(), 10);
        Adopt(v.session, MarkedModel(10));
        QVERIFY(!content.IsCurrent());
        auto gone = std::make_unique<ViewUnderTest>();
        Adopt(gone->session, MarkedModel(5));
        ViewPageContent orphan(gone->view);
        gone.reset();
        QVERIFY(!orphan.IsCurrent());
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        orphan.DrawRows(painter, 100, 0, 5); // draws nothing, touches nothing
    }

    // A folder window's pages: each kind's colour on its sides, the names,
    // no marker on a changed row; the print command writes them to a PDF.
    void folderPages()
    {
        StartedApplication run;
        QVERIFY(run.started);
        QVERIFY(PreparePaneTests());
        LiveSettings().SetShowSame(true);
        LiveSettings().SetCompareQuick(false);
        QTemporaryDir trees(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/print-XXXXXX");
        const auto write = [&](const QString &name, const QByteArray &text) {
            QDir().mkpath(QFileInfo(trees.filePath(name)).path());
            QFile file(trees.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write("l/a.txt", "left only");
        write("r/b.txt", "right only");
        write("l/c.txt", "one");
        write("r/c.txt", "other");
        MainFrame *main = run.application->Frame();
        auto *frame = static_cast<FolderFrame *>(main->OpenFolderComparison(
            FromQString(trees.filePath("l")), FromQString(trees.filePath("r"))));
        QTRY_COMPARE(frame->Session().State(), ComparisonState::Compared);
        auto &job = *static_cast<FolderComparisonJob *>(frame->Session().Job());
        QCOMPARE(job.ItemCount(), 3);
        for (int i = 0; i < 3; ++i)
            job.FolderItemAt(i)->version[LeftSide] = 5; // changed: a marker on screen

        ViewPageContent content(*frame->View());
        PrintedPages pages(content, TestPrinter, MakePageTexts(u"/l", u"/r", 0));
        QCOMPARE(pages.PageCount(), 1);
        QVERIFY(pages.RowHeight() >= 18 * 300 / 96);
        const QImage image = DrawPage(pages, 1);
        const PageGeometry &g = pages.Geometry();
        const int rowHeight = pages.RowHeight();
        auto rowMiddle = [&](int row) {
            return g.top + g.rowsTop + row * rowHeight + rowHeight / 2;
        };
        // The middle of each pane: past the name, before a right-aligned note.
        const int leftX = g.left + g.width / 4;
        const int rightX = g.left + g.width * 3 / 4;
        const QColor leftOnly = Engine(TheColours().LeftBkColor());
        const QColor rightOnly = Engine(TheColours().RightBkColor());
        const QColor changed = Engine(TheColours().ChangeBkColor());
        const QColor empty = Engine(TheColours().EmptyBkColor());
        QCOMPARE(image.pixelColor(leftX, rowMiddle(0)), leftOnly); // a.txt
        QCOMPARE(image.pixelColor(rightX, rowMiddle(0)), empty);
        QCOMPARE(image.pixelColor(leftX, rowMiddle(1)), empty); // b.txt
        QCOMPARE(image.pixelColor(rightX, rowMiddle(1)), rightOnly);
        QCOMPARE(image.pixelColor(leftX, rowMiddle(2)), changed); // c.txt
        QCOMPARE(image.pixelColor(rightX, rowMiddle(2)), changed);
        // The names in ink; no marker where the screen would draw one.
        const QRect names(g.left, g.top + g.rowsTop, g.width / 4, 3 * rowHeight);
        QVERIFY(CountPixels(image, names, IsDark) > 0);
        QCOMPARE(
            CountPixels(image, QRect(g.left, g.top + g.rowsTop, 60, 3 * rowHeight), IsMarkerInk),
            0);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("folders.pdf"));
        run.prompts.printers.push_back([&](QPrinter &printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            return true;
        });
        Commands &commands = *run.application->CommandSet();
        commands.UpdateNow();
        QVERIFY(commands.Execute(ID_FILE_PRINT));
        QCOMPARE(PdfPageCount(path), 1);
    }

    // A real file window: its preview shows the compared pair's pages,
    // with the flag on and the tab strip away until it ends.
    void previewOfAFileWindow()
    {
        StartedApplication run;
        QVERIFY(run.started);
        MainFrame *main = run.application->Frame();
        QVERIFY(PreparePaneTests());
        auto *frame = static_cast<FileFrame *>(main->NewFileComparison());
        frame->FilePane().SetPath(LeftSide, PaneData("left.txt"));
        frame->FilePane().SetPath(RightSide, PaneData("right.txt"));
        frame->Compare();
        QTRY_COMPARE(frame->Session().State(), ComparisonState::Compared);
        Commands &commands = *run.application->CommandSet();
        commands.UpdateNow();
        QVERIFY(!main->TabBar()->isHidden());
        QVERIFY(commands.Execute(ID_FILE_PRINT_PREVIEW));
        PrintPreview *preview = main->Preview();
        QVERIFY(preview);
        QVERIFY(LiveSettings().PrintPreviewActive());
        QVERIFY(main->TabBar()->isHidden());
        QCOMPARE(preview->PageCount(), 1);
        const QImage page = preview->RenderPage(1, 800);
        // The left-only and right-only rows' colours show on the sheet.
        QVERIFY(CountColour(page, page.rect(), Engine(TheColours().LeftBkColor())) > 0);
        QVERIFY(CountColour(page, page.rect(), Engine(TheColours().RightBkColor())) > 0);
        QVERIFY(!main->close());
        QVERIFY(!main->Preview());
        QVERIFY(!LiveSettings().PrintPreviewActive());
        QVERIFY(!main->TabBar()->isHidden());
    }
};

QTEST_MAIN(PrintedRowsTest)
#include "PrintedRowsTest.moc"
