// The HTML report of a text comparison: the two files side by side in a
// two-column table, with the row colours, line numbers and white-space
// rendering of the text panes, in one of three layouts (ReportLayout).
#pragma once

#include "rare/Locale.h"
#include "rare/String.h"
#include "src/engine/report/HtmlLine.h"
#include "src/engine/report/ReportLayout.h"
#include "src/engine/settings/Colours.h"

#include <string>

namespace rare {
class CancelFlag;
}

namespace lmx {

class AppSettings;
class HtmlOutput;
class TextComparisonJob;

// What a report is written with, taken from the settings by the caller.
struct ReportOptions
{
    int showLineNumbers = 2;  // ShowLineNumbers: 0 row numbers, 1 file lines, 2 none
    LineStyle line;           // TabStop, ShowWhiteSpace
    Colours colours;          // LeftBkColor, RightBkColor, ChangeBkColor, EmptyBkColor
    rare::TimeValue time = 0; // the moment the head names; 0 is now
    // The difference count the comparison window keeps; -1: count the rows.
    int differenceCount = -1;
    // Once requested (borrowed; null for none), the page is dropped instead
    // of replacing its target: a run told to stop leaves the old report.
    const rare::CancelFlag *stop = nullptr;
};

ReportOptions ReportOptionsFrom(const AppSettings &settings, const Colours &colours);

// Writes the report of `job` (a finished comparison of leftPath and
// rightPath) to `output`, replacing it only once the whole page is written.
// False when the page could not be written: "could not open '%s'" or a write
// error was reported, `error` (when given) holds the system's text, and an
// existing file at `output` is unchanged.
bool WriteReport(ReportLayout layout, const TextComparisonJob &job, const rare::String &leftPath,
                 const rare::String &rightPath, const rare::String &output,
                 const ReportOptions &options, std::string *error = nullptr);

// The three export commands of the comparison window: the report of their
// layout to the path held in the setting ExportResults.
bool WriteReportAll(const TextComparisonJob &job, const rare::String &leftPath,
                    const rare::String &rightPath, const AppSettings &settings,
                    std::string *error = nullptr);
bool WriteReportDifferences(const TextComparisonJob &job, const rare::String &leftPath,
                            const rare::String &rightPath, const AppSettings &settings,
                            std::string *error = nullptr);
bool WriteReportContext(const TextComparisonJob &job, const rare::String &leftPath,
                        const rare::String &rightPath, const AppSettings &settings,
                        std::string *error = nullptr);

// Pieces shared with the other reports of the system (the folder report has
// the same head and end).
//
// The page head up to the file links: title, charset, body and table start,
// the caption with the difference count (string 2013 with 2015 or 2016) and
// the date (string 2129: the long date and the time without seconds), then
// one link per file, each to a file:// URL with the path as its text.
void WriteReportHead(HtmlOutput &out, const rare::String &leftPath, const rare::String &rightPath,
                     int differenceCount, rare::TimeValue time);
void WriteReportEnd(HtmlOutput &out);
// The caption texts, in the user's language.
rare::String DifferenceCountText(int differenceCount);
rare::String ReportDateText(rare::TimeValue time);

} // namespace lmx
