// The HTML report of a folder comparison: the head of the text report, then
// one table row per folder row, coloured by kind, with the names of both
// sides and the difference notes of the results list.  Icons are left out.
#pragma once

#include "rare/Locale.h"
#include "rare/String.h"
#include "src/engine/settings/Colours.h"

#include <string>

namespace rare {
class CancelFlag;
}

namespace lmx {

class FolderComparator;
class FolderComparisonJob;
class FolderItem;

struct FolderReportOptions
{
    Colours colours;          // LeftBkColor, RightBkColor, ChangeBkColor, EmptyBkColor
    rare::TimeValue time = 0; // the moment the head names; 0 is now
    // Also list the contents of every pair of differing subfolders, depth
    // first, each as a table of its own headed by its relative path.  Links
    // to folders are not entered.
    bool recursive = false;
    // Once requested (borrowed; null for none), the page is dropped instead
    // of replacing its target: a run told to stop leaves the old report.
    const rare::CancelFlag *stop = nullptr;
};

// The note beside a name on `side` of a Different row: "(" the parts joined
// by ", " ")", the parts being hidden, read-only, newer or older, larger or
// smaller, different contents and could not be read as the marks say; empty
// without a part.
rare::String DifferenceNote(const FolderItem &row, int side);

// Writes the report of `job` (finished) to `output`, which is replaced only
// once the whole page is written.  Deeper levels are compared with
// `comparator`, which should remember its folder verdicts.  False when the
// page could not be written (reported; `error` holds the system's text).
bool WriteFolderReport(const FolderComparisonJob &job, FolderComparator &comparator,
                       const rare::String &output, const FolderReportOptions &options,
                       std::string *error = nullptr);

} // namespace lmx
