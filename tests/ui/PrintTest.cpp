// Printing and the print preview: the pages drawn into an image (rules,
// margins, the rows of a page), print runs to PDF files (page count,
// range, cancel, failures, the file kept whole), the print command of a
// window (dialog, progress, close refused meanwhile) and the preview in the
// main window (flag, tab strip, status pane, close).
#include "FakePrompts.h"
#include "TestJobs.h"
#include "TestPageContent.h"
#include "UiTestSupport.h"

#include "src/engine/settings/AppSettings.h"
#include "src/platform/QtString.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/print/PrintPreview.h"
#include "src/ui/print/PrintRun.h"
#include "src/ui/print/PrintedPages.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/MdiTabBar.h"
#include "src/ui/text/FileFrame.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPrinter>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

using namespace lmx;

namespace {

// A printer page of 8 x 11 inches at 300 dpi.
const PrinterPage TestPrinter{2400, 3300, 300, 300};

// The row height that puts exactly 45 rows on a page of `printer`.
int RowHeightFor45(const PrinterPage &printer)
{
    const int small = QFontMetrics(MakePrintFonts(printer.dpiY).small).height();
    return (printer.printableHeight - 4 * small - printer.dpiY) / 45;
}

bool IsDark(QRgb pixel)
{
    return qGray(pixel) < 96;
}

bool IsWhite(QRgb pixel)
{
    return (pixel & 0xFFFFFF) == 0xFFFFFF;
}

// Whether a dark pixel lies in the rectangle.
bool HasDark(const QImage &image, const QRect &area)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (IsDark(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int PdfPageCount(const QString &path)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(ReadAll(path)).count(page));
}

// A PDF printer writing `path` at a fixed resolution (so that the tests
// agree with the printer's own metrics whatever its default).
void MakePdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setResolution(300);
}

// Never cancels unless told after which page; records the pages shown.
class ScriptedProgress : public PrintProgress
{
public:
    void ShowPage(int page) override { shown.push_back(page); }
    bool Cancelled() override { return cancelAfter > 0 && shown.back() >= cancelAfter; }
    std::vector<int> shown;
    int cancelAfter = 0;
};

// A file window whose rows are stripes; `record` tells what its last
// content drew, `prepare` sets each new content up.
class StripeFrame : public FileFrame
{
public:
    explicit StripeFrame(int rows)
        : rows_(rows)
    {}
    StripeRecord record;
    int made = 0;
    std::function<void(StripeContent &)> prepare;

protected:
    std::unique_ptr<PageContent> MakePageContent() override
    {
        record = StripeRecord();
        ++made;
        auto content = std::make_unique<StripeContent>(rows_, 0, &record);
        if (prepare)
            prepare(*content);
        return content;
    }

private:
    int rows_;
};

// A comparison of `rows` Same rows adopted by `frame`.
void Compare(ChildFrame &frame, int rows)
{
    auto job = std::make_unique<TestJob>();
    for (int i = 0; i < rows; ++i)
        job->items.push_back(std::make_unique<ResultItem>(RowKind::Same));
    const StartToken token = frame.Session().Begin();
    frame.ComparisonDone(token, std::move(job), ResultCode::Done);
    // A comparison shows as running for 200 ms at least.
    QTRY_VERIFY(frame.Session().State() == ComparisonState::Compared);
}

} // namespace

class PrintTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StartedApplication> Start()
    {
        auto run = std::make_unique<StartedApplication>();
        if (!run->started)
            return nullptr;
        for (QMdiSubWindow *window : Frame(*run)->Area()->subWindowList())
            delete window;
        Update(*run);
        return run;
    }
    static MainFrame *Frame(StartedApplication &run) { return run.application->Frame(); }
    static Commands &CommandSet(StartedApplication &run) { return *run.application->CommandSet(); }
    static void Update(StartedApplication &run) { CommandSet(run).UpdateNow(); }
    static bool Enabled(StartedApplication &run, int id)
    {
        return CommandSet(run).StateOf(id).enabled;
    }
    // A compared stripe window of `rows` rows, active in the main window.
    static StripeFrame *OpenStripes(StartedApplication &run, int rows)
    {
        auto *frame = new StripeFrame(rows);
        Frame(run)->AddChild(frame);
        frame->OpenPaths(u"/left/a.txt", u"/right/b.txt");
        Compare(*frame, rows);
        Update(run);
        return frame;
    }

