// What a start or a drop asks the main window to open, and the two rules
// that decide it: the command line's and the main window's drop rule.
#pragma once

#include "rare/String.h"

#include <QList>
#include <QUrl>

#include <string>
#include <vector>

class QWidget;

namespace lmx {

class Prompts;

struct OpenRequest
{
    enum Kind {
        Nothing, // a drop that opens nothing
        Empty,   // an empty file comparison window
        Files,   // a file comparison of left and right
        Folders, // a folder comparison of left and right
    };
    Kind kind = Nothing;
    rare::String left;
    rare::String right;
};

// The windows' command line after its parse: `switches` are the arguments
// that looked like switches the windows do not have, `paths` the other
// arguments in order.  Each switch is told with message 2120 (information
// icon, the switch inserted), once each.  Then up to two paths are taken, each made absolute
// against the start-up folder: the first existing file or folder fixes the
// kind, and arguments of the other kind are ignored without a message; an
// empty argument is skipped; a third path is ignored; an argument that is
// neither a file nor a folder is told with message 2121 (error icon, the
// argument as given).  Two files or two folders open their comparison, with
// the first on the left; anything else opens an empty file comparison.
OpenRequest ClassifyCommandLine(const std::vector<std::string> &switches,
                                const std::vector<std::string> &paths, Prompts &prompts,
                                QWidget *parent);

// The drop rule: exactly two local items, each resolved when it is a
// symbolic link; two folders open a folder comparison, two files a file
// comparison, the first item on the left.  Anything else opens nothing.
OpenRequest ClassifyDrop(const QList<QUrl> &urls);

} // namespace lmx
