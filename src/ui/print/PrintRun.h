// One print run: the chosen pages of a PrintedPages on a printer whose
// output the print dialog has chosen, page by page.
//
// Before each page the progress shows its number; after each page it lets
// waiting events run and may ask to stop, which ends the run there and
// aborts the job.  A run also ends when the window's rows change under it
// (its content is no longer current) or the printer refuses a page.
//
// A print to a file (the usual way to a PDF here) writes an unnamed
// temporary file in the file's folder and puts it in the file's place only
// once the whole document is there, through rare::AtomicFile: a cancelled
// or failed run leaves the file the user named as it was, never a document
// cut short.  (A print engine cannot take back the pages of a job it has
// begun, so the temporary file is what makes the abort hold.)
//
// User-interface thread only.
#pragma once

#include "src/ui/print/Pagination.h"

#include <QString>

class QPrinter;

namespace lmx {

class PrintedPages;

enum class PrintOutcome { Printed, Cancelled, Failed };

class PrintProgress
{
public:
    virtual ~PrintProgress() = default;
    // Page `page` is printed next.
    virtual void ShowPage(int page) = 0;
    // Lets waiting events run; answers whether the user asked to stop.
    virtual bool Cancelled() = 0;
};

class PrintRun
{
public:
    // All borrowed; they outlive the run.
    PrintRun(QPrinter &printer, const PrintedPages &pages, PrintProgress &progress);

    // Prints the pages of `range` (within the page count).
    PrintOutcome Run(PageRange range);

    // Whether the run wrote a file rather than a printer's job.
    bool WritesFile() const { return !target_.isEmpty(); }
    // After a failed print to a file: the system's reason.
    const QString &FileError() const { return fileError_; }

private:
    PrintOutcome PrintPages(PageRange range);
    // Checks that the temporary file holds a whole document, then puts it
    // in the target's place.
    bool CommitFile(int spool);

    QPrinter &printer_;
    const PrintedPages &pages_;
    PrintProgress &progress_;
    QString target_; // the file the printer writes, empty for a printer
    QString fileError_;
};

} // namespace lmx
