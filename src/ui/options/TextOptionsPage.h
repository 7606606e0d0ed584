// The options page of text comparisons: the white-space handling (three
// radio buttons for IgnoreBlanks 0, 1, 2), empty lines, case, and whether a
// modified side is saved on request before it is discarded.
#pragma once

#include "src/ui/options/OptionsControls.h"

#include <QWidget>

#include <array>

class QRadioButton;

namespace lmx {

class TextOptionsPage : public QWidget
{
    Q_OBJECT
public:
    explicit TextOptionsPage(const AppSettings &settings, QWidget *parent = nullptr);

    // The OK step: writes the page into `settings`.
    void Accept(AppSettings &settings) const;

private:
    std::array<QRadioButton *, 3> blanks_{}; // by the IgnoreBlanks value they stand for
    SettingCheckBoxes checks_;
};

} // namespace lmx
