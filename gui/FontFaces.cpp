/*
 * Finds the pane font by testing the preferred names in turn against the installed families.
 */
#include "gui/FontFaces.h"

#include "rare/Locale.h"
#include "src/platform/QtString.h"

#include <QFontDatabase>

namespace lmx {

rare::String FirstInstalledFace(const std::vector<rare::String> &preferred,
                                const QStringList &installed)
{
    // The order of `preferred` decides: {A, B} against the families {b, a} gives A.
    for (const rare::String &face : preferred) {
        for (const QString &family : installed) {
            if (rare::CollateNoCase(face, FromQString(family)) == 0)
                return face;
        }
    }
    return rare::String();
}

QStringList InstalledFontFamilies()
{
    return QFontDatabase::families();
}

} // namespace lmx
