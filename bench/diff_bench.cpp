// How much the diff runner and parser add to a plain run of GNU diff.
//
// Baseline: diff started with posix_spawn and the same arguments, its output
// going to a file, as a shell's "diff ... > file" would.  Ours: DiffFiles,
// that is the same run into a fresh temporary file, then ParseDiffOutput,
// then the file's removal.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/Spawn.h"
#include "rare/FileSystem.h"
#include "src/engine/text/DiffRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Runs `argv` with standard output and standard error in `output`.
void SpawnPlain(const std::vector<std::string> &argv, const std::string &output)
{
    const int status = bench::Spawn(argv, output);
    if (status < 0 || status > 1) {
        std::fprintf(stderr, "diff_bench: plain diff run failed\n");
        std::exit(2);
    }
}

// `baselineHeuristic`: the plain run is diff -H whatever the sizes (where
// -d would take minutes, the plain run is what our run falls back to).
bench::CaseResult TimeDiff(const bench::CorpusSpec &spec, const lmx::ComparisonSettings &settings,
                           int runs, double target, bool baselineHeuristic = false)
{
    const bench::CorpusPair pair = bench::MakeCorpus(spec);
    const rare::String left(pair.left);
    const rare::String right(pair.right);
    const rare::String program = lmx::FindDiffProgram();
    if (program.IsEmpty()) {
        std::fprintf(stderr, "diff_bench: no diff program\n");
        std::exit(2);
    }
    std::vector<std::string> argv{program.ToUtf8()};
    const std::int64_t larger = std::max(rare::FileSize(left), rare::FileSize(right));
    const lmx::DiffSearch search =
        baselineHeuristic ? lmx::DiffSearch::Heuristic : lmx::SearchFor(larger);
    for (const rare::String &a : lmx::DiffArguments(left, right, search, false, settings))
        argv.push_back(a.ToUtf8());
    const std::string plainOutput = bench::CorpusFolder() + "/plain-output.txt";

    std::size_t blockCount = 0;
    bool gaveUpMinimal = false;
    bench::CaseResult result;
    result.target = target;
    result.timing = bench::BestOf(
        runs, [&] { SpawnPlain(argv, plainOutput); },
        [&] {
            std::vector<lmx::Block> blocks;
            lmx::DiffRun run; // with the -d budget of a comparison
            if (lmx::DiffFiles(left, right, settings, blocks, run) != lmx::ResultCode::Done) {
                std::fprintf(stderr, "diff_bench: DiffFiles failed\n");
                std::exit(2);
            }
            blockCount = blocks.size();
            gaveUpMinimal = run.gaveUpMinimal;
        });
    // The parser alone, on the output of the plain run.
    SpawnPlain(argv, plainOutput);
    double parse = 1e9;
    for (int i = 0; i < runs; ++i) {
        parse = std::min(parse, bench::Seconds([&] {
                             std::vector<lmx::Block> blocks;
                             lmx::ParseDiffOutput(rare::String(plainOutput), blocks);
                         }));
    }
    char note[128];
    std::snprintf(note, sizeof note, "parse %.2f ms (%.2f %% of diff), output %lld bytes%s",
                  parse * 1e3, 100 * parse / result.timing.baseline,
                  static_cast<long long>(rare::FileSize(rare::String(plainOutput))),
                  gaveUpMinimal ? ", -d gave way to -H" : "");
    result.note = note;
    std::remove(plainOutput.c_str());
    if ((blockCount == 0) != (spec.changedShare == 0)) {
        std::fprintf(stderr, "diff_bench: %s gave %zu blocks\n", spec.name.c_str(), blockCount);
        std::exit(2);
    }
    return result;
}

// One case per corpus shape; the first is the one with a target.
std::vector<bench::BenchCase> Cases()
{
    struct Shape
    {
        const char *description;
        bench::CorpusSpec spec;
        double target;
        bool baselineHeuristic = false;
    };
    static const Shape shapes[] = {
        {"1,000,000 lines, 1 % changed (-H)", {"scattered-1m", 1000000, 20, 80, 0.01, 1}, 1.05},
        {"100,000 lines, 1 % changed (-H)", {"scattered-100k", 100000, 20, 80, 0.01, 2}, 0},
        {"10,000 lines under 1 MiB, 1 % changed (-d)", {"small", 10000, 20, 80, 0.01, 3}, 0},
        {"100,000 lines, 25 % changed", {"many-changes", 100000, 20, 80, 0.25, 4}, 0},
        {"20,000 lines of 2-8 KB, 2 % changed", {"long-lines", 20000, 2000, 8000, 0.02, 5}, 0},
        {"1,000,000 identical lines", {"identical", 1000000, 20, 80, 0.0, 6}, 0},
        // Under 1 MiB, so -d is chosen; unrelated lines of 1 to 8 bytes, on
        // which -d takes most of a minute (54 s where -H took 2.8 s and ours
        // 4.8 s, when the case was made): ours gives it its 2 s budget, then
        // -H answers.  The plain run is -H alone, the least that can be done;
        // the ratio is then (2 s + -H) / -H, so no target that a faster
        // machine would miss.
        {"170,000 unrelated short lines under 1 MiB (-d past its budget)",
         {"minimal-cliff", 170000, 1, 8, 1.0, 7},
         0,
         true},
    };
    std::vector<bench::BenchCase> cases;
    for (const Shape &shape : shapes) {
        cases.push_back({shape.spec.name, shape.description, [&shape](int runs) {
                             return TimeDiff(shape.spec, lmx::ComparisonSettings{}, runs,
                                             shape.target, shape.baselineHeuristic);
                         }});
    }
    return cases;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchCases(argc, argv, Cases());
}
