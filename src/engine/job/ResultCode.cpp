/*
 * Prints a result code as its number: Cancelled gives -1.
 */
#include "src/engine/job/ResultCode.h"

#include <ostream>

namespace lmx {

std::ostream &operator<<(std::ostream &os, ResultCode code)
{
    return os << static_cast<int>(code);
}

} // namespace lmx
