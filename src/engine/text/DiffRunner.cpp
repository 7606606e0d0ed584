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

// FindDiffProgram, with the warning when there is none.
rare::String LocateDiffProgram()
{
    rare::String program = FindDiffProgram();
    if (program.IsEmpty())
        LMX_WARNING("cannot find diff.exe in install dir");
    return program;
}

// Runs `program` on the two files with its output going to `outputFd` and
// waits for it.  Exit status 0 (same) and 1 (different) are both a complete
// run, and `saidDifferent` tells which; anything else means the output
// cannot be trusted to be complete.
ResultCode RunDiffInto(const rare::String &program, const rare::String &left,
                       const rare::String &right, int outputFd, bool quiet,
                       const ComparisonSettings &settings, const rare::CancelFlag *cancel,
                       bool &saidDifferent)
{
    if (cancel && cancel->IsRequested())
        return ResultCode::Cancelled;
    const std::int64_t largerSize = std::max(rare::FileSize(left), rare::FileSize(right));
    rare::ProcessOptions processOptions;
    processOptions.outputFd = outputFd;
    // Its own group, so that a cancel kills whatever it may have started.
    processOptions.ownProcessGroup = true;
    rare::Process process;
    if (!process.Start(program, DiffArguments(left, right, largerSize, quiet, settings),
                       processOptions)) {
        LMX_WARNING("CreateProcess() failed");
        return ResultCode::DiffNotStarted;
    }
    const rare::ExitStatus status = cancel ? process.Wait(*cancel) : process.Wait();
    if (cancel && cancel->IsRequested())
        return ResultCode::Cancelled;
    saidDifferent = status.ExitedWith(1);
    if (status.ExitedWith(0) || saidDifferent)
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

std::vector<rare::String> DiffArguments(const rare::String &left, const rare::String &right,
                                        std::int64_t largerSize, bool quiet,
                                        const ComparisonSettings &settings)
{
    std::vector<rare::String> arguments{u"-a", largerSize <= MinimalDiffLimit ? u"-d" : u"-H"};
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
    bool saidDifferent = false;
    return RunDiffInto(program, left, right, fd.Get(), quiet, settings, cancel, saidDifferent);
}

ResultCode DiffFiles(const rare::String &left, const rare::String &right,
                     const ComparisonSettings &settings, std::vector<Block> &blocks,
                     const rare::CancelFlag *cancel, DiffExtent *extent)
{
    const rare::String program = LocateDiffProgram();
    if (program.IsEmpty())
        return ResultCode::DiffMissing;
    const rare::UniqueFd output = CreateOutputFile();
    if (!output)
        return ResultCode::DiffNotStarted;
    bool saidDifferent = false;
    ResultCode result =
        RunDiffInto(program, left, right, output.Get(), false, settings, cancel, saidDifferent);
    if (result != ResultCode::Done)
        return result;
    const std::size_t before = blocks.size();
    result = ParseDiffOutput(output.Get(), blocks, extent);
    if (result != ResultCode::Done)
        return result;
    result = CheckAgreement(saidDifferent, blocks.size() > before);
    if (result != ResultCode::Done)
        blocks.resize(before);
    return result;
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
    bool saidDifferent = false;
    const ResultCode result =
        RunDiffInto(program, left, right, output.Get(), true, settings, cancel, saidDifferent);
    struct stat status;
    differ = fstat(output.Get(), &status) != 0 || status.st_size != 0;
    return result == ResultCode::Done ? CheckAgreement(saidDifferent, differ) : result;
}

} // namespace lmx
