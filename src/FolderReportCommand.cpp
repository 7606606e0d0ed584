#include "src/FolderReportCommand.h"

#include "rare/FileSystem.h"
#include "rare/Printable.h"
#include "src/ReportCommand.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/job/ComparisonSettings.h"
#include "src/engine/report/FolderReport.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/engine/text/DiffRunner.h"

namespace lmx {

int RunFolderReportCommand(const CommandLine &line)
{
    HeadlessRun run;
    if (!PrepareHeadlessRun(line, run))
        return ExitTrouble;
    // Headless and alone: the comparison runs on this thread, and one
    // comparator serves every level, so each subtree is judged once.
    FolderComparisonJob job(run.left, run.right, ComparisonSettingsFrom(run.settings),
                            FolderSettingsFrom(run.settings));
    // Without the diff program every full content test would answer "no
    // difference", and the run would report equal folders.
    const FolderSettings &criteria = job.Folder();
    if (criteria.compareFull && !criteria.compareQuick && FindDiffProgram().IsEmpty()) {
        Complain("cannot find the diff program (install GNU diffutils)");
        return ExitTrouble;
    }
    // The job's copies, as every level below reads them too.
    FolderComparator comparator(criteria, job.Settings());
    comparator.RememberFolderVerdicts();
    // A termination signal stops the listing and the diff runs, also those
    // of the deeper levels that the report lists.
    comparator.SetCancel(&run.terminations.Stop());
    const ResultCode code = job.RunWith(comparator);
    if (run.terminations.Caught() != 0)
        return run.terminations.ExitStatus();
    if (code != ResultCode::Done) {
        const bool leftFailed = code == ResultCode::LeftFolderMissing;
        Complain("cannot read the " + std::string(leftFailed ? "left" : "right") + " folder " +
                 rare::QuotedName(leftFailed ? run.left : run.right) +
                 " (missing, not a folder, or unreadable)");
        return ExitTrouble;
    }

    FolderReportOptions options;
    options.colours = run.colours;
    options.recursive = line.recursive;
    options.stop = &run.terminations.Stop();
    const rare::String output(line.output);
    std::string error;
    const bool written = WriteFolderReport(job, comparator, output, options, &error);
    if (run.terminations.Caught() != 0)
        return run.terminations.ExitStatus();
    if (!written) {
        Complain("cannot write the report " + rare::QuotedName(output) + ": " + error);
        return ExitTrouble;
    }
    return job.CountDifferences() > 0 ? ExitDifferent : ExitSame;
}

} // namespace lmx
