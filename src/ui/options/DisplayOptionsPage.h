// The options page of the display and behaviour: tab stop, font, screen and
// printer font sizes, the behaviour check boxes and the four row colours.
//
// A colour button opens the colour chooser at its colour with the 16
// custom colours; when a colour is chosen the button takes it and the
// custom colours go back into the colours at once (they stay even if the
// dialog is then cancelled); the button's colour reaches the colours only
// with the OK step.  A chosen colour and changes of the tab stop, the font,
// the font size and the highlight box mark the page modified.
#pragma once

#include "src/engine/settings/Colours.h"
#include "src/ui/options/OptionsControls.h"

#include <QWidget>

#include <array>

class QComboBox;

namespace lmx {

class ColourButton;
class FontComboBox;

class DisplayOptionsPage : public QWidget
{
    Q_OBJECT
public:
    // `colours` is borrowed and must outlive the page.
    DisplayOptionsPage(const AppSettings &settings, Colours &colours, QWidget *parent = nullptr);

    // The OK step: writes the page into `settings` and the colours.  The
    // caller tells the windows (ColourEvents).
    void Accept(AppSettings &settings) const;

signals:
    // Something the windows show was changed: Apply has work to do.
    void Modified();

private:
    void ChooseColour(ColourButton *button);

    Colours &colours_;
    QComboBox *tabStop_;
    FontComboBox *font_;
    QComboBox *fontSize_;
    QComboBox *printerFontSize_;
    SettingCheckBoxes checks_;
    std::array<ColourButton *, 4> colourButtons_{};
};

} // namespace lmx
