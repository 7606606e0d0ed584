/*
 * Records where and why a throw happened; a null file leaves the name "?".
 */
#include "rare/Exception.h"

#include "rare/Report.h"

namespace rare {

Exception::Exception(int code, const char *file, int line)
    : code(code)
    , line(line)
{
    if (file) {
        char name[256];
        SourceName(file, name, sizeof name);
        this->file = String(name);
    }
}

} // namespace rare
