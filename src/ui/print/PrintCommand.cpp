/*
 * Carries a print from the choice of printer to its outcome. The printer is chosen before the
 * layout, because the page size and resolution come from it, and the requested range can be
 * limited only once the layout has given a page count. LayOutDocument serves the preview as well.
 */
#include "src/ui/print/PrintCommand.h"

#include "rare/Locale.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/print/PrintProgressDialog.h"
#include "src/ui/print/PrintedPages.h"
#include "src/ui/shell/Prompts.h"

#include <QPrinter>

#include <optional>

namespace lmx {

namespace {

std::optional<PageRange> RequestedRange(const QPrinter &printer)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return std::nullopt;
    // A start without an end means one page: from 4 and to 0 gives 4 to 4.
    return PageRange{printer.fromPage(),
                     printer.toPage() > 0 ? printer.toPage() : printer.fromPage()};
}

void TellFileNotWritten(QWidget *parent, const QString &file, const PrintRun &run)
{
    const QString text = ToQString(rare::LoadResStringFormatted(
        StrPrintFileFailed, FromQString(file), FromQString(run.FileError())));
    ThePrompts().Inform(parent, text, Prompts::Icon::Error);
}

} // namespace

std::unique_ptr<PrintedPages> LayOutDocument(PrintDocument &document, const QPrinter &printer)
{
    // The content is passed by reference and stays owned by `document`, which must therefore
    // outlive the pages.
    return std::make_unique<PrintedPages>(
        *document.content, PrinterPageOf(printer),
        MakePageTexts(document.left, document.right, rare::Now()));
}

PrintOutcome PrintComparison(QWidget *parent, PrintDocument &document)
{
    if (!document.content)
        return PrintOutcome::Failed;
    QPrinter printer(QPrinter::HighResolution);
    // Named first, so that the dialog offers a file named after the window.
    printer.setDocName(document.name);
    if (!ThePrompts().ChoosePrinter(parent, printer))
        return PrintOutcome::Cancelled;
    const std::unique_ptr<PrintedPages> pages = LayOutDocument(document, printer);
    const PageRange range = PagesToPrint(RequestedRange(printer), pages->PageCount());

    PrintProgressDialog progress(range, parent);
    PrintRun run(printer, *pages, progress);
    const PrintOutcome outcome = run.Run(range);
    progress.hide();
    // A run also ends when the rows are no longer current; that is not a file error, so the
    // message is kept for failures with current rows.
    if (outcome == PrintOutcome::Failed && run.WritesFile() && pages->IsCurrent())
        TellFileNotWritten(parent, printer.outputFileName(), run);
    return outcome;
}

} // namespace lmx
