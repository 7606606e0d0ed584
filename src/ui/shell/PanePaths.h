// The path rules of the selection panes' boxes, on Linux paths: the short
// name a title shows, and whether a box's text is a usable path.  Drive
// letters, network shares and the "?"/"*" rule do not exist here ("?" and
// "*" are ordinary name characters); no length limit applies.
#pragma once

#include <QString>

namespace lmx {

// A file's short name: the text after the last "/" (empty when the text
// ends with "/"); the whole text without one.
QString FileShortName(const QString &path);
// A folder's short name: one trailing "/" dropped, then the text after the
// last "/"; "/" itself (also "//") stays "/".
QString FolderShortName(const QString &path);
// A box's text is usable when it is not empty, its short name is not empty
// and it is not the hint.  Whether it exists is the comparison's business.
bool IsUsableBoxText(const QString &text, const QString &shortName, const QString &hint);

} // namespace lmx
