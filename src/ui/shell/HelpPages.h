// The help commands' pages of the manual.  A page opens from the
// installation folder's "manual" folder as a file:// URL when it is there
// (so F1 works offline), else from the on-line manual under the product's
// home page (string 2100).
#pragma once

#include "rare/String.h"

namespace lmx {

// The page a help command opens: 32810 "index.html", 32821
// "support.html", 32822 "feedback.html"; empty for any other id.
rare::String HelpPageOf(int command);

// The on-line copy of `page`: string 2100, "manual", "/", the page.
rare::String OnlineHelpPage(const rare::String &page);

// Opens `page` with the desktop's browser, the local copy first; answers
// whether the desktop could open it.
bool OpenHelp(const rare::String &page);

} // namespace lmx
