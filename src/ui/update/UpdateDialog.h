// The dialog that offers a newer release: the offer's text (version, date,
// size, prompt, description) as plain text on white, OK and Cancel.  What
// OK leads to (the download address) is the caller's: the dialog only
// answers the button.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace lmx {

class UpdateDialog : public QDialog
{
    Q_OBJECT
public:
    // `text`: the engine's UpdateOfferText, lines ending in line feeds.
    explicit UpdateDialog(const QString &text, QWidget *parent = nullptr);

    QPlainTextEdit *TextBox() const { return text_; }

private:
    QPlainTextEdit *text_;
};

// The progress dialog of a check the user asked for: one line and a busy
// bar.  The user may close it at any time; the check then goes on, and its
// answer is dropped.
class UpdateProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit UpdateProgressDialog(QWidget *parent = nullptr);
};

} // namespace lmx
