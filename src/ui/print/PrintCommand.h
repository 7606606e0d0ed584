// The print command of a comparison window: the print dialog (through the
// prompts, so that tests can answer it), the job named after the window,
// the pages the dialog's range asks for, the progress dialog, and a message
// when a print to a file could not be written.
#pragma once

#include "rare/String.h"
#include "src/ui/print/PageContent.h"
#include "src/ui/print/PrintRun.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace lmx {

class PrintedPages;

// What a comparison window prints.
struct PrintDocument
{
    QString name;      // the window's title: the job's name
    rare::String left; // the header's paths: sides 0 and 2
    rare::String right;
    std::unique_ptr<PageContent> content;
};

// The pages of `document` for `printer`, stamped with the time now.
std::unique_ptr<PrintedPages> LayOutDocument(PrintDocument &document, const QPrinter &printer);

// Runs the command; answers how it ended (Cancelled too when the print
// dialog was cancelled).  `parent` is the dialogs' parent.
PrintOutcome PrintComparison(QWidget *parent, PrintDocument &document);

} // namespace lmx
