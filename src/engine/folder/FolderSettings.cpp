/*
 * Turns the live settings into a plain value that shares no later change with them.
 */
#include "src/engine/folder/FolderSettings.h"

#include "src/engine/settings/AppSettings.h"

namespace lmx {

FolderSettings FolderSettingsFrom(const AppSettings &settings)
{
    FolderSettings copy;
    copy.compareAttribs = settings.CompareAttribs();
    copy.compareDate = settings.CompareDate();
    copy.compareSize = settings.CompareSize();
    copy.compareQuick = settings.CompareQuick();
    copy.compareFull = settings.CompareFull();
    copy.compareSubfolders = settings.CompareSubfolders();
    copy.compareMissing = settings.CompareMissing();
    copy.showSame = settings.ShowSame();
    copy.ignoreNameCase = settings.IgnoreNameCase();
    copy.haveIncludeFilter = settings.HaveIncludeFilter();
    // The newest history text is copied even when its switch is off; MakeNameFilter tests the
    // switch first, so the text of an unused filter has no effect.
    copy.includeFilter = settings.IncludeFilterHistory().Newest();
    copy.haveExcludeFilter = settings.HaveExcludeFilter();
    copy.excludeFilter = settings.ExcludeFilterHistory().Newest();
    return copy;
}

} // namespace lmx
