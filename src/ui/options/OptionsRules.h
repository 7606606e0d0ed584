// The rules of the options dialog that are not drawing: which page opens
// first, how a font size box's text is read, and how the paired check boxes
// of the folder page keep each other out.  Plain functions over plain
// values, so that they are checked without widgets.
#pragma once

#include <QString>

#include <array>

namespace lmx {

// The pages in tab order.
enum OptionsTabIndex : int {
    TextOptionsTab = 0,
    FolderOptionsTab = 1,
    DisplayOptionsTab = 2,
    OptionsTabCount = 3
};

// The page shown first: `optionsTab` when it names a page, else the first.
int FirstOptionsPage(int optionsTab);

// Font sizes in points: a box shows its size as decimal text and is read
// back as its decimal value when that is 1..200, else as 9.
inline constexpr int DefaultFontSize = 9;
QString FontSizeText(int size);
int FontSizeFromText(const QString &text);

// Two check boxes of which at most one is checked: checking box `which`
// (0 or 1) unchecks the other; unchecking changes nothing else.
void CheckOneOfTwo(std::array<bool, 2> &checks, int which, bool checked);

// The include (0) and exclude (1) file-name filters: a check box and a text
// box each, and at most one of them on.
enum FilterKind : int { IncludeFilter = 0, ExcludeFilter = 1 };
struct FilterBox
{
    bool checked = false;
    QString text;
    bool operator==(const FilterBox &) const = default;
};
using FilterBoxes = std::array<FilterBox, 2>;

// What the page shows first: the filter in force checked with its history's
// newest entry in its box (the include filter when both are on); the other
// box empty.
FilterBoxes InitialFilterBoxes(const std::array<bool, 2> &inForce,
                               const std::array<QString, 2> &newest);
// The user checked or unchecked box `kind`.  Checking unchecks and empties
// the other and, when its own box is empty, shows `newest` (its history's
// newest entry); unchecking empties its own box.
void CheckFilter(FilterBoxes &boxes, int kind, bool checked, const QString &newest);
// The user typed or chose `text` in box `kind`: its filter is on exactly
// when the text is not empty; the other is unchecked and emptied.
void EditFilter(FilterBoxes &boxes, int kind, const QString &text);
// After OK: a filter is in force when it is checked and its box not empty.
bool FilterInForce(const FilterBox &box);

} // namespace lmx
