// The one conversion between the system's text and Qt's, for every layer
// that talks to Qt (platform, gui, ui).  Both are UTF-16, so the code units
// are copied as they are: nothing is lost either way, unpaired surrogates
// included, so a path kept in a widget keeps the escaped bytes of a name that
// is not UTF-8 (rare/String.h).  What must be text (a stored setting, a
// label) goes through rare::DisplayText first.  Header-only and Qt Core only, so that a layer gets it by
// including this file and linking platform.
#pragma once

#include "rare/String.h"

#include <QString>

#include <cstddef>
#include <string_view>

namespace lmx {

inline QString ToQString(const rare::String &text)
{
    return QString::fromUtf16(text.Wide(), text.Length());
}

// A null QString gives the empty text (a rare::String is never null).
inline rare::String FromQString(const QString &text)
{
    return rare::String(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                            static_cast<std::size_t>(text.size())));
}

} // namespace lmx
