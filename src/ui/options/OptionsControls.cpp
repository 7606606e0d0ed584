/*
 * Ties check boxes to boolean settings through a table. The rows and the boxes are filled in the
 * same order, so one index finds a setting's accessors and its box.
 */
#include "src/ui/options/OptionsControls.h"

#include "rare/Resources.h"
#include "src/platform/QtString.h"

#include <QCheckBox>

namespace lmx {

QString OptionsText(int id)
{
    return ToQString(rare::LoadResString(id));
}

SettingCheckBoxes::SettingCheckBoxes(std::initializer_list<BoolSetting> rows,
                                     const AppSettings &settings)
    : rows_(rows)
{
    for (const BoolSetting &row : rows_) {
        auto *box = Named(new QCheckBox(OptionsText(row.text)), row.control);
        // Comparing with the inverted mark flips the value: a false setting with an inverted row
        // gives a checked box. Write uses the same comparison, which flips it back.
        box->setChecked((settings.*row.get)() != row.inverted);
        boxes_.push_back(box);
    }
}

QCheckBox *SettingCheckBoxes::Box(int control) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        if (rows_[i].control == control)
            return boxes_[i];
    }
    return nullptr;
}

void SettingCheckBoxes::Write(AppSettings &settings) const
{
    for (std::size_t i = 0; i < rows_.size(); ++i)
        (settings.*rows_[i].set)(boxes_[i]->isChecked() != rows_[i].inverted);
}

} // namespace lmx
