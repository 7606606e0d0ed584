// The file window's commands that read its comparison and change no row:
// find (32926 the find dialog, 32927 / 32928 find next and previous), the
// clipboard copies of a line or a difference (32918, 32919), the three HTML
// exports (32930-32932) and opening the current side's file with its
// default program (32923).  The frame offers these commands here first.
//
// Every handler checks its rule again before it acts (a dialog's turn may
// come after a recompare replaced the model): nothing is searched, copied
// or exported without a compared model.
#pragma once

#include "src/engine/report/ReportLayout.h"
#include "src/ui/shell/CommandTarget.h"
#include "src/ui/text/FindDialog.h"

#include <QObject>
#include <QPointer>

namespace lmx {

class FileFrame;
class TextComparisonJob;

class TextCommands : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    // `frame` owns this and outlives it.
    explicit TextCommands(FileFrame &frame);

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

    // The open find dialog; null when none is.
    FindDialog *Dialog() const { return dialog_; }

    // Searches the current side for FindText from the current row: down
    // from the row after it, or up from the row before it, wrapping around,
    // the current row last.  A hit on another row makes it current and
    // brings it into view; a hit on the current row alone changes nothing;
    // no hit says so (2126).
    void Search(bool down);

private:
    // The compared model; null while the window has none.
    const TextComparisonJob *Compared() const;
    bool CanSearch() const;
    // The current row has a line of its own on the current side.
    bool CanCopy() const;
    bool CanOpen() const;

    void OpenFindDialog();
    void FindFromDialog(const FindRequest &request);
    void NotFound();
    void CopyToClipboard(bool wholeDifference);
    void Export(ReportLayout layout);
    void OpenWithProgram();

    FileFrame &frame_;
    QPointer<FindDialog> dialog_;
};

} // namespace lmx
