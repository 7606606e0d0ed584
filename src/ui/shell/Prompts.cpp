/*
 * Puts questions to the user through modal dialogs and keeps the pointer that decides who answers
 * them. ThePrompts hands out the installed object, or a built-in QtPrompts when there is none, and
 * SetPrompts swaps that pointer. Each QtPrompts method blocks until its dialog closes and keeps no
 * state of its own between calls.
 */
#include "src/ui/shell/Prompts.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/update/UpdateDialog.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QPrintDialog>

namespace lmx {

namespace {

// Not owned; null stands for the built-in QtPrompts.
Prompts *installed = nullptr;

QMessageBox::Icon BoxIcon(Prompts::Icon icon)
{
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Warning:
        return QMessageBox::Warning;
    case Prompts::Icon::Error:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The boxes carry the program's name: the main window's title, or the
// product's own name while the string table is not loaded.
QString BoxTitle()
{
    // Looked up anew for each box, so the fallback gives way once the string table is loaded.
    return rare::HasResString(StrMainFrameTitle) ? ToQString(rare::LoadResString(StrMainFrameTitle))
                                                 : QStringLiteral("Lorrimax");
}

} // namespace

QMessageBox::StandardButton QtPrompts::Ask(QWidget *parent, const QString &text,
                                           QMessageBox::StandardButtons buttons, Icon icon)
{
    QMessageBox box(BoxIcon(icon), BoxTitle(), text, buttons, parent);
    // Must come before exec: Qt's default format, Qt::AutoText, would render text that looks like
    // HTML.
    box.setTextFormat(Qt::PlainText);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void QtPrompts::Inform(QWidget *parent, const QString &text, Icon icon)
{
    Ask(parent, text, QMessageBox::Ok, icon);
}

QString QtPrompts::ChooseOpenFile(QWidget *parent, const QString &title, const QString &start,
                                  const QString &filters)
{
    return QFileDialog::getOpenFileName(parent, title, start, filters);
}

QString QtPrompts::ChooseSaveFile(QWidget *parent, const QString &title, const QString &start,
                                  const QString &filters, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, title, start, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix); // the leading "." is Qt's to drop
    // The second test guards constFirst below, which needs a list that is not empty.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

QString QtPrompts::ChooseFolder(QWidget *parent, const QString &title, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, title, start);
}

bool QtPrompts::ChooseColour(QWidget *parent, QColor &colour, QList<QColor> &customColours)
{
    // Qt keeps the custom colours in slots shared by the whole process, so the caller's are loaded
    // before the dialog and read back after it. Entries beyond the number of slots stay untouched,
    // and a shorter list leaves the remaining slots as they were.
    const int count = std::min<int>(customColours.size(), QColorDialog::customCount());
    for (int i = 0; i < count; ++i)
        QColorDialog::setCustomColor(i, customColours[i]);
    // Qt's own chooser: a native one would not show the custom colours.
    const QColor chosen =
        QColorDialog::getColor(colour, parent, QString(), QColorDialog::DontUseNativeDialog);
    for (int i = 0; i < count; ++i)
        customColours[i] = QColorDialog::customColor(i);
    // A cancelled dialog answers an invalid colour; `colour` then keeps its value, though the
    // custom colours have already been taken back.
    if (!chosen.isValid())
        return false;
    colour = chosen;
    return true;
}

bool QtPrompts::OfferUpdate(QWidget *parent, const QString &text)
{
    UpdateDialog dialog(text, parent);
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::ChoosePrinter(QWidget *parent, QPrinter &printer)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    // Without a print server a file is the only printer there is.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    return dialog.exec() == QDialog::Accepted;
}

Prompts &ThePrompts()
{
    // Built on the first call, even when another object is installed, and kept until the program
    // ends.
    static QtPrompts production;
    return installed ? *installed : production;
}

// Passing the answer back to SetPrompts restores the earlier state, null included, so
// installations can be nested if they are undone in reverse order.
Prompts *SetPrompts(Prompts *prompts)
{
    Prompts *previous = installed;
    installed = prompts;
    return previous;
}

} // namespace lmx
