/*
 * Maps help commands to page names and opens a page by handing the desktop both its local path and
 * its on-line address.
 */
#include "src/ui/shell/HelpPages.h"

#include "rare/DesktopServices.h"
#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/ui/shell/CommandId.h"

namespace lmx {

namespace {

const rare::String ManualFolder = u"manual";

} // namespace

rare::String HelpPageOf(int command)
{
    switch (command) {
    case ID_HELP_CONTENTS:
        return u"index.html";
    case ID_HELP_SUPPORT:
        return u"support.html";
    case ID_HELP_FEEDBACK:
        return u"feedback.html";
    default:
        // An empty name tells the caller that the command has no page.
        return {};
    }
}

rare::String OnlineHelpPage(const rare::String &page)
{
    rare::String address = rare::LoadResString(StrProductHomeUrl);
    // No separator is added after the home address, so that string must end in its own slash.
    return address.Append(ManualFolder).Append(u'/').Append(page);
}

bool OpenHelp(const rare::String &page)
{
    return rare::OpenHelpPage(rare::JoinPath(ManualFolder, page), OnlineHelpPage(page));
}

} // namespace lmx
