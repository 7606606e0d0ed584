// The options page of folder comparisons: the pairing and descent options,
// the criteria (quick and full content comparison exclude each other), which
// rows the results list, and the include and exclude file-name filters, of
// which at most one is in force (OptionsRules.h has the rules).
//
// The filter boxes offer their histories; OK puts a box's text that is not
// empty at the front of its history, and a filter is in force after OK when
// its box is checked and holds a text.
#pragma once

#include "src/ui/options/OptionsControls.h"
#include "src/ui/options/OptionsRules.h"

#include <QWidget>

#include <array>

class QComboBox;

namespace lmx {

class FolderOptionsPage : public QWidget
{
    Q_OBJECT
public:
    // The filter boxes borrow the histories of `settings`, which must
    // outlive the page.
    explicit FolderOptionsPage(AppSettings &settings, QWidget *parent = nullptr);

    // The OK step: writes the page into `settings`.
    void Accept(AppSettings &settings) const;

private:
    void ContentChecked(int which, bool checked);
    void FilterChecked(int kind, bool checked);
    void FilterEdited(int kind, const QString &text);
    FilterBoxes ShownFilters() const;
    void ShowFilters(const FilterBoxes &filters);

    SettingCheckBoxes checks_;
    std::array<HistoryList *, 2> histories_{};   // by FilterKind
    std::array<QCheckBox *, 2> filterChecks_{};  // 1041, 1042
    std::array<QComboBox *, 2> filterBoxes_{};   // 1043, 1044
    std::array<QCheckBox *, 2> contentChecks_{}; // quick 1039, full 1040
    bool showing_ = false;                       // the page itself is changing the filter controls
};

} // namespace lmx
