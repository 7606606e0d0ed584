/*
 * Shows the text comparison settings as radio buttons and check boxes and writes them back in
 * Accept. The settings are read once, in the constructor; from then on the user's choices live
 * only in the widgets until Accept runs. The index of a button in blanks_ is also its IgnoreBlanks
 * value, so the rows of BlankChoices must stay in that order.
 */
#include "src/ui/options/TextOptionsPage.h"

#include "src/engine/StringIds.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lmx {

namespace {

struct BlankChoice
{
    int control;
    int text;
};
// By IgnoreBlanks: 0 compare white space, 1 ignore all of it, 2 ignore
// changes in its amount.
constexpr BlankChoice BlankChoices[] = {
    {1057, StrOptionsCompareBlanks},
    {1055, StrOptionsIgnoreAllBlanks},
    {1056, StrOptionsIgnoreBlankAmount},
};

} // namespace

TextOptionsPage::TextOptionsPage(const AppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , checks_({{1018, StrOptionsIgnoreEmptyLines, &AppSettings::IgnoreEmptyLines,
                &AppSettings::SetIgnoreEmptyLines},
               {1020, StrOptionsIgnoreCase, &AppSettings::IgnoreCase, &AppSettings::SetIgnoreCase},
               {1063, StrOptionsAskConfirmation, &AppSettings::AskConfirmation,
                &AppSettings::SetAskConfirmation}},
              settings)
{
    auto *blanks = new QGroupBox(OptionsText(StrOptionsWhiteSpace));
    auto *blankLayout = new QVBoxLayout(blanks);
    for (std::size_t value = 0; value < blanks_.size(); ++value) {
        blanks_[value] = Named(new QRadioButton(OptionsText(BlankChoices[value].text)),
                               BlankChoices[value].control);
        // The layout makes the group box the parent of all three buttons, and Qt keeps radio
        // buttons with one parent mutually exclusive.
        blankLayout->addWidget(blanks_[value]);
    }
    const int shown = settings.IgnoreBlanks();
    // A stored value other than 1 or 2, such as 7 or -1, selects button 0, which also keeps the
    // index inside the array.
    blanks_[shown == 1 || shown == 2 ? shown : 0]->setChecked(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(blanks);
    for (const int control : {1018, 1020, 1063})
        layout->addWidget(checks_.Box(control));
    layout->addStretch(1);
}

void TextOptionsPage::Accept(AppSettings &settings) const
{
    int value = 0;
    if (blanks_[1]->isChecked())
        value = 1;
    else if (blanks_[2]->isChecked())
        value = 2;
    settings.SetIgnoreBlanks(value);
    checks_.Write(settings);
}

} // namespace lmx
