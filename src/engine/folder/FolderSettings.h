// The settings a folder comparison reads, copied when the job is created.
#pragma once

#include "rare/String.h"

namespace lmx {

// Taken on the thread that creates the job, so the worker never reads live
// settings.  The defaults are those of the settings keys.
struct FolderSettings
{
    bool compareAttribs = false;   // CompareAttribs: hidden and read-only
    bool compareDate = true;       // CompareDate: modification times, files and folders
    bool compareSize = true;       // CompareSize: sizes, files only
    bool compareQuick = false;     // CompareQuick: contents byte by byte
    bool compareFull = false;      // CompareFull: contents through the external diff
    bool compareSubfolders = true; // CompareSubfolders: paired subfolders, recursively
    bool compareMissing = true;    // CompareMissing: one-sided entries are differences
    bool showSame = true;          // ShowSame: pairs without difference become rows
    bool ignoreNameCase = true;    // IgnoreNameCase: pairing and filters
    // HaveIncludeFilter / HaveExcludeFilter and the most recent entry of
    // IncludeFilterHistory / ExcludeFilterHistory.
    bool haveIncludeFilter = false;
    rare::String includeFilter;
    bool haveExcludeFilter = false;
    rare::String excludeFilter;
};

class AppSettings;

// The copy, taken from the live settings on the thread that owns them.
FolderSettings FolderSettingsFrom(const AppSettings &settings);

} // namespace lmx
