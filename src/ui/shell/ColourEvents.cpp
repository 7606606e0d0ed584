/*
 * Makes the one notifier on first use and keeps handing it out.
 */
#include "src/ui/shell/ColourEvents.h"

namespace lmx {

ColourEvents &ColourEvents::Instance()
{
    static ColourEvents events;
    return events;
}

} // namespace lmx
