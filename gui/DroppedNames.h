// Names dropped on a window, as the system's paths.
#pragma once

#include "rare/String.h"

class QUrl;

namespace lmx {

// The local path a dropped URL names, with its bytes: a name that is not
// UTF-8 stays percent-encoded in the URL, where QUrl::toLocalFile would
// read it as U+FFFD.  Empty for a URL that is not a local file's.
rare::String LocalPathOf(const QUrl &url);

} // namespace lmx
