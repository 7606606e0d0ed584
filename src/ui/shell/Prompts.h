// The one seam for every question the windows put to the user: message
// boxes and the file, folder and colour choosers.  Production shows Qt's
// dialogs (QtPrompts); the tests install a scripted fake, so that no test
// ever waits in a modal loop.
//
// Texts are shown as plain text: a file name or a server's text can never
// become markup.  User-interface thread only.
#pragma once

#include <QColor>
#include <QList>
#include <QMessageBox>
#include <QString>

class QPrinter;
class QWidget;

namespace lmx {

class Prompts
{
public:
    enum class Icon { None, Information, Warning, Error, Question };

    virtual ~Prompts() = default;
    // A box with `text`, `icon` and `buttons`; answers the button pressed
    // (the escape button when the box was closed otherwise).
    virtual QMessageBox::StandardButton Ask(QWidget *parent, const QString &text,
                                            QMessageBox::StandardButtons buttons, Icon icon) = 0;
    // A box with one OK button.
    virtual void Inform(QWidget *parent, const QString &text, Icon icon) = 0;
    // The choosers answer the chosen path, or an empty text when cancelled.
    // `filters` holds "Description (patterns)" pairs joined by ";;".  The
    // save chooser adds `defaultSuffix` (".html") to a name typed without
    // one.
    virtual QString ChooseOpenFile(QWidget *parent, const QString &title, const QString &start,
                                   const QString &filters) = 0;
    virtual QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &start,
                                   const QString &filters,
                                   const QString &defaultSuffix = QString()) = 0;
    virtual QString ChooseFolder(QWidget *parent, const QString &title, const QString &start) = 0;
    // Answers whether a colour was chosen (then in `colour`); the chooser's
    // custom colours come from `customColours` and go back into it either
    // way.
    virtual bool ChooseColour(QWidget *parent, QColor &colour, QList<QColor> &customColours) = 0;
    // The offer of a newer release, `text` shown as plain text with OK and
    // Cancel; answers whether OK was pressed.
    virtual bool OfferUpdate(QWidget *parent, const QString &text) = 0;
    // The print dialog on `printer`: a page range but no selection, print
    // to a file offered; answers whether Print was pressed (the printer
    // then holds the choices).
    virtual bool ChoosePrinter(QWidget *parent, QPrinter &printer) = 0;
};

// Qt's message boxes (titled with the program's name) and choosers.
class QtPrompts : public Prompts
{
public:
    QMessageBox::StandardButton Ask(QWidget *parent, const QString &text,
                                    QMessageBox::StandardButtons buttons, Icon icon) override;
    void Inform(QWidget *parent, const QString &text, Icon icon) override;
    QString ChooseOpenFile(QWidget *parent, const QString &title, const QString &start,
                           const QString &filters) override;
    QString ChooseSaveFile(QWidget *parent, const QString &title, const QString &start,
                           const QString &filters, const QString &defaultSuffix) override;
    QString ChooseFolder(QWidget *parent, const QString &title, const QString &start) override;
    bool ChooseColour(QWidget *parent, QColor &colour, QList<QColor> &customColours) override;
    bool OfferUpdate(QWidget *parent, const QString &text) override;
    bool ChoosePrinter(QWidget *parent, QPrinter &printer) override;
};

// The installed prompts; QtPrompts until SetPrompts installs others.
Prompts &ThePrompts();
// Borrowed: `prompts` must live until it is replaced; nullptr restores
// QtPrompts.  Answers the prompts installed before (null for QtPrompts).
Prompts *SetPrompts(Prompts *prompts);

} // namespace lmx
