// A whole text comparison against plain GNU diff, on the generated corpus.
//
// Baseline: diff with the arguments the comparison itself uses, its output
// going to a file.  Ours: one TextComparisonJob run to its end (checks, diff
// into a temporary file, parsing, loading, rows, segments, inline
// differences, line numbers); destroying it afterwards is not timed.
//
// Peak memory: one comparison in a fresh process (this program started again
// with --peak LEFT RIGHT), whose peak resident size (VmHWM) is set against
// the two files' combined size.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/Memory.h"
#include "bench/corpus/Spawn.h"
#include "rare/FileSystem.h"
#include "src/engine/text/DiffRunner.h"
#include "src/engine/text/TextComparisonJob.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Fail(const char *what, const std::string &name)
{
    std::fprintf(stderr, "text_job_bench: %s (%s)\n", what, name.c_str());
    std::exit(2);
}

// --peak LEFT RIGHT: one comparison, then its peak resident size on stdout.
int PeakMain(const char *left, const char *right)
{
    lmx::TextComparisonJob job(rare::String(left), rare::String(right), {});
    if (job.Run() != lmx::ResultCode::Done)
        return 2;
    std::printf("%lld\n", bench::PeakResident());
    return 0;
}

std::string SelfPath()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        Fail("cannot find this program", "/proc/self/exe");
    return std::string(path, n);
}

struct Shape
{
    const char *description;
    bench::CorpusSpec spec;
    double target;       // highest ours / diff time
    double memoryTarget; // highest peak / combined file size; 0: none
    bool peak = false;   // measure the peak memory (always with a memoryTarget)
};

bench::CaseResult TimeComparison(const Shape &shape, int runs)
{
    const bench::CorpusPair pair = bench::MakeCorpus(shape.spec);
    const rare::String left(pair.left);
    const rare::String right(pair.right);
    const rare::String program = lmx::FindDiffProgram();
    if (program.IsEmpty())
        Fail("no diff program", shape.spec.name);
    const std::int64_t leftSize = rare::FileSize(left);
    const std::int64_t rightSize = rare::FileSize(right);
    std::vector<std::string> diff{program.ToUtf8()};
    for (const rare::String &a : lmx::DiffArguments(left, right, std::max(leftSize, rightSize),
                                                    false, lmx::ComparisonSettings{}))
        diff.push_back(a.ToUtf8());
    const std::string plainOutput = bench::CorpusFolder() + "/text-job-plain-output.txt";

    int rows = 0;
    std::unique_ptr<lmx::TextComparisonJob> done;
    bench::CaseResult result;
    result.target = shape.target;
    result.timing = bench::BestOf(
        runs,
        [&] {
            const int status = bench::Spawn(diff, plainOutput);
            if (status < 0 || status > 1)
                Fail("plain diff failed", shape.spec.name);
        },
        [&] {
            auto job =
                std::make_unique<lmx::TextComparisonJob>(left, right, lmx::ComparisonSettings{});
            if (job->Run() != lmx::ResultCode::Done)
                Fail("the comparison failed", shape.spec.name);
            rows = job->ItemCount();
            done = std::move(job);
        },
        [&] { done.reset(); }); // destroying the comparison is not part of it
    std::remove(plainOutput.c_str());

    char note[160];
    const double combined = double(leftSize + rightSize);
    int used = std::snprintf(note, sizeof note, "%d rows, %.0f MB of files", rows, combined / 1e6);
    if (shape.memoryTarget > 0 || shape.peak) {
        const std::string peakFile = bench::CorpusFolder() + "/text-job-peak.txt";
        if (bench::Spawn({SelfPath(), "--peak", pair.left, pair.right}, peakFile) != 0)
            Fail("the peak memory run failed", shape.spec.name);
        long long peak = -1;
        std::ifstream(peakFile) >> peak;
        std::remove(peakFile.c_str());
        const double ratio = peak / combined;
        used += std::snprintf(note + used, sizeof note - used,
                              "; peak memory %.0f MB = %.2f x files", peak / 1e6, ratio);
        if (shape.memoryTarget > 0) {
            result.missed = peak < 0 || ratio > shape.memoryTarget;
            std::snprintf(note + used, sizeof note - used, " (<= %.2f %s)", shape.memoryTarget,
                          result.missed ? "MISSED" : "met");
        }
    }
    result.note = note;
    return result;
}

std::vector<bench::BenchCase> Cases()
{
    static const Shape shapes[] = {
        {"1,000,000 lines, 1 % changed",
         {"scattered-1m", 1000000, 20, 80, 0.01, 1},
         1.3,
         2.5,
         true},
        {"200,000 lines, 30 % changed", {"changes-200k", 200000, 20, 80, 0.30, 7}, 2.0, 0},
        {"20,000 lines of 5-10 KB, 2 % changed inside the line",
         {"long-lines-20k", 20000, 5000, 10000, 0.02, 8, 4},
         3.0,
         0},
        {"1,000,000 identical lines", {"identical", 1000000, 20, 80, 0.0, 6}, 0, 0},
        // Memory per line: 16,000,000 short lines (400 MB a file), a handful
        // changed, where the rows and not the lines' bytes weigh most.  The
        // records have no blank; lines of words have a segment per word on
        // top (shown, no target).
        {"16,000,000 records of 10-38 bytes, a handful changed",
         {"records-16m", 16000000, 10, 38, 2e-7, 9, 0, bench::CorpusSpec::Text::Records},
         0,
         2.5,
         true},
        {"16,000,000 lines of 10-38 bytes of words, a handful changed",
         {"words-16m", 16000000, 10, 38, 2e-7, 9},
         0,
         0,
         true},
    };
    std::vector<bench::BenchCase> cases;
    for (const Shape &shape : shapes) {
        cases.push_back({shape.spec.name, shape.description,
                         [&shape](int runs) { return TimeComparison(shape, runs); }});
    }
    return cases;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--peak") == 0)
        return PeakMain(argv[2], argv[3]);
    return bench::RunBenchCases(argc, argv, Cases());
}
