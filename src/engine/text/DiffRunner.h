// Running the external GNU diff program on two files.
#pragma once

#include "rare/String.h"
#include "src/engine/job/ComparisonSettings.h"
#include "src/engine/text/DiffParser.h"

#include <cstdint>
#include <vector>

namespace rare {
class CancelFlag;
}

namespace lmx {

// Larger of two file sizes up to which diff searches for a minimal set of
// changes (-d); above it diff uses its heuristic for large files (-H).
constexpr std::int64_t MinimalDiffLimit = 1048576;

// How long a comparison lets diff search for a minimal set of changes: -d
// has no bound of its own (two unrelated files of short lines below 1 MiB
// take it more than a minute, -H a few seconds), so past this diff is
// killed and run again with -H.
constexpr int MinimalDiffBudgetMs = 2000;

// How diff searches: "-d" or "-H".
enum class DiffSearch { Minimal, Heuristic };

// The search for a larger file size of `largerSize` (-1 when neither file
// can be read): Minimal up to MinimalDiffLimit.
DiffSearch SearchFor(std::int64_t largerSize);

// What may cut a text comparison's diff run short, and what came of it.
struct DiffRun
{
    // The comparison's cancel request: kills diff at once (answer Cancelled).
    const rare::CancelFlag *cancel = nullptr;
    // Made when diff's answer is no longer needed (the loader found the
    // same bytes on both sides): kills diff at once (answer Cancelled too;
    // the caller knows which it made).
    const rare::CancelFlag *unneeded = nullptr;
    // How long a -d run may take (-1: as long as it needs).
    int minimalBudgetMs = MinimalDiffBudgetMs;
    // Set when -d ran past its budget and the answer comes from -H: the
    // differences may not be minimal.
    bool gaveUpMinimal = false;
};

// The full path of the diff program: `diff` in the installation folder when
// it is an executable regular file there, else the first `diff` on PATH
// found through absolute entries only.  Empty when there is none.
rare::String FindDiffProgram();

// The arguments of one run (argv[1...]): "-a", "-d" or "-H" by `largerSize`
// (the larger of the two files' sizes, -1 when neither can be read), "-b" or
// "-w" by the blank rule, "-B", "-i" as the settings ask, "-q" when
// `quiet`, then "--" and the two paths as given.
std::vector<rare::String> DiffArguments(const rare::String &left, const rare::String &right,
                                        std::int64_t largerSize, bool quiet,
                                        const ComparisonSettings &settings);
// The same with the search chosen by the caller.
std::vector<rare::String> DiffArguments(const rare::String &left, const rare::String &right,
                                        DiffSearch search, bool quiet,
                                        const ComparisonSettings &settings);

// Runs diff on `left` and `right` with standard output and standard error in
// the file `output` and waits for it to end.  The file is emptied first (or
// created privately when missing, never through a symbolic link); the caller
// owns it and removes it after parsing: use a rare::TempFile, or DiffFiles.
// Returns 0 when diff ran to completion (exit status 0 or 1: the output tells
// whether the files differ), 100 when there is no diff program, 101 when the
// output file cannot be opened or diff cannot be started, 102 when diff
// failed (exit status 2, or ended by a signal).  Every failure is reported.
// diff runs in a process group of its own: a request on `cancel` (when
// given) kills the group at once and answers Cancelled.
ResultCode RunDiff(const rare::String &left, const rare::String &right, const rare::String &output,
                   bool quiet, const ComparisonSettings &settings,
                   const rare::CancelFlag *cancel = nullptr);

// RunDiff and ParseDiffOutput in turn through an unnamed temporary file
// (rare::CreateUnnamedTempFile), which is gone when this returns and which
// even a killed process leaves nothing of: appends the blocks of the two
// files' differences and answers 0, 100, 101, 102 or Cancelled.  Diff's exit
// status must agree with its output (1 with hunks, 0 without); when not, it
// is 102 and `blocks` is left as it was.  With 0, `extent` (when given)
// receives the extent of the hunks, which the caller holds against the
// files' line counts.  A -d run that takes longer than `run.minimalBudgetMs`
// is killed and replaced by a -H run into a fresh file (`run.gaveUpMinimal`
// then says so); a request on `run.cancel` or `run.unneeded` kills diff at
// once.
ResultCode DiffFiles(const rare::String &left, const rare::String &right,
                     const ComparisonSettings &settings, std::vector<Block> &blocks, DiffRun &run,
                     DiffExtent *extent = nullptr);
// The same with the default budget and only a cancel request.
ResultCode DiffFiles(const rare::String &left, const rare::String &right,
                     const ComparisonSettings &settings, std::vector<Block> &blocks,
                     const rare::CancelFlag *cancel = nullptr, DiffExtent *extent = nullptr);

// RunDiff with "-q" through an unnamed temporary file: `differ` tells whether
// diff said anything.  Answers 0, 100, 101 or 102 (also when the exit status
// and the output disagree); `differ` means something only with 0.  A request
// on `cancel` stops diff as in RunDiff.
ResultCode DiffQuietly(const rare::String &left, const rare::String &right,
                       const ComparisonSettings &settings, bool &differ,
                       const rare::CancelFlag *cancel = nullptr);

} // namespace lmx
