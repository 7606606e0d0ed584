/*
 * Loads the display settings into controls and copies them back in Accept. AppSettings is passed
 * in at both ends and not kept, while the Colours object is held by reference for the page's whole
 * life, because the colour chooser works with it in between. The row colours and the check boxes
 * are driven by tables of control ids, texts and accessor pairs, so one loop can load or store a
 * whole group.
 */
#include "src/ui/options/DisplayOptionsPage.h"

#include "gui/ColourButton.h"
#include "gui/FontComboBox.h"
#include "gui/QtColour.h"
#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"
#include "src/ui/options/OptionsRules.h"
#include "src/ui/shell/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

namespace lmx {

namespace {

// The list holds 1 up to this number in order, so an item's index is its tab stop less one; the
// constructor and Accept both count on that.
constexpr int LargestTabStop = 16;

// The sizes the size boxes offer; any other can be typed.
constexpr int FontSizeChoices[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

// A row colour with its button's id, its label and the member functions that read and write it.
struct ColourSetting
{
    int control;
    int text;
    Colour (Colours::*get)() const;
    void (Colours::*set)(Colour);
};
// The position in this table is also the index into colourButtons_ and decides the place in the
// grid. The loops run over the buttons, so the table needs at least as many rows as that array has
// places.
constexpr ColourSetting ColourSettings[] = {
    {1052, StrOptionsLeftColour, &Colours::LeftBkColor, &Colours::SetLeftBkColor},
    {1053, StrOptionsRightColour, &Colours::RightBkColor, &Colours::SetRightBkColor},
    {1054, StrOptionsChangeColour, &Colours::ChangeBkColor, &Colours::SetChangeBkColor},
    {1055, StrOptionsEmptyColour, &Colours::EmptyBkColor, &Colours::SetEmptyBkColor},
};

QComboBox *TabStopList()
{
    auto *list = Named(new QComboBox, 1021);
    for (int stop = 1; stop <= LargestTabStop; ++stop)
        list->addItem(QString::number(stop));
    return list;
}

QComboBox *FontSizeBox(int control, int size)
{
    auto *box = Named(new QComboBox, control);
    box->setEditable(true);
    // Without this, pressing Enter would add the typed size to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // "1" must stay 1, not become 10
    for (const int choice : FontSizeChoices)
        box->addItem(FontSizeText(choice));
    // Adding the first item to an empty box makes it current. Clearing that first means a size
    // such as 13, which is not in the list, is shown without another item being selected behind
    // it.
    box->setCurrentIndex(-1);
    box->setEditText(FontSizeText(size));
    return box;
}

QList<QColor> ToQColors(const std::array<Colour, CustomColourCount> &colours)
{
    QList<QColor> converted;
    for (const Colour colour : colours)
        converted.append(ToQColor(colour));
    return converted;
}

// The array comes in by value as the starting point and is overwritten from the front: a list of
// 10 colours leaves the last 6 of 16 as they were, and a longer list is cut off.
std::array<Colour, CustomColourCount> FromQColors(const QList<QColor> &colours,
                                                  std::array<Colour, CustomColourCount> kept)
{
    const int count = std::min<int>(CustomColourCount, static_cast<int>(colours.size()));
    for (int i = 0; i < count; ++i)
        kept[i] = FromQColor(colours[i]);
    return kept;
}

} // namespace

DisplayOptionsPage::DisplayOptionsPage(const AppSettings &settings, Colours &colours,
                                       QWidget *parent)
    : QWidget(parent)
    , colours_(colours)
    , tabStop_(TabStopList())
    , font_(Named(new FontComboBox, 1022))
    , fontSize_(FontSizeBox(1023, settings.FontSize()))
    , printerFontSize_(FontSizeBox(1024, settings.PrinterFontSize()))
    , checks_({{1061, StrOptionsIdenticalMessage, &AppSettings::IdenticalMessage,
                &AppSettings::SetIdenticalMessage},
               {1064, StrOptionsDropDelete, &AppSettings::DropDelete, &AppSettings::SetDropDelete},
               {1062, StrOptionsScrollToFirst, &AppSettings::ScrollToFirst,
                &AppSettings::SetScrollToFirst},
               {1067, StrOptionsWrapAround, &AppSettings::WrapAround, &AppSettings::SetWrapAround},
               {1066, StrOptionsHighlightChanges, &AppSettings::HighlightChanges,
                &AppSettings::SetHighlightChanges}},
              settings)
{
    // The clamp comes before the step to an index, so a stored 0 selects stop 1 and a stored 40
    // selects stop 16. Accept then writes the stop shown, not the one that was stored.
    tabStop_->setCurrentIndex(std::clamp(settings.TabStop(), 1, LargestTabStop) - 1);
    font_->SelectFace(ToQString(settings.FontFace()));

    auto *form = new QFormLayout;
    const std::pair<int, QWidget *> fields[] = {{StrOptionsTabStop, tabStop_},
                                                {StrOptionsFont, font_},
                                                {StrOptionsFontSize, fontSize_},
                                                {StrOptionsPrinterFontSize, printerFontSize_}};
    for (const auto &[text, field] : fields) {
        auto *label = new QLabel(OptionsText(text));
        // A row added with a label widget gets no buddy by itself; this is what lets the label's
        // mnemonic reach the field.
        label->setBuddy(field);
        form->addRow(label, field);
    }

    auto *colourGroup = new QGroupBox(OptionsText(StrOptionsColours));
    auto *colourLayout = new QGridLayout(colourGroup);
    for (std::size_t i = 0; i < colourButtons_.size(); ++i) {
        const ColourSetting &setting = ColourSettings[i];
        auto *button = Named(new ColourButton, setting.control);
        button->SetColour((colours_.*setting.get)());
        auto *label = new QLabel(OptionsText(setting.text));
        label->setBuddy(button);
        // Two settings share a grid row, and each takes two columns: index 3 goes to row 1, with
        // its label in column 2 and its button in column 3.
        const int row = static_cast<int>(i) / 2;
        const int column = static_cast<int>(i) % 2 * 2;
        colourLayout->addWidget(label, row, column);
        colourLayout->addWidget(button, row, column + 1);
        connect(button, &QPushButton::clicked, this, [this, button] { ChooseColour(button); });
        colourButtons_[i] = button;
    }

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    // These ids must be among the rows given to checks_ above, since Box answers null for any
    // other.
    for (const int control : {1061, 1064, 1062, 1067, 1066})
        layout->addWidget(checks_.Box(control));
    layout->addWidget(colourGroup);
    layout->addStretch(1);

    // Connected once the page shows the settings: only the user's changes
    // mark it.
    connect(tabStop_, &QComboBox::activated, this, &DisplayOptionsPage::Modified);
    // This signal comes from a choice made by the user, not from code selecting an item.
    connect(font_, &QComboBox::activated, this, &DisplayOptionsPage::Modified);
    // Typed sizes count too, so this follows the text and not just choices from the list. The
    // printer size is left unconnected, as Modified stands for what the windows show.
    connect(fontSize_, &QComboBox::editTextChanged, this, &DisplayOptionsPage::Modified);
    connect(checks_.Box(1066), &QCheckBox::toggled, this, &DisplayOptionsPage::Modified);
}

void DisplayOptionsPage::ChooseColour(ColourButton *button)
{
    QColor colour = ToQColor(button->Colour());
    // The chooser works on these two copies, so a cancelled choice leaves both the button and the
    // colours as they were.
    QList<QColor> custom = ToQColors(colours_.CustomColours());
    if (!ThePrompts().ChooseColour(this, colour, custom))
        return;
    button->SetColour(FromQColor(colour));
    colours_.SetCustomColours(FromQColors(custom, colours_.CustomColours()));
    emit Modified();
}

// Const covers the page's own members, not the Colours behind the reference. The controls stay as
// they are, so the page can be accepted more than once, as when Apply is followed by OK.
void DisplayOptionsPage::Accept(AppSettings &settings) const
{
    settings.SetFontFace(FromQString(font_->SelectedFace()));
    // Read from the text, because a typed size has no list index.
    settings.SetFontSize(FontSizeFromText(fontSize_->currentText()));
    settings.SetPrinterFontSize(FontSizeFromText(printerFontSize_->currentText()));
    settings.SetTabStop(tabStop_->currentIndex() + 1);
    checks_.Write(settings);
    for (std::size_t i = 0; i < colourButtons_.size(); ++i) {
        const ColourSetting &setting = ColourSettings[i];
        (colours_.*setting.set)(colourButtons_[i]->Colour());
    }
}

} // namespace lmx
