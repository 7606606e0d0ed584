// The choosers that fill a path box: a file chooser (browse for a file to
// compare, or a name to save as) and a folder chooser.  Each starts from the
// text the box already holds; titles and filters are resource strings.
//
// The chooser itself is the caller's (the windows' prompts seam), so these
// helpers never open a dialog of their own and tests answer them from a
// script.
#pragma once

#include "rare/String.h"

#include <QString>

#include <functional>

namespace lmx {

class HistoryComboBox;

// What a chooser is asked.
struct ChooserQuestion
{
    QString title;
    // The initial path: a file (its folder opens with its name filled in) or
    // a folder; empty for the chooser's own default (the start-up folder).
    QString start;
    // "Description (patterns)" pairs joined by ";;"; empty for folders.
    QString filters;
};
// Shows a chooser; answers the chosen path, or an empty text on cancel.
using Chooser = std::function<QString(const ChooserQuestion &)>;

// The path a box's text names: a relative text is taken against the
// start-up folder (the windows never change the current folder), "." and
// ".." folded; nothing is cut, whatever its length.  Empty for an empty
// text.
rare::String BoxTextPath(const QString &text);

// Where a chooser starts for a box holding `text` (the hint counts as empty).
// A file chooser: the text's path when its folder exists (a missing file
// there is fine), the folder itself when the text names one; otherwise
// empty, as a chooser would refuse a start it cannot show.  A folder
// chooser: the text's folder when it exists, else its parent folder when
// that exists, else empty.
QString FileChooserStart(const QString &text, const QString &hint);
QString FolderChooserStart(const QString &text, const QString &hint);

// Asks `chooser` with the title and filter strings and the box's text; a
// chosen path becomes the box's text (answer true), a cancel leaves the box
// alone (false).
bool ChooseFileForBox(HistoryComboBox &box, int titleId, int filterId, const Chooser &chooser);
bool ChooseFolderForBox(HistoryComboBox &box, int titleId, const Chooser &chooser);

} // namespace lmx