private slots:
    void initTestCase()
    {
        QCOMPARE(LoadResourcesFrom(QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc")), 0);
        LiveSettings().SetFontFace(u"DejaVu Sans Mono");
    }

    // Page 3 of 100 rows at 45 rows a page, drawn at 300 dpi: the header
    // and its rule, the rows 90 to 99 and white below them, the footer and
    // its rule, nothing in the margins.
    void pageThreeInAnImage()
    {
        StripeContent content(100, RowHeightFor45(TestPrinter));
        PrintedPages pages(content, TestPrinter,
                           MakePageTexts(u"/left/a.txt", u"/right/b.txt", rare::Now()));
        QCOMPARE(pages.RowsPerPage(), 45);
        QCOMPARE(pages.PageCount(), 3);
        QCOMPARE(content.Record().resolution, std::make_pair(300, 300));

        QImage image(TestPrinter.printableWidth, TestPrinter.printableHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            pages.Draw(painter, 3);
        }
        QCOMPARE(content.Record().drawn.size(), std::size_t(1));
        QCOMPARE(content.Record().drawn[0], (RowSpan{90, 100}));
        const PageGeometry &g = pages.Geometry();
        QCOMPARE(content.Record().widths[0], g.width);
        QCOMPARE(g.left, 150);
        QCOMPARE(g.width, 2100);

        const int middle = g.left + g.width / 2;
        // The rules: 1/100 inch of black across the page, nothing beyond it.
        for (const int y : {g.headerRuleY, g.footerRuleY}) {
            QVERIFY2(IsDark(image.pixel(middle, g.top + y)), qPrintable(QString::number(y)));
            QVERIFY(IsDark(image.pixel(g.left + 1, g.top + y)));
            QVERIFY(IsDark(image.pixel(g.left + g.width - 2, g.top + y)));
            QVERIFY(IsWhite(image.pixel(g.left - 2, g.top + y)));
            QVERIFY(IsWhite(image.pixel(g.left + g.width + 1, g.top + y)));
        }
        // Text on the header's line and on the footer's, at both ends.
        QVERIFY(HasDark(image, QRect(g.left, g.top, g.width / 4, g.smallHeight)));
        QVERIFY(HasDark(image, QRect(g.left, g.top + g.footerY, g.width / 4, g.smallHeight)));
        QVERIFY(HasDark(
            image, QRect(g.left + g.width * 3 / 4, g.top + g.footerY, g.width / 4, g.smallHeight)));
        // The rows: stripes 90..99 one row height each, then white.
        const int rowHeight = pages.RowHeight();
        for (int row = 90; row < 100; ++row) {
            const int y = g.top + g.rowsTop + (row - 90) * rowHeight + rowHeight / 2;
            QCOMPARE(QColor(image.pixel(middle, y)), StripeContent::StripeColour(row));
        }
        QVERIFY(IsWhite(image.pixel(middle, g.top + g.rowsTop + 10 * rowHeight + 2)));
        // The margins stay blank.
        const int rowY = g.top + g.rowsTop + rowHeight / 2;
        QVERIFY(IsWhite(image.pixel(g.left / 2, rowY)));
        QVERIFY(IsWhite(image.pixel(g.left + g.width + g.left / 2, rowY)));
        QVERIFY(!HasDark(image, QRect(0, 0, TestPrinter.printableWidth, g.top)));
    }

    // A header longer than the page stays on its one line, within the page.
    void headerStaysOnItsLine()
    {
        StripeContent content(0);
        const rare::String longPath(
            QStringLiteral("/%1/a\nb.txt").arg(QString(400, 'x')).toStdU16String());
        PrintedPages pages(content, TestPrinter, MakePageTexts(longPath, u"/right", rare::Now()));
        QVERIFY(!MakePageTexts(longPath, u"/r", 0).header.contains(QLatin1Char('\n')));
        QImage image(TestPrinter.printableWidth, TestPrinter.printableHeight, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            pages.Draw(painter, 1);
        }
        const PageGeometry &g = pages.Geometry();
        QVERIFY(HasDark(image,
                        QRect(g.left + g.width - g.width / 8, g.top, g.width / 8, g.smallHeight)));
        QVERIFY(!HasDark(image, QRect(g.left + g.width + 1, 0, g.left - 1, g.top + g.smallHeight)));
        // Between the line and its rule: blank.
        QVERIFY(!HasDark(image, QRect(g.left, g.top + g.smallHeight, g.width,
                                      g.headerRuleY - g.smallHeight - g.penWidth)));
        // No rows: nothing drawn between the header and the footer.
        QVERIFY(content.Record().drawn.empty());
        QVERIFY(!HasDark(image, QRect(g.left, g.top + g.rowsTop, g.width,
                                      g.footerRuleY - g.rowsTop - g.penWidth)));
    }

    void headerAndFooterTexts()
    {
        const PageTexts texts =
            MakePageTexts(rare::String(u"/a/\u0007x\xDC80.txt"), u"/b/y.txt", rare::Now());
        QCOMPARE(texts.header, QStringLiteral("/a/ x\uFFFD.txt  -  /b/y.txt"));
        QVERIFY(texts.dateTime.startsWith(QStringLiteral("Created on ")));
        // The time without seconds: "hh:mm" in the C locale.
        QVERIFY2(QRegularExpression(QStringLiteral(" at \\d\\d:\\d\\d$"))
                     .match(texts.dateTime)
                     .hasMatch(),
                 qPrintable(texts.dateTime));
        QCOMPARE(PageNumberText(3, 12), QStringLiteral("Page 3 of 12"));
    }

    // A run to a PDF file prints the pages the printer's own metrics give,
    // or the range asked for.
    void printToPdf()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        MakePdfPrinter(printer, path);
        StripeContent content(100);
        PrintedPages pages(content, PrinterPageOf(printer), MakePageTexts(u"/l", u"/r", 0));
        QVERIFY(pages.PageCount() >= 2);
        QCOMPARE(pages.PageCount(),
                 PageCount(100, RowsPerPage(printer.height(),
                                            QFontMetrics(MakePrintFonts(300).small).height(), 300,
                                            pages.RowHeight())));
        ScriptedProgress progress;
        PrintRun run(printer, pages, progress);
        QVERIFY(run.WritesFile());
        QCOMPARE(run.Run({1, pages.PageCount()}), PrintOutcome::Printed);
        QCOMPARE(PdfPageCount(path), pages.PageCount());
        QCOMPARE(int(progress.shown.size()), pages.PageCount());
        // The printer keeps the name the user chose.
        QCOMPARE(printer.outputFileName(), path);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"});

        ScriptedProgress again;
        PrintRun second(printer, pages, again);
        QCOMPARE(second.Run({2, 2}), PrintOutcome::Printed);
        QCOMPARE(PdfPageCount(path), 1);
        QCOMPARE(again.shown, std::vector<int>{2});
    }

    // A cancelled, refused or overtaken run leaves the file as it was.
    void unfinishedRunsKeepTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kept.pdf"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("the old document");
        old.close();
        QPrinter printer(QPrinter::HighResolution);
        MakePdfPrinter(printer, path);
        StripeContent content(300, 200);
        PrintedPages pages(content, PrinterPageOf(printer), MakePageTexts(u"/l", u"/r", 0));
        QVERIFY(pages.PageCount() >= 3);

        ScriptedProgress cancelling;
        cancelling.cancelAfter = 2;
        PrintRun cancelled(printer, pages, cancelling);
        QCOMPARE(cancelled.Run({1, 3}), PrintOutcome::Cancelled);
        QCOMPARE(cancelling.shown, (std::vector<int>{1, 2}));
        QCOMPARE(ReadAll(path), QByteArray("the old document"));

        // The window's rows changed meanwhile.
        content.onDraw = [&](int) { content.current = false; };
        ScriptedProgress going;
        PrintRun overtaken(printer, pages, going);
        QCOMPARE(overtaken.Run({1, 3}), PrintOutcome::Failed);
        QCOMPARE(going.shown, (std::vector<int>{1, 2}));
        QCOMPARE(ReadAll(path), QByteArray("the old document"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"kept.pdf"});

        // A folder that does not exist: failed, with the reason.
        content.current = true;
        content.onDraw = nullptr;
        printer.setOutputFileName(dir.filePath(QStringLiteral("missing/out.pdf")));
        PrintRun refused(printer, pages, going);
        QCOMPARE(refused.Run({1, 1}), PrintOutcome::Failed);
        QVERIFY(!refused.FileError().isEmpty());
    }

    // The command: disabled until compared; the dialog through the prompts,
    // the job named after the window, the progress dialog with "Page n",
    // the window and the application kept open while it runs.
    void printCommand()
    {
        auto run = Start();
        QVERIFY(run);
        auto *frame = new StripeFrame(300);
        Frame(*run)->AddChild(frame);
        Update(*run);
        QVERIFY(!Enabled(*run, ID_FILE_PRINT));
        QVERIFY(!Enabled(*run, ID_FILE_PRINT_PREVIEW));
        frame->OpenPaths(u"/left/a.txt", u"/right/b.txt");
        Compare(*frame, 300);
        Update(*run);
        QVERIFY(Enabled(*run, ID_FILE_PRINT));
        QVERIFY(Enabled(*run, ID_FILE_PRINT_PREVIEW));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("command.pdf"));
        run->prompts.printers.push_back([&](QPrinter &printer) {
            MakePdfPrinter(printer, path);
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 9);
            return true;
        });
        QStringList captions, labels;
        bool closeRefused = true, printDisabled = true;
        frame->prepare = [&](StripeContent &content) {
            content.onDraw = [&](int) {
                auto *dialog = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
                QVERIFY(dialog);
                captions.append(dialog->windowTitle());
                labels.append(dialog->labelText());
                closeRefused =
                    closeRefused && !frame->SubWindow()->close() && !Frame(*run)->close();
                printDisabled = printDisabled && !Enabled(*run, ID_FILE_PRINT) &&
                                !Enabled(*run, ID_COMPARE) && !Enabled(*run, ID_WINDOW_CLOSE);
            };
        };
        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT));
        QCOMPARE(run->prompts.asked.back().kind, FakePrompts::Kind::Printer);
        const int pageCount = static_cast<int>(frame->record.drawn.size()) + 1;
        QVERIFY(pageCount >= 3);
        QCOMPARE(PdfPageCount(path), pageCount - 1); // pages 2 to the last
        QCOMPARE(labels.first(), QStringLiteral("Page 2"));
        QCOMPARE(labels.last(), QStringLiteral("Page %1").arg(pageCount));
        QCOMPARE(captions.first(), QStringLiteral("Lorrimax"));
        QVERIFY(closeRefused);
        QVERIFY(printDisabled);
        QVERIFY(!frame->IsPrinting());
        QVERIFY(!QApplication::activeModalWidget());
        // The document is named after the window (the PDF's title, UTF-16).
        QByteArray title;
        for (const QChar c : frame->Title())
            title.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        QVERIFY2(ReadAll(path).contains(title), qPrintable(frame->Title()));

        // Cancel in the progress dialog after page 1: nothing is written.
        const QString cancelledPath = dir.filePath(QStringLiteral("cancelled.pdf"));
        run->prompts.printers.push_back([&](QPrinter &printer) {
            MakePdfPrinter(printer, cancelledPath);
            return true;
        });
        frame->prepare = [&](StripeContent &content) {
            content.onDraw = [&](int) {
                if (auto *dialog =
                        qobject_cast<QProgressDialog *>(QApplication::activeModalWidget()))
                    dialog->cancel();
            };
        };
        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT));
        QCOMPARE(frame->record.drawn.size(), std::size_t(1));
        QVERIFY(!QFile::exists(cancelledPath));

        // The print dialog cancelled: no page.
        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT));
        QVERIFY(frame->record.drawn.empty());
        QVERIFY(frame->SubWindow()->close());
    }

    // A file the run cannot write is told about.
    void unwritableFileIsTold()
    {
        auto run = Start();
        QVERIFY(run);
        OpenStripes(*run, 10);
        QTemporaryDir dir;
        run->prompts.printers.push_back([&](QPrinter &printer) {
            MakePdfPrinter(printer, dir.filePath(QStringLiteral("no/such/folder/x.pdf")));
            return true;
        });
        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT));
        QCOMPARE(run->prompts.Texts().size(), 1);
        QCOMPARE(run->prompts.Texts().first(),
                 QStringLiteral("The pages could not be written to \"%1\": No such file or "
                                "directory.\nThe file was left as it was.")
                     .arg(dir.filePath(QStringLiteral("no/such/folder/x.pdf"))));
        QCOMPARE(run->prompts.asked.back().icon, Prompts::Icon::Error);
    }

    // The preview: in the main window's place, the flag on, the tab strip,
    // toolbar and menus away, the status pane frozen, only printing and
    // quitting offered; closing the main window ends the preview alone.
    void previewInTheMainWindow()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *main = Frame(*run);
        StripeFrame *frame = OpenStripes(*run, 200);
        OpenStripes(*run, 5); // a second window, so that the tab strip shows
        QMdiSubWindow *previewed = main->Area()->subWindowList().first();
        main->Area()->setActiveSubWindow(previewed);
        Update(*run);
        QVERIFY(!main->TabBar()->isHidden());
        QVERIFY(!main->DifferencePane()->isHidden());
        const QString paneText = main->DifferencePane()->text();

        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT_PREVIEW));
        PrintPreview *preview = main->Preview();
        QVERIFY(preview);
        QVERIFY(LiveSettings().PrintPreviewActive());
        QVERIFY(preview->isVisible());
        QVERIFY(main->TabBar()->isHidden());
        QVERIFY(main->ToolBar()->isHidden());
        QVERIFY(main->menuBar()->isHidden());
        QVERIFY(main->Area()->isHidden());
        QVERIFY(frame->IsPrinting());
        Update(*run);
        QVERIFY(Enabled(*run, ID_FILE_PRINT));
        QVERIFY(Enabled(*run, ID_APP_EXIT));
        for (const int id : {ID_FILE_PRINT_PREVIEW, ID_WINDOW_CLOSE, ID_VIEW_TABS,
                             ID_NEW_FILE_COMPARISON, ID_WINDOW_CASCADE})
            QVERIFY2(!Enabled(*run, id), qPrintable(QString::number(id)));
        // Another window made meanwhile leaves the pane as it was.
        ChildFrame *fresh = main->NewFileComparison();
        Update(*run);
        QCOMPARE(main->DifferencePane()->text(), paneText);
        QVERIFY(!main->DifferencePane()->isHidden());
        QVERIFY(main->TabBar()->isHidden());

        // The same pages as a print on the default printer, one drawn at a
        // time.
        QPrinter printer(QPrinter::HighResolution);
        QCOMPARE(preview->PageCount(), preview->Pages().PageCount());
        QCOMPARE(preview->Pages().RowsPerPage(),
                 RowsPerPage(printer.height(),
                             QFontMetrics(MakePrintFonts(printer.logicalDpiY()).small).height(),
                             printer.logicalDpiY(), preview->Pages().RowHeight()));
        QVERIFY(preview->PageCount() >= 3);
        QCOMPARE(preview->Page(), 1);
        preview->ShowPage(3);
        QCOMPARE(preview->Page(), 3);
        preview->ShowPage(preview->PageCount() + 5);
        QCOMPARE(preview->Page(), preview->PageCount());
        frame->record.drawn.clear();
        const QImage page = preview->RenderPage(2, 400);
        QCOMPARE(frame->record.drawn.size(), std::size_t(1));
        QCOMPARE(frame->record.drawn[0], preview->Pages().Rows(2));
        QVERIFY(HasDark(page, page.rect()));
        QVERIFY(IsWhite(page.pixel(2, 2))); // the paper's edge
        // The keys turn the pages.
        QTest::keyClick(preview, Qt::Key_Home);
        QCOMPARE(preview->Page(), 1);
        QTest::keyClick(preview, Qt::Key_PageDown);
        QCOMPARE(preview->Page(), 2);
        QTest::keyClick(preview, Qt::Key_End);
        QCOMPARE(preview->Page(), preview->PageCount());
        QTest::keyClick(preview, Qt::Key_PageUp);
        QCOMPARE(preview->Page(), preview->PageCount() - 1);

        // Closing the main window ends the preview only.
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());
        QVERIFY(!main->Preview());
        QVERIFY(!LiveSettings().PrintPreviewActive());
        QVERIFY(!main->TabBar()->isHidden());
        QVERIFY(!main->ToolBar()->isHidden());
        QVERIFY(!main->menuBar()->isHidden());
        QVERIFY(!main->Area()->isHidden());
        QVERIFY(!frame->IsPrinting());
        QCOMPARE(main->ActiveChild(), frame); // active as before
        QVERIFY(Enabled(*run, ID_NEW_FILE_COMPARISON));
        // The pane follows the windows again.
        main->Area()->setActiveSubWindow(fresh->SubWindow());
        Update(*run);
        QVERIFY(main->DifferencePane()->isHidden()); // the new window has no comparison
    }

    // Print... in the preview ends it and runs the print command; with the
    // tab strip off before, it stays off.
    void printFromThePreview()
    {
        auto run = Start();
        QVERIFY(run);
        MainFrame *main = Frame(*run);
        StripeFrame *frame = OpenStripes(*run, 20);
        LiveSettings().SetViewTabs(false);
        main->TabBar()->SetHidden(true);
        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT_PREVIEW));
        QVERIFY(main->Preview());
        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT));
        QTRY_VERIFY(!main->Preview());
        QTRY_COMPARE(run->prompts.asked.size(), std::size_t(1));
        QCOMPARE(main->ActiveChild(), frame); // active as before
        // Escape ends a preview.
        QVERIFY(CommandSet(*run).Execute(ID_FILE_PRINT_PREVIEW));
        QVERIFY(main->Preview());
        main->activateWindow();
        QTest::keyClick(main->Preview(), Qt::Key_Escape);
        QVERIFY(!main->Preview());
        QCOMPARE(run->prompts.asked.back().kind, FakePrompts::Kind::Printer);
        QVERIFY(main->TabBar()->isHidden());
        LiveSettings().SetViewTabs(true);
    }
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
