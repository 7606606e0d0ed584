/*
 * Counts a print run's progress in finished pages and lets waiting events run in both calls, so
 * that painting and a click on Cancel get through while the run holds the thread.
 */
#include "src/ui/print/PrintProgressDialog.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"

#include <QCoreApplication>

namespace lmx {

PrintProgressDialog::PrintProgressDialog(PageRange range, QWidget *parent)
    : QProgressDialog(parent)
    , range_(range)
{
    setWindowTitle(ToQString(rare::LoadResString(StrMainFrameTitle)));
    setWindowModality(Qt::ApplicationModal);
    setAutoClose(false);
    setAutoReset(false);
    setMinimumDuration(0);
    setRange(0, range.last - range.first + 1);
    setValue(0);
}

void PrintProgressDialog::ShowPage(int page)
{
    setLabelText(ToQString(
        rare::LoadResStringFormatted(StrPrintingPageNumber, FromQString(QString::number(page)))));
    // The value is the number of pages before this one: for pages 3 to 5 the maximum is 3 and the
    // value goes 0, 1, 2.
    setValue(page - range_.first);
    if (!isVisible())
        show();
    QCoreApplication::processEvents();
}

bool PrintProgressDialog::Cancelled()
{
    QCoreApplication::processEvents();
    return wasCanceled();
}

} // namespace lmx
