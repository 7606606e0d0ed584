#include "src/engine/text/DiffRunner.h"

#include "rare/CancelFlag.h"
#include "rare/FileSystem.h"
#include "rare/Process.h"
#include "rare/Report.h"
#include "rare/TempFile.h"
#include "rare/UniqueFd.h"
#include "src/engine/job/ComparisonSettings.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace lmx {

namespace {

// How one run of diff ended, beyond its result code.
struct DiffRunEnd
{
    bool saidDifferent = false; // exit status 1
    bool outOfTime = false;     // killed when its time was up
};

// FindDiffProgram, with the warning when there is none.
rare::String LocateDiffProgram()
{
    rare::String program = FindDiffProgram();
    if (program.IsEmpty())
        LMX_WARNING("cannot find diff.exe in install dir");
    return program;
}

// Runs `program` with `arguments`, its output going to `outputFd`, and waits
// until it ends, one of `stops` is requested or `budgetMs` (-1: no limit)
// has passed; in the last two cases diff is killed with its group, and the
// answer is Cancelled (`ran.outOfTime` tells the budget's end).  Exit status
// 0 (same) and 1 (different) are both a complete run, and
// `ran.saidDifferent` tells which; anything else means the output cannot be
// trusted to be complete.
ResultCode RunDiffInto(const rare::String &program, const std::vector<rare::String> &arguments,
                       int outputFd, std::initializer_list<const rare::CancelFlag *> stops,
                       int budgetMs, DiffRunEnd &ran)
{
    for (const rare::CancelFlag *stop : stops)
        if (stop && stop->IsRequested())
            return ResultCode::Cancelled;
    rare::ProcessOptions processOptions;
    processOptions.outputFd = outputFd;
    // Its own group, so that a cancel kills whatever it may have started.
    processOptions.ownProcessGroup = true;
    rare::Process process;
    if (!process.Start(program, arguments, processOptions)) {
        LMX_WARNING("CreateProcess() failed");
        return ResultCode::DiffNotStarted;
    }
    const rare::WaitEnd end = process.Await(stops, budgetMs);
    if (end != rare::WaitEnd::Ended)
        process.Kill();
    const rare::ExitStatus status = process.Wait();
    if (end != rare::WaitEnd::Ended) {
        ran.outOfTime = end == rare::WaitEnd::TimedOut;
        return ResultCode::Cancelled;
    }
    ran.saidDifferent = status.ExitedWith(1);
    if (status.ExitedWith(0) || ran.saidDifferent)
        return ResultCode::Done;
    LMX_WARNING("diff.exe failed");
    return ResultCode::DiffOutputUnusable;
}

// Diff's exit status and its output tell the same: 1 with differences, 0
// without.  A program that says otherwise is not a working diff, and neither
// answer can be trusted.
ResultCode CheckAgreement(bool saidDifferent, bool showedDifferences)
{
    if (saidDifferent == showedDifferences)
        return ResultCode::Done;
    LMX_WARNING("diff.exe failed: exit status %d with %s", saidDifferent ? 1 : 0,
                showedDifferences ? "differences" : "no difference");
    return ResultCode::DiffOutputUnusable;
}

// The arguments for the two files by their sizes.
std::vector<rare::String> ArgumentsBySize(const rare::String &left, const rare::String &right,
                                          bool quiet, const ComparisonSettings &settings)
{
    const std::int64_t largerSize = std::max(rare::FileSize(left), rare::FileSize(right));
    return DiffArguments(left, right, largerSize, quiet, settings);
}

// Diff's output file: unnamed, so that it is gone with its descriptor even
// when this process is killed.
rare::UniqueFd CreateOutputFile()
{
    rare::UniqueFd fd = rare::CreateUnnamedTempFile();
    if (!fd)
        LMX_WARNING("CreateFile() failed");
    return fd;
}

} // namespace

rare::String FindDiffProgram()
{
    const rare::String installed = rare::InstallFile(u"diff");
    if (!installed.IsEmpty()) {
        rare::String program = rare::FindProgram(installed);
        if (!program.IsEmpty())
            return program;
    }
    return rare::FindProgram(u"diff");
}

DiffSearch SearchFor(std::int64_t largerSize)
{
    return largerSize <= MinimalDiffLimit ? DiffSearch::Minimal : DiffSearch::Heuristic;
}

std::vector<rare::String> DiffArguments(const rare::String &left, const rare::String &right,
                                        std::int64_t largerSize, bool quiet,
                                        const ComparisonSettings &settings)
{
    return DiffArguments(left, right, SearchFor(largerSize), quiet, settings);
}

