/*
 * Plain value rules for the options pages, with no state kept between calls. The filter functions
 * change the caller's pair of boxes in place, indexed by kind 0 or 1, and a change to one box
 * decides what happens to the other through Other. FilterInForce then reads a single box of the
 * result.
 */
#include "src/ui/options/OptionsRules.h"

namespace lmx {

namespace {

constexpr int SmallestFontSize = 1;
constexpr int LargestFontSize = 200;

int Other(int which)
{
    return 1 - which;
}

} // namespace

int FirstOptionsPage(int optionsTab)
{
    return optionsTab >= 0 && optionsTab < OptionsTabCount ? optionsTab : TextOptionsTab;
}

QString FontSizeText(int size)
{
    return QString::number(size);
}

int FontSizeFromText(const QString &text)
{
    bool ok = false;
    // Text that is empty, not a number or too large for an int clears `ok`, so " 12 " gives 12
    // while "abc", "0" and "201" give 9.
    const int size = text.trimmed().toInt(&ok, 10);
    return ok && size >= SmallestFontSize && size <= LargestFontSize ? size : DefaultFontSize;
}

void CheckOneOfTwo(std::array<bool, 2> &checks, int which, bool checked)
{
    checks[which] = checked;
    if (checked)
        checks[Other(which)] = false;
}

FilterBoxes InitialFilterBoxes(const std::array<bool, 2> &inForce,
                               const std::array<QString, 2> &newest)
{
    FilterBoxes boxes;
    for (const int kind : {IncludeFilter, ExcludeFilter}) {
        if (inForce[kind]) {
            boxes[kind] = {true, newest[kind]};
            break;
        }
    }
    return boxes;
}

void CheckFilter(FilterBoxes &boxes, int kind, bool checked, const QString &newest)
{
    FilterBox &own = boxes[kind];
    own.checked = checked;
    if (!checked) {
        own.text.clear();
        return;
    }
    boxes[Other(kind)] = FilterBox();
    // Text already in the box is kept; the history fills only an empty one.
    if (own.text.isEmpty())
        own.text = newest;
}

void EditFilter(FilterBoxes &boxes, int kind, const QString &text)
{
    boxes[kind] = {!text.isEmpty(), text};
    boxes[Other(kind)] = FilterBox();
}

bool FilterInForce(const FilterBox &box)
{
    return box.checked && !box.text.isEmpty();
}

} // namespace lmx
