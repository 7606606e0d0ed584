#include "bench/corpus/BenchRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace bench {

double Seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

Timing BestOf(int runs, const std::function<void()> &baseline, const std::function<void()> &ours)
{
    baseline();
    ours();
    Timing best{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int i = 0; i < runs; ++i) {
        best.baseline = std::min(best.baseline, Seconds(baseline));
        best.ours = std::min(best.ours, Seconds(ours));
    }
    return best;
}

namespace {

void Usage(const char *program, const std::vector<BenchCase> &cases)
{
    std::printf("usage: %s [--runs N] [--list] [CASE...]\ncases:\n", program);
    for (const BenchCase &c : cases)
        std::printf("  %-24s %s\n", c.name.c_str(), c.description.c_str());
}

} // namespace

int RunBenchCases(int argc, char **argv, const std::vector<BenchCase> &cases)
{
    int runs = 5;
    std::vector<const BenchCase *> chosen;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--list") == 0) {
            Usage(argv[0], cases);
            return 0;
        } else {
            const auto found = std::find_if(cases.begin(), cases.end(),
                                            [&](const BenchCase &c) { return c.name == argv[i]; });
            if (found == cases.end()) {
                std::fprintf(stderr, "unknown case '%s'\n", argv[i]);
                Usage(argv[0], cases);
                return 2;
            }
            chosen.push_back(&*found);
        }
    }
    if (chosen.empty())
        for (const BenchCase &c : cases)
            chosen.push_back(&c);

    std::printf("best of %d runs each\n%-24s %12s %12s %8s  %-14s %s\n", runs, "case",
                "baseline ms", "ours ms", "ratio", "target", "note");
    int status = 0;
    for (const BenchCase *c : chosen) {
        const CaseResult result = c->run(runs);
        const double ratio = result.timing.ours / result.timing.baseline;
        char target[48] = "";
        if (result.target > 0) {
            const bool met = ratio <= result.target;
            std::snprintf(target, sizeof target, "<= %.2f %s", result.target,
                          met ? "met" : "MISSED");
            if (!met)
                status = 1;
        }
        std::printf("%-24s %12.1f %12.1f %8.3f  %-14s %s\n", c->name.c_str(),
                    result.timing.baseline * 1e3, result.timing.ours * 1e3, ratio, target,
                    result.note.c_str());
        std::fflush(stdout);
    }
    return status;
}

} // namespace bench
