/*
 * Builds the whole box in its constructor from resource strings; afterwards only the links and the
 * OK button act. The widgets are children of the dialog, so the pointers it hands out last as long
 * as the box does.
 */
#include "src/ui/shell/AboutBox.h"

#include "gui/HyperlinkLabel.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/shell/MenuIcons.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lmx {

namespace {

QString Text(int id)
{
    return ToQString(rare::LoadResString(id));
}

QLabel *PlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Without this QLabel guesses the format, and a text that looks like markup would be shown as
    // rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

AboutBox::AboutBox(QWidget *parent)
    : QDialog(parent)
    , title_(PlainLabel(Text(StrMainFrameTitle), this))
    , makerLink_(new HyperlinkLabel(Text(StrMakerHomeUrl), this))
    , supportLink_(new HyperlinkLabel(Text(StrSupportAddress), this))
{
    setWindowTitle(Text(StrAboutTitle));
    QFont bold = title_->font();
    bold.setWeight(QFont::Bold);
    title_->setFont(bold);
    makerLink_->SetTarget(makerLink_->text());
    // Only the target carries the scheme; the label goes on showing the bare address.
    supportLink_->SetTarget(QStringLiteral("mailto:") + supportLink_->text());

    auto *icon = new QLabel(this);
    icon->setPixmap(ApplicationIcon().pixmap(64, 64));
    icon->setAlignment(Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->addWidget(title_);
    texts->addWidget(PlainLabel(
        ToQString(rare::LoadResStringFormatted(StrAboutVersion, rare::String(LMX_VERSION))), this));
    texts->addWidget(PlainLabel(Text(StrAboutDescription), this));
    // Half the height of a title line, measured after the bold font is set: a height of 20 gives a
    // gap of 10.
    texts->addSpacing(title_->fontMetrics().height() / 2);
    texts->addWidget(makerLink_);
    texts->addWidget(supportLink_);

    auto *top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addLayout(texts);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Holds the dialog at the size its contents ask for, so the user cannot resize it and longer
    // texts widen it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The links were created before the button and come earlier in the tab order, so OK is given
    // the focus explicitly.
    buttons->button(QDialogButtonBox::Ok)->setFocus();
}

} // namespace lmx
