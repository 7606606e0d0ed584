// The resource bundle lorrimax-resources.rcc: a Qt binary resource built from
// resources/ that holds the string table (":/strings.txt") and, later, the
// images, menus and toolbar definitions, all reached through ":/" paths once
// it is registered.
#pragma once

#include <QString>

namespace lmx {

// The bundle's file name in the installation folder.
inline constexpr char ResourceBundleName[] = "lorrimax-resources.rcc";
// The fixed text shown when the bundle cannot be loaded (it cannot come from
// the bundle).
inline constexpr char ResourcesMissingText[] = "Cannot load resources DLL";

// Loads the bundle from the installation folder, fills the string table from
// it and sets the user's locale from the environment.  0 on success; 7000
// (rare::ResourcesMissing) after the warning "Cannot load resources DLL"
// when the bundle is missing, unreadable or holds no valid string table.
// Called once by start-up, which then ends the process.
int LoadResources();
// The same from an explicit bundle path.
int LoadResourcesFrom(const QString &bundlePath);

} // namespace lmx
