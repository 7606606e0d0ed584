// What the three pages of the options share: control texts from the string
// table, and check boxes bound to boolean settings.  Every control is named
// after its control id (objectName "1018"), which is how tests find it.
#pragma once

#include "src/engine/settings/AppSettings.h"

#include <QString>

#include <initializer_list>
#include <vector>

class QCheckBox;
class QWidget;

namespace lmx {

// The string `id` of the table.
QString OptionsText(int id);
// Names `widget` after `controlId`; answers it.
template<typename Widget>
Widget *Named(Widget *widget, int controlId)
{
    widget->setObjectName(QString::number(controlId));
    return widget;
}

// A check box that shows one boolean setting (or its opposite).
struct BoolSetting
{
    int control;
    int text;
    bool (AppSettings::*get)() const;
    void (AppSettings::*set)(bool);
    bool inverted = false; // checked when the setting is false
};

// The check boxes of a page: made showing their settings, written back by
// the page's OK step.  The boxes are owned by the page they are laid out on.
class SettingCheckBoxes
{
public:
    SettingCheckBoxes(std::initializer_list<BoolSetting> rows, const AppSettings &settings);

    // The box of `control`; null when the page has none.
    QCheckBox *Box(int control) const;
    void Write(AppSettings &settings) const;

private:
    std::vector<BoolSetting> rows_;
    std::vector<QCheckBox *> boxes_;
};

} // namespace lmx
