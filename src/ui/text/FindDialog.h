// The file window's find dialog: modeless, find only.  It holds the text to
// find and the three options (match case, whole word, direction) and tells
// its window through FindNext; the window stores them in the settings and
// searches.  Close (or Escape) ends the dialog, which then deletes itself.
//
// The dialog is a child of its window (shown as a window of its own over
// the main window), so it never outlives the window.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace lmx {

// What the dialog asks for: the settings FindText, FindMatchCase,
// FindWholeWord and FindDownwards.
struct FindRequest
{
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
    bool down = true;
    friend bool operator==(const FindRequest &, const FindRequest &) = default;
};

class FindDialog : public QDialog
{
    Q_OBJECT
public:
    // Shows `initial`.  `parent` is the window; it owns the dialog.
    explicit FindDialog(const FindRequest &initial, QWidget *parent);

    FindRequest Request() const;
    // The text box takes the focus with its text selected (opening again).
    void FocusText();

    QLineEdit &TextBox() const { return *text_; }
    QCheckBox &MatchCaseBox() const { return *matchCase_; }
    QCheckBox &WholeWordBox() const { return *wholeWord_; }
    QRadioButton &UpButton() const { return *up_; }
    QRadioButton &DownButton() const { return *down_; }
    QPushButton &FindNextButton() const { return *findNext_; }

signals:
    // Find Next was pressed (or Enter) with a text to find.
    void FindNext(const lmx::FindRequest &request);

private:
    QLineEdit *text_;
    QCheckBox *wholeWord_;
    QCheckBox *matchCase_;
    QRadioButton *up_;
    QRadioButton *down_;
    QPushButton *findNext_;
};

} // namespace lmx
