// The dialog a print run shows: captioned with the program's name, "Page n"
// (61507) for the page being printed and a Cancel button.  It is modal to
// the whole application while it shows, so nothing else of the windows
// takes input until the run ends; the run lets events through between
// pages, which keeps the windows painted and the Cancel button live.
#pragma once

#include "src/ui/print/PrintRun.h"

#include <QProgressDialog>

namespace lmx {

class PrintProgressDialog : public QProgressDialog, public PrintProgress
{
    Q_OBJECT
public:
    // Pages `range.first` to `range.last` are printed.
    PrintProgressDialog(PageRange range, QWidget *parent);

    void ShowPage(int page) override;
    bool Cancelled() override;

private:
    PageRange range_;
};

} // namespace lmx
