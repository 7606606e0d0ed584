// The file window's search (F3) in a large comparison: a text that no row
// holds, so every row of the current side is examined once.
//
// Ours: TextComparisonJob::FindNext over the 1,000,000 rows of the
// comparison of the 1 %-changed corpus pair (the comparison itself is made
// once, untimed).  Target: under 200 ms, absolute, since the user waits for
// it on the user-interface thread.  Baseline, for scale: GNU grep counting
// the same fixed text in the left file (-i when the case is ignored, -w for
// whole words), which reads the file from the disk cache on top.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/Spawn.h"
#include "src/engine/text/TextComparisonJob.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double TargetSeconds = 0.200;
constexpr const char *Absent = "qzxv-absent";

[[noreturn]] void Fail(const char *what)
{
    std::fprintf(stderr, "find_bench: %s\n", what);
    std::exit(2);
}

// The comparison searched by every case, made on first use.
const lmx::TextComparisonJob &Comparison(std::string &leftPath)
{
    static std::unique_ptr<lmx::TextComparisonJob> job;
    static std::string left;
    if (!job) {
        const bench::CorpusPair pair =
            bench::MakeCorpus({"scattered-1m", 1000000, 20, 80, 0.01, 1});
        left = pair.left;
        job = std::make_unique<lmx::TextComparisonJob>(
            rare::String(pair.left), rare::String(pair.right), lmx::ComparisonSettings{});
        if (job->Run() != lmx::ResultCode::Done)
            Fail("the comparison failed");
    }
    leftPath = left;
    return *job;
}

bench::CaseResult TimeSearch(const lmx::FindOptions &options, int runs)
{
    std::string left;
    const lmx::TextComparisonJob &job = Comparison(left);
    const std::string grep = bench::FindOnPath("grep");
    if (grep.empty())
        Fail("no grep on PATH");
    std::vector<std::string> argv{grep, "-c", "-F"};
    if (!options.matchCase)
        argv.push_back("-i");
    if (options.wholeWord)
        argv.push_back("-w");
    argv.push_back(Absent);
    argv.push_back(left);

    int found = 0;
    bench::CaseResult result;
    result.timing = bench::BestOf(
        runs,
        [&] {
            if (bench::Spawn(argv) != 1) // 1: no line selected
                Fail("grep found the text or failed");
        },
        [&] { found = job.FindNext(lmx::LeftSide, 0, Absent, options); });
    result.missed = found != -1 || result.timing.ours >= TargetSeconds;
    char note[120];
    std::snprintf(note, sizeof note, "%d rows in %.1f ms (< %.0f ms %s)", job.ItemCount(),
                  result.timing.ours * 1e3, TargetSeconds * 1e3,
                  result.missed ? "MISSED" : "met");
    result.note = note;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<bench::BenchCase> cases{
        {"ignore-case", "not found in 1,000,000 rows, case ignored",
         [](int runs) { return TimeSearch({false, false}, runs); }},
        {"match-case", "not found in 1,000,000 rows, case matched",
         [](int runs) { return TimeSearch({true, false}, runs); }},
        {"whole-word", "not found in 1,000,000 rows, whole words, case ignored",
         [](int runs) { return TimeSearch({false, true}, runs); }},
    };
    return bench::RunBenchCases(argc, argv, cases);
}
