// The choice of the fixed-pitch font the panes show text in.
#pragma once

#include "rare/String.h"

#include <QStringList>

#include <vector>

namespace lmx {

// The first of `preferred` that names one of the `installed` families,
// compared ignoring case in the user's collation, written as `preferred`
// writes it; empty when none is installed.
rare::String FirstInstalledFace(const std::vector<rare::String> &preferred,
                                const QStringList &installed);

// The font families installed for the screen.
QStringList InstalledFontFamilies();

} // namespace lmx
