/*
 * Keeps the filter controls consistent by a round trip: a user's change is read with ShownFilters,
 * passed through a rule function, and put back with ShowFilters. While it is being put back,
 * showing_ makes the handlers ignore what the controls report. The quick and full check boxes take
 * a similar trip without that guard, because they listen to a signal that code does not trigger.
 * The plain options go through checks_, and everything but the tie between those controls waits
 * for Accept.
 */
#include "src/ui/options/FolderOptionsPage.h"

#include "src/engine/StringIds.h"
#include "src/platform/QtString.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace lmx {

namespace {

// The longest filter a box takes.
constexpr int FilterTextLimit = 260;

// The control ids of one filter's check box and text box, and the string id of its label.
struct FilterControls
{
    int check;
    int box;
    int text;
};
// By FilterKind.
constexpr FilterControls FilterControlIds[] = {
    {1041, 1043, StrOptionsIncludeFilter},
    {1042, 1044, StrOptionsExcludeFilter},
};

// The box is returned empty; the constructor fills in its first text through ShowFilters once both
// filters exist.
QComboBox *MakeFilterBox(int control, const HistoryList &history)
{
    auto *box = Named(new QComboBox, control);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr); // a completed text would not be the text typed
    // The limit also applies to text set by code, so a longer history entry is cut when it is put
    // into the edit field.
    box->lineEdit()->setMaxLength(FilterTextLimit);
    for (const rare::String &entry : history.Entries())
        box->addItem(ToQString(entry));
    // Adding the first entry makes it current, which would show it as if it had been chosen.
    box->setCurrentIndex(-1);
    box->setEditText(QString());
    return box;
}

} // namespace

// The settings are not const because Accept adds to the histories through the pointers kept here.
// Box 1065 is bound inverted: it is checked when ShowSame is false.
FolderOptionsPage::FolderOptionsPage(AppSettings &settings, QWidget *parent)
    : QWidget(parent)
    , checks_(
          {{1035, StrOptionsIgnoreNameCase, &AppSettings::IgnoreNameCase,
            &AppSettings::SetIgnoreNameCase},
           {1051, StrOptionsFolderUndo, &AppSettings::FolderUndo, &AppSettings::SetFolderUndo},
           {1058, StrOptionsCompareSubfolders, &AppSettings::CompareSubfolders,
            &AppSettings::SetCompareSubfolders},
           {1036, StrOptionsCompareAttribs, &AppSettings::CompareAttribs,
            &AppSettings::SetCompareAttribs},
           {1037, StrOptionsCompareDate, &AppSettings::CompareDate, &AppSettings::SetCompareDate},
           {1038, StrOptionsCompareSize, &AppSettings::CompareSize, &AppSettings::SetCompareSize},
           {1039, StrOptionsCompareQuick, &AppSettings::CompareQuick,
            &AppSettings::SetCompareQuick},
           {1040, StrOptionsCompareFull, &AppSettings::CompareFull, &AppSettings::SetCompareFull},
           {1050, StrOptionsCompareMissing, &AppSettings::CompareMissing,
            &AppSettings::SetCompareMissing},
           {1065, StrOptionsHideSame, &AppSettings::ShowSame, &AppSettings::SetShowSame, true}},
          settings)
    , histories_{&settings.IncludeFilterHistory(), &settings.ExcludeFilterHistory()}
{
    // These are the same boxes that checks_ holds, so its Write still stores them; the second set
    // of pointers gives the pair the indexes 0 and 1.
    contentChecks_ = {checks_.Box(1039), checks_.Box(1040)};
    for (const int which : {0, 1}) {
        // Setting a box from code emits toggled but not clicked, so ContentChecked can set both
        // boxes without calling itself.
        connect(contentChecks_[which], &QCheckBox::clicked, this,
                [this, which](bool checked) { ContentChecked(which, checked); });
    }

    auto *filters = new QGroupBox(OptionsText(StrOptionsFilters));
    auto *filterLayout = new QGridLayout(filters);
    // The kind serves as array index and as grid row, so both values must stay within the two
    // places of these arrays.
    for (const int kind : {IncludeFilter, ExcludeFilter}) {
        const FilterControls &ids = FilterControlIds[kind];
        filterChecks_[kind] = Named(new QCheckBox(OptionsText(ids.text)), ids.check);
        filterBoxes_[kind] = MakeFilterBox(ids.box, *histories_[kind]);
        filterLayout->addWidget(filterChecks_[kind], kind, 0);
        filterLayout->addWidget(filterBoxes_[kind], kind, 1);
        connect(filterChecks_[kind], &QCheckBox::clicked, this,
                [this, kind](bool checked) { FilterChecked(kind, checked); });
        // Typing emits this signal, but choosing from the drop-down list does not, hence the
        // second connection below.
        connect(filterBoxes_[kind]->lineEdit(), &QLineEdit::textEdited, this,
                [this, kind](const QString &text) { FilterEdited(kind, text); });
        connect(filterBoxes_[kind], &QComboBox::activated, this, [this, kind](int index) {
            FilterEdited(kind, filterBoxes_[kind]->itemText(index));
        });
    }
    filterLayout->setColumnStretch(1, 1);
    // This must follow the loop, since ShowFilters touches the controls of both kinds.
    ShowFilters(InitialFilterBoxes({settings.HaveIncludeFilter(), settings.HaveExcludeFilter()},
                                   {ToQString(histories_[IncludeFilter]->Newest()),
                                    ToQString(histories_[ExcludeFilter]->Newest())}));

    auto *criteria = new QGroupBox(OptionsText(StrOptionsCriteria));
    auto *criteriaLayout = new QVBoxLayout(criteria);
    for (const int control : {1036, 1037, 1038, 1039, 1040})
        criteriaLayout->addWidget(checks_.Box(control));

    auto *layout = new QVBoxLayout(this);
    for (const int control : {1035, 1051, 1058})
        layout->addWidget(checks_.Box(control));
    layout->addWidget(criteria);
    for (const int control : {1050, 1065})
        layout->addWidget(checks_.Box(control));
    layout->addWidget(filters);
    layout->addStretch(1);
}

