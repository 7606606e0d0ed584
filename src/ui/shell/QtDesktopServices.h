// The desktop services of the windows: documents and web pages open with the
// user's default programs (QDesktopServices), errors show in a box.
#pragma once

#include "rare/DesktopServices.h"

namespace lmx {

class QtDesktopServices : public rare::DesktopServices
{
public:
    // A target that begins with "/" is a local path and opens as a file URL
    // made from it, so that no part of a file name is read as a URL's; any
    // other target must be a whole URL.  A path that is not UTF-8 goes to
    // the foundation's opener, which keeps its bytes.
    bool OpenDocument(const rare::String &target) override;
    void ShowError(const rare::String &text) override;
};

} // namespace lmx
