#include "src/ReportCommand.h"

#include "rare/FileSystem.h"
#include "rare/Locale.h"
#include "rare/Printable.h"
#include "rare/Report.h"
#include "src/HeadlessOutput.h"
#include "src/engine/report/HtmlReport.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/engine/text/TextComparisonJob.h"
#include "src/platform/ResourceBundle.h"

#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace lmx {

namespace {

// The finished job, handed over by the worker and waited for here.  Shared
// with the sink, so that neither side outlives what it touches.
struct Completion
{
    std::mutex mutex;
    std::condition_variable done;
    std::unique_ptr<ComparisonJob> job;
    ResultCode code = ResultCode::Done;
    bool finished = false;
};

class WaitingSink : public CompletionSink
{
public:
    explicit WaitingSink(std::shared_ptr<Completion> completion)
        : completion_(std::move(completion))
    {}
    void ComparisonDone(std::unique_ptr<ComparisonJob> job, ResultCode code) override
    {
        std::lock_guard<std::mutex> lock(completion_->mutex);
        completion_->job = std::move(job);
        completion_->code = code;
        completion_->finished = true;
        completion_->done.notify_one();
    }

private:
    std::shared_ptr<Completion> completion_;
};

// Runs the comparison on its worker thread, as the windows do, and waits.  A
// termination signal cancels it.
std::unique_ptr<TextComparisonJob> Compare(HeadlessRun &run, ResultCode &code)
{
    auto completion = std::make_shared<Completion>();
    run.terminations.Watch(
        StartComparison(std::make_unique<TextComparisonJob>(run.left, run.right,
                                                            ComparisonSettingsFrom(run.settings)),
                        std::make_unique<WaitingSink>(completion)));
    std::unique_lock<std::mutex> lock(completion->mutex);
    completion->done.wait(lock, [&] { return completion->finished; });
    code = completion->code;
    return std::unique_ptr<TextComparisonJob>(
        static_cast<TextComparisonJob *>(completion->job.release()));
}

// A file's part in a failure: "the left file 'X': reason".
std::string FileAndProblem(const TextComparisonJob &job, int side, const rare::String &path)
{
    std::string reason = FileProblemText(job.problem[side]);
    if (reason.empty())
        reason = "missing, not a file, or unreadable";
    return std::string(side == LeftSide ? "the left file " : "the right file ") +
           rare::QuotedName(path) + ": " + reason;
}

// What went wrong in a comparison that did not finish, in one line.
std::string FailureText(ResultCode code, const TextComparisonJob &job, const rare::String &left,
                        const rare::String &right)
{
    switch (code) {
    case ResultCode::DiffMissing:
        return "cannot find the diff program (install GNU diffutils)";
    case ResultCode::DiffNotStarted:
        return "cannot run the diff program";
    case ResultCode::DiffOutputUnusable:
        return "the diff program failed or its output is unusable";
    case ResultCode::LeftFileMissing:
        return "cannot read " + FileAndProblem(job, LeftSide, left);
    case ResultCode::RightFileMissing:
        return "cannot read " + FileAndProblem(job, RightSide, right);
    case ResultCode::FileChanged:
        return "cannot compare " + (job.problem[LeftSide].IsNone()
                                        ? FileAndProblem(job, RightSide, right)
                                        : FileAndProblem(job, LeftSide, left));
    default:
        return "the comparison failed (code " + std::to_string(static_cast<int>(code)) + ")";
    }
}

} // namespace

void ApplyOverrides(const SettingsOverrides &overrides, AppSettings &settings)
{
    if (overrides.ignoreBlanks)
        settings.SetIgnoreBlanks(*overrides.ignoreBlanks);
    if (overrides.ignoreEmptyLines)
        settings.SetIgnoreEmptyLines(*overrides.ignoreEmptyLines);
    if (overrides.ignoreCase)
        settings.SetIgnoreCase(*overrides.ignoreCase);
    if (overrides.tabStop)
        settings.SetTabStop(*overrides.tabStop);
    if (overrides.showLineNumbers)
        settings.SetShowLineNumbers(*overrides.showLineNumbers);
    if (overrides.showWhiteSpace)
        settings.SetShowWhiteSpace(*overrides.showWhiteSpace);
    if (overrides.folderContent) {
        settings.SetCompareQuick(*overrides.folderContent == 1);
        settings.SetCompareFull(*overrides.folderContent == 2);
    }
}

// One line on standard error, prefixed with the program's name.
void Complain(const std::string &message)
{
    std::fprintf(stderr, "lorrimax: %s\n", message.c_str());
}

bool PrepareHeadlessRun(const CommandLine &line, HeadlessRun &run)
{
    rare::SetWarningsShown(line.verbose);
    if (!run.startUp.LoadBundle()) {
        Complain("cannot load the resource bundle " + rare::QuotedName(ResourceBundleName) +
                 " from the installation folder");
        return false;
    }
    // The store is read here and never written: the modes do not save.
    run.startUp.InstallProfile();
    run.startUp.LoadSettings(run.settings, run.colours);
    ApplyOverrides(line.overrides, run.settings);
    // A String keeps a name's bytes whole, so a name that is not valid UTF-8
    // names its very file here too (rare/String.h).
    run.left = rare::FullPath(rare::String(line.paths[0]));
    run.right = rare::FullPath(rare::String(line.paths[1]));
    IgnoreFileSizeSignal();
    return OutputApartFromInputs(line.output, line.paths);
}

int RunReportCommand(const CommandLine &line)
{
    HeadlessRun run;
    if (!PrepareHeadlessRun(line, run))
        return ExitTrouble;
    ResultCode code;
    std::unique_ptr<TextComparisonJob> job = Compare(run, code);
    if (run.terminations.Caught() != 0)
        return run.terminations.ExitStatus();
    if (code != ResultCode::Done) {
        Complain(FailureText(code, *job, run.left, run.right));
        return ExitTrouble;
    }
    if (line.verbose && job->mayNotBeMinimal)
        Complain("the differences may not be minimal: diff -d took too long, so diff -H was used");

    const rare::String output(line.output);
    ReportOptions options = ReportOptionsFrom(run.settings, run.colours);
    options.differenceCount = job->CountDifferences();
    options.stop = &run.terminations.Stop();
    std::string error;
    const bool written =
        WriteReport(line.report, *job, run.left, run.right, output, options, &error);
    if (run.terminations.Caught() != 0)
        return run.terminations.ExitStatus();
    if (!written) {
        Complain("cannot write the report " + rare::QuotedName(output) + ": " + error);
        return ExitTrouble;
    }
    const int exitCode = options.differenceCount > 0 ? ExitDifferent : ExitSame;
    // The process ends now: leaving the rows to the system is much faster
    // than a million frees, and nothing else runs after.
    [[maybe_unused]] TextComparisonJob *leftToExit = job.release();
    return exitCode;
}

} // namespace lmx