void FolderOptionsPage::ContentChecked(int which, bool checked)
{
    // The clicked box already has its new state here: with full checked, a click on quick gives
    // {true, true}, and the rule then settles which one stays.
    std::array<bool, 2> checks = {contentChecks_[0]->isChecked(), contentChecks_[1]->isChecked()};
    CheckOneOfTwo(checks, which, checked);
    for (const int box : {0, 1})
        contentChecks_[box]->setChecked(checks[box]);
}

void FolderOptionsPage::FilterChecked(int kind, bool checked)
{
    // Answering a change made by ShowFilters would read the controls while they are half updated.
    if (showing_)
        return;
    // Both filters are read, not just the one clicked, because a rule that allows one filter in
    // force may have to change the other as well.
    FilterBoxes filters = ShownFilters();
    CheckFilter(filters, kind, checked, ToQString(histories_[kind]->Newest()));
    ShowFilters(filters);
}

void FolderOptionsPage::FilterEdited(int kind, const QString &text)
{
    if (showing_)
        return;
    FilterBoxes filters = ShownFilters();
    EditFilter(filters, kind, text);
    ShowFilters(filters);
}

FilterBoxes FolderOptionsPage::ShownFilters() const
{
    FilterBoxes filters;
    for (const int kind : {IncludeFilter, ExcludeFilter})
        filters[kind] = {filterChecks_[kind]->isChecked(), filterBoxes_[kind]->currentText()};
    return filters;
}

void FolderOptionsPage::ShowFilters(const FilterBoxes &filters)
{
    // What the page sets here must not come back as the user's edits.
    showing_ = true;
    for (const int kind : {IncludeFilter, ExcludeFilter}) {
        filterChecks_[kind]->setChecked(filters[kind].checked);
        // The box being typed in keeps its caret: its text is already right.
        if (filterBoxes_[kind]->currentText() != filters[kind].text)
            filterBoxes_[kind]->setEditText(filters[kind].text);
    }
    // If this stayed set, the handlers would drop all later edits by the user.
    showing_ = false;
}

// The texts go into the histories of the settings given to the constructor, while the flags and
// check boxes go to the argument; the dialog passes the same object for both.
void FolderOptionsPage::Accept(AppSettings &settings) const
{
    const FilterBoxes filters = ShownFilters();
    for (const int kind : {IncludeFilter, ExcludeFilter}) {
        // The check box does not matter here: an unchecked filter with the text *.txt still enters
        // its history, though it is not in force.
        if (!filters[kind].text.isEmpty())
            histories_[kind]->Add(FromQString(filters[kind].text));
    }
    settings.SetHaveIncludeFilter(FilterInForce(filters[IncludeFilter]));
    settings.SetHaveExcludeFilter(FilterInForce(filters[ExcludeFilter]));
    checks_.Write(settings);
}

} // namespace lmx