std::vector<rare::String> DiffArguments(const rare::String &left, const rare::String &right,
                                        DiffSearch search, bool quiet,
                                        const ComparisonSettings &settings)
{
    std::vector<rare::String> arguments{u"-a", search == DiffSearch::Minimal ? u"-d" : u"-H"};
    if (settings.ignoreBlanks == BlankRule::IgnoreAmount)
        arguments.emplace_back(u"-b");
    else if (settings.ignoreBlanks == BlankRule::IgnoreAll)
        arguments.emplace_back(u"-w");
    if (settings.ignoreEmptyLines)
        arguments.emplace_back(u"-B");
    if (settings.ignoreCase)
        arguments.emplace_back(u"-i");
    if (quiet)
        arguments.emplace_back(u"-q");
    // After "--" a path that begins with "-" is still a path.
    arguments.emplace_back(u"--");
    arguments.push_back(left);
    arguments.push_back(right);
    return arguments;
}

ResultCode RunDiff(const rare::String &left, const rare::String &right, const rare::String &output,
                   bool quiet, const ComparisonSettings &settings, const rare::CancelFlag *cancel)
{
    const rare::String program = LocateDiffProgram();
    if (program.IsEmpty())
        return ResultCode::DiffMissing;
    const rare::UniqueFd fd(
        open(output.ToUtf8().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd) {
        LMX_WARNING("CreateFile() failed");
        return ResultCode::DiffNotStarted;
    }
    DiffRunEnd ran;
    return RunDiffInto(program, ArgumentsBySize(left, right, quiet, settings), fd.Get(), {cancel},
                       -1, ran);
}

ResultCode DiffFiles(const rare::String &left, const rare::String &right,
                     const ComparisonSettings &settings, std::vector<Block> &blocks, DiffRun &run,
                     DiffExtent *extent)
{
    const rare::String program = LocateDiffProgram();
    if (program.IsEmpty())
        return ResultCode::DiffMissing;
    rare::UniqueFd output = CreateOutputFile();
    if (!output)
        return ResultCode::DiffNotStarted;
    const DiffSearch search = SearchFor(std::max(rare::FileSize(left), rare::FileSize(right)));
    DiffRunEnd ran;
    ResultCode result = RunDiffInto(program, DiffArguments(left, right, search, false, settings),
                                    output.Get(), {run.cancel, run.unneeded},
                                    search == DiffSearch::Minimal ? run.minimalBudgetMs : -1, ran);
    if (ran.outOfTime) {
        LMX_WARNING("diff -d took more than %d ms; the differences come from diff -H and may not "
                    "be minimal",
                    run.minimalBudgetMs);
        run.gaveUpMinimal = true;
        // What the killed run wrote goes with its file.
        output = CreateOutputFile();
        if (!output)
            return ResultCode::DiffNotStarted;
        ran = {};
        result =
            RunDiffInto(program, DiffArguments(left, right, DiffSearch::Heuristic, false, settings),
                        output.Get(), {run.cancel, run.unneeded}, -1, ran);
    }
    if (result != ResultCode::Done)
        return result;
    const std::size_t before = blocks.size();
    result = ParseDiffOutput(output.Get(), blocks, extent);
    if (result != ResultCode::Done)
        return result;
    result = CheckAgreement(ran.saidDifferent, blocks.size() > before);
    if (result != ResultCode::Done)
        blocks.resize(before);
    return result;
}

ResultCode DiffFiles(const rare::String &left, const rare::String &right,
                     const ComparisonSettings &settings, std::vector<Block> &blocks,
                     const rare::CancelFlag *cancel, DiffExtent *extent)
{
    DiffRun run;
    run.cancel = cancel;
    return DiffFiles(left, right, settings, blocks, run, extent);
}

ResultCode DiffQuietly(const rare::String &left, const rare::String &right,
                       const ComparisonSettings &settings, bool &differ,
                       const rare::CancelFlag *cancel)
{
    const rare::String program = LocateDiffProgram();
    if (program.IsEmpty())
        return ResultCode::DiffMissing;
    const rare::UniqueFd output = CreateOutputFile();
    if (!output)
        return ResultCode::DiffNotStarted;
    DiffRunEnd ran;
    const ResultCode result = RunDiffInto(program, ArgumentsBySize(left, right, true, settings),
                                          output.Get(), {cancel}, -1, ran);
    struct stat status;
    differ = fstat(output.Get(), &status) != 0 || status.st_size != 0;
    return result == ResultCode::Done ? CheckAgreement(ran.saidDifferent, differ) : result;
}

} // namespace lmx
