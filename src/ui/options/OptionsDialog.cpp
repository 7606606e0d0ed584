/*
 * Puts the three pages into tabs and decides when each is written. OK stores all three, Apply
 * stores the display page alone, and both then announce the colours. The Apply button starts
 * disabled, is enabled when the display page reports a change, and is disabled again once applied.
 * RunOptionsDialog runs this modally and lays out the calling window's views again after either
 * step.
 */
#include "src/ui/options/OptionsDialog.h"

#include "src/engine/StringIds.h"
#include "src/ui/options/DisplayOptionsPage.h"
#include "src/ui/options/FolderOptionsPage.h"
#include "src/ui/options/OptionsControls.h"
#include "src/ui/options/OptionsRules.h"
#include "src/ui/options/TextOptionsPage.h"
#include "src/ui/shell/ChildFrame.h"
#include "src/ui/shell/ColourEvents.h"
#include "src/ui/shell/MenuIcons.h"

#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lmx {

namespace {

// The tab icons: a file comparison, a folder comparison, the display.
constexpr int PageIcons[] = {101, 103, 111};
// In the same order as PageIcons and the pages array in the constructor, since one index reads all
// three.
constexpr int PageTitles[] = {StrOptionsTextPage, StrOptionsFolderPage, StrOptionsDisplayPage};

} // namespace

// The pages are made without a parent; adding them to the tab widget gives them one, so they are
// destroyed with the dialog.
OptionsDialog::OptionsDialog(AppSettings &settings, Colours &colours, QWidget *parent)
    : QDialog(parent)
    , settings_(settings)
    , tabs_(new QTabWidget)
    , text_(new TextOptionsPage(settings))
    , folder_(new FolderOptionsPage(settings))
    , display_(new DisplayOptionsPage(settings, colours))
{
    setWindowTitle(OptionsText(StrOptionsCaption));
    tabs_->setIconSize(QSize(16, 16));
    tabs_->setUsesScrollButtons(false); // the dialog is as wide as its three tabs
    QWidget *const pages[] = {text_, folder_, display_};
    for (int page = 0; page < OptionsTabCount; ++page)
        tabs_->addTab(pages[page], WindowIcon(PageIcons[page]), OptionsText(PageTitles[page]));
    tabs_->setCurrentIndex(FirstOptionsPage(settings_.OptionsTab()));
    // The tab signal is not connected yet, so the page really opened is stored by hand. Later
    // switches are stored at once and stay even after Cancel.
    settings_.SetOptionsTab(tabs_->currentIndex());
    connect(tabs_, &QTabWidget::currentChanged, this,
            [this](int page) { settings_.SetOptionsTab(page); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel |
                                         QDialogButtonBox::Apply);
    apply_ = buttons->button(QDialogButtonBox::Apply);
    apply_->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &OptionsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &OptionsDialog::reject);
    connect(apply_, &QPushButton::clicked, this, &OptionsDialog::Apply);
    connect(display_, &DisplayOptionsPage::Modified, this, [this] { apply_->setEnabled(true); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

void OptionsDialog::accept()
{
    text_->Accept(settings_);
    folder_->Accept(settings_);
    display_->Accept(settings_);
    // Sent after the pages are written, so that whoever reads the colours in answer finds the new
    // ones.
    ColourEvents::Instance().NotifyColoursChanged();
    QDialog::accept();
}

void OptionsDialog::Apply()
{
    // The text and folder pages wait for OK. A later Cancel does not take back what is stored
    // here.
    display_->Accept(settings_);
    ColourEvents::Instance().NotifyColoursChanged();
    apply_->setEnabled(false);
    emit Applied();
}

bool RunOptionsDialog(ChildFrame &frame)
{
    const QPointer<ChildFrame> alive(&frame);
    OptionsDialog dialog(LiveSettings(), TheColours(), frame.window());
    // With the window as receiver, Qt drops this connection by itself if the window is destroyed.
    QObject::connect(&dialog, &OptionsDialog::Applied, &frame, &ChildFrame::RelayoutViews);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The modal loop runs everything else meanwhile; the window may be gone.
    if (accepted && alive)
        frame.RelayoutViews();
    return accepted;
}

} // namespace lmx
