/*
 * Builds the find dialog's controls from a FindRequest and turns them back into one when the user
 * searches. The widgets are the dialog's whole state: Request() reads them at the moment of the
 * click, so the FindNext signal carries what is on screen then and not what the dialog was opened
 * with. The constructor creates the controls without a parent, lets the layouts adopt them, and
 * connects the signals once the first values are in place.
 */
#include "src/ui/text/FindDialog.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace lmx {

namespace {

QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

// Hands the same pointer back, so that a new control can be named inside the initialiser list.
template<typename Control>
Control *Named(Control *control, const char *name)
{
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

} // namespace

FindDialog::FindDialog(const FindRequest &initial, QWidget *parent)
    : QDialog(parent)
    , text_(Named(new QLineEdit(initial.text), "FindText"))
    , wholeWord_(Named(new QCheckBox(Text(StrFindWholeWord)), "WholeWord"))
    , matchCase_(Named(new QCheckBox(Text(StrFindMatchCase)), "MatchCase"))
    , up_(Named(new QRadioButton(Text(StrFindUp)), "Up"))
    , down_(Named(new QRadioButton(Text(StrFindDown)), "Down"))
    , findNext_(Named(new QPushButton(Text(StrFindNextButton)), "FindNext"))
{
    setWindowTitle(Text(StrFindTitle));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    wholeWord_->setChecked(initial.wholeWord);
    matchCase_->setChecked(initial.matchCase);
    (initial.down ? down_ : up_)->setChecked(true);

    auto *label = new QLabel(Text(StrFindWhat));
    label->setBuddy(text_);
    auto *direction = new QGroupBox(Text(StrFindDirection));
    auto *directionLayout = new QHBoxLayout(direction);
    // Both buttons get the group box as their parent, which makes them exclude each other;
    // Request() can therefore read down_ alone.
    directionLayout->addWidget(up_);
    directionLayout->addWidget(down_);

    findNext_->setDefault(true);
    // The text was set before textChanged is connected below, so the button's first state has to
    // be worked out here.
    findNext_->setEnabled(!initial.text.isEmpty());
    auto *close = Named(new QPushButton(Text(StrFindClose)), "Close");
    // Without this, Close would become the default button while it has the focus, and Enter would
    // close the dialog instead of searching.
    close->setAutoDefault(false);

    auto *layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(text_, 0, 1, 1, 2);
    layout->addWidget(findNext_, 0, 3);
    layout->addWidget(wholeWord_, 1, 0, 1, 2);
    layout->addWidget(direction, 1, 2, 2, 1);
    layout->addWidget(close, 1, 3);
    layout->addWidget(matchCase_, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(text_, &QLineEdit::textChanged, this,
            [this](const QString &text) { findNext_->setEnabled(!text.isEmpty()); });
    connect(findNext_, &QPushButton::clicked, this, [this] {
        if (!text_->text().isEmpty())
            emit FindNext(Request());
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    FocusText();
}

FindRequest FindDialog::Request() const
{
    return {text_->text(), matchCase_->isChecked(), wholeWord_->isChecked(), down_->isChecked()};
}

void FindDialog::FocusText()
{
    text_->setFocus(Qt::OtherFocusReason);
    text_->selectAll();
}

} // namespace lmx
