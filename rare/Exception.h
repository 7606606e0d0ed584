// The system's one exception type.  Only the socket layer throws it and only
// the update request catches it; everything else reports failures as results.
#pragma once

#include "rare/String.h"

namespace rare {

class Exception
{
public:
    Exception(int code, const char *file, int line);

    String text = u"?"; // description; "?" unless the thrower sets it
    int code = -1;      // failure kind chosen by the thrower
    String file = u"?"; // reporting name of the throwing source file
    int line = 0;
};

} // namespace rare

#define LMX_THROW(code) throw ::rare::Exception((code), __FILE__, __LINE__)
