/*
 * Builds the two dialogs of the update check. Each constructor creates its widgets as children of
 * the dialog, which Qt deletes with it, and wires the button box to QDialog's accept and reject,
 * so the caller learns the user's choice from the dialog's result.
 */
#include "src/ui/update/UpdateDialog.h"

#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace lmx {

namespace {

QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

} // namespace

UpdateDialog::UpdateDialog(const QString &text, QWidget *parent)
    : QDialog(parent)
    , text_(new QPlainTextEdit(this))
{
    setWindowTitle(Text(StrUpdateOfferTitle));
    // A plain-text box: whatever the service wrote stays text.  White
    // behind the text only; the rest of the dialog keeps the system's
    // colours.
    text_->setReadOnly(true);
    text_->setPlainText(text);
    QPalette palette = text_->palette();
    // Base and text colour are set as a pair: with a dark system theme, a white base alone could
    // leave light text on white.
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    text_->setPalette(palette);
    const QFontMetrics metrics(text_->font());
    // Sized from the font, not in fixed pixels: with 8-pixel characters and 16-pixel lines the box
    // is at least 480 by 192.
    text_->setMinimumSize(metrics.averageCharWidth() * 60, metrics.lineSpacing() * 12);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

UpdateProgressDialog::UpdateProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(CommandTextsOf(ID_CHECK_FOR_UPDATES).toolTip);
    auto *label = new QLabel(Text(StrUpdateProgressText), this);
    // QLabel's default format guesses whether a text is rich text; this rules the guess out.
    label->setTextFormat(Qt::PlainText);
    auto *bar = new QProgressBar(this);
    bar->setRange(0, 0); // busy: the exchange has no known length
    bar->setTextVisible(false);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // A Close button has the reject role, so it reports through rejected and needs no accepted
    // connection.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(bar);
    layout->addWidget(buttons);
}

} // namespace lmx
