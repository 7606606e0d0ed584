/*
 * Draws the chosen pages through one painter, straight into a printer's job or, when the printer
 * had an output file name at construction, into a temporary file first. Run picks the way,
 * PrintPages draws and tells how the drawing ended, and CommitFile copies the temporary file to
 * its target only after an outcome of Printed. The file steps record an error text; a failure
 * while drawing sets none.
 */
#include "src/ui/print/PrintRun.h"

#include "rare/AtomicFile.h"
#include "rare/FileSystem.h"
#include "rare/TempFile.h"
#include "src/platform/QtString.h"
#include "src/ui/print/PrintedPages.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace lmx {

namespace {

// The printer writes the temporary file by its /proc name while the run
// lasts and gets the user's name back afterwards, whatever happens.
class OutputRedirect
{
public:
    OutputRedirect(QPrinter &printer, const QString &spool)
        : printer_(printer)
        , target_(printer.outputFileName())
    {
        printer_.setOutputFileName(spool);
    }
    ~OutputRedirect() { printer_.setOutputFileName(target_); }

private:
    QPrinter &printer_;
    QString target_;
};

// A whole PDF ends with its end-of-file marker (and perhaps a line end); a
// document whose last writes were lost does not.
bool EndsWithEndOfFile(int fd)
{
    const off_t size = lseek(fd, 0, SEEK_END);
    char tail[16] = {};
    // A 1000-byte file is read from offset 984, its last 16 bytes. A shorter one is read whole
    // from 0, and so is one whose size lseek could not tell (-1).
    const off_t start = size > static_cast<off_t>(sizeof tail) ? size - sizeof tail : 0;
    const ssize_t got = pread(fd, tail, sizeof tail, start);
    if (got <= 0)
        return false;
    std::string text(tail, static_cast<std::size_t>(got));
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // The size is tested first: on a shorter text size() - 5 would wrap round and compare would
    // throw.
    return text.size() >= 5 && text.compare(text.size() - 5, 5, "%%EOF") == 0;
}

} // namespace

PrintRun::PrintRun(QPrinter &printer, const PrintedPages &pages, PrintProgress &progress)
    : printer_(printer)
    , pages_(pages)
    , progress_(progress)
    , target_(printer.outputFileName())
{}

PrintOutcome PrintRun::Run(PageRange range)
{
    if (!WritesFile())
        return PrintPages(range);
    const QString folder = QFileInfo(target_).absolutePath();
    rare::UniqueFd spool = rare::CreateUnnamedFile(FromQString(folder));
    if (!spool.IsValid()) {
        // Taken at once, before the calls that build the message can change errno.
        const int error = errno;
        fileError_ = ToQString(rare::ErrorText(error));
        return PrintOutcome::Failed;
    }
    PrintOutcome outcome;
    {
        // The block ends the redirect before the commit. PrintPages has ended its painter by then,
        // so the engine has finished writing the document that CommitFile reads.
        OutputRedirect redirect(printer_, ToQString(rare::DescriptorPath(spool.Get())));
        outcome = PrintPages(range);
    }
    if (outcome == PrintOutcome::Printed && !CommitFile(spool.Get()))
        outcome = PrintOutcome::Failed;
    return outcome;
}

PrintOutcome PrintRun::PrintPages(PageRange range)
{
    QPainter painter;
    if (!painter.begin(&printer_))
        return PrintOutcome::Failed;
    PrintOutcome outcome = PrintOutcome::Printed;
    for (int page = range.first; page <= range.last; ++page) {
        progress_.ShowPage(page);
        // Asked after ShowPage, since the events it lets through may change the rows, and before
        // anything of this page is drawn.
        if (!pages_.IsCurrent()) {
            outcome = PrintOutcome::Failed;
            break;
        }
        // Beginning the painter has already opened the first page, so pages 3 to 5 need only two
        // calls of newPage.
        if (page != range.first && !printer_.newPage()) {
            outcome = PrintOutcome::Failed;
            break;
        }
        pages_.Draw(painter, page);
        // Asked after the last page too: a cancel there still makes the run Cancelled, and no file
        // is put in place.
        if (progress_.Cancelled()) {
            outcome = PrintOutcome::Cancelled;
            break;
        }
    }
    // The abort must come while the painter is active, because end() would finish the job.
    if (outcome != PrintOutcome::Printed)
        printer_.abort();
    painter.end();
    return outcome;
}

bool PrintRun::CommitFile(int spool)
{
    if (!EndsWithEndOfFile(spool)) {
        // Some of the document's writes were lost on their way.
        fileError_ = ToQString(rare::ErrorText(EIO));
        return false;
    }
    rare::AtomicFile file;
    if (!file.Open(QFile::encodeName(target_).toStdString())) {
        fileError_ = QString::fromStdString(file.Error());
        return false;
    }
    std::vector<char> buffer(1 << 20);
    for (off_t offset = 0;;) {
        // Reading at an explicit offset makes the file position, which the check above moved to
        // the end, irrelevant. An interrupted read is repeated at the same offset, and a short one
        // just advances by what it got.
        const ssize_t got = pread(spool, buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            fileError_ = ToQString(rare::ErrorText(errno));
            return false;
        }
        if (got == 0)
            break;
        file.Write(buffer.data(), static_cast<std::size_t>(got));
        offset += got;
    }
    if (!file.Commit()) {
        fileError_ = QString::fromStdString(file.Error());
        return false;
    }
    return true;
}

} // namespace lmx
