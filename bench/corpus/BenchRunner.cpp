/*
 * Turns the command line into a run count, a time budget and a list of cases, runs those cases in
 * order and prints a table row for each. The run count reaches a case as an argument, while the
 * time budget sits in a file-level variable that BestOf reads, so it must be set before the first
 * case runs. Wall clock and processor time each keep their own lowest value, so the two may come
 * from different rounds. A missed target changes the exit status but does not stop the cases after
 * it.
 */
#include "bench/corpus/BenchRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sys/resource.h>

namespace bench {

namespace {
double minSeconds = 3;
// Caps only the extra rounds that fill the time budget; a --runs above 500 is still carried out in
// full.
constexpr int MaxRuns = 500;
} // namespace

double Seconds(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double ProcessorSeconds()
{
    double total = 0;
    for (const int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        for (const timeval &t : {usage.ru_utime, usage.ru_stime})
            total += double(t.tv_sec) + double(t.tv_usec) * 1e-6;
    }
    return total;
}

void TimeOnce(const std::function<void()> &work, double &bestWall, double &bestCpu)
{
    // Read outside the wall clock interval, so that the getrusage calls add nothing to the wall
    // time.
    const double cpuStart = ProcessorSeconds();
    bestWall = std::min(bestWall, Seconds(work));
    bestCpu = std::min(bestCpu, ProcessorSeconds() - cpuStart);
}

Timing BestOf(int runs, const std::function<void()> &baseline, const std::function<void()> &ours,
              const std::function<void()> &afterOurs)
{
    const auto tidy = [&] {
        if (afterOurs)
            afterOurs();
    };
    baseline();
    ours();
    tidy();
    // The largest double, so that the first timed round replaces it through std::min.
    constexpr double none = std::numeric_limits<double>::max();
    Timing best{none, none, none, none};
    const auto start = std::chrono::steady_clock::now();
    const auto busy = [&] {
        return std::chrono::steady_clock::now() - start < std::chrono::duration<double>(minSeconds);
    };
    // The budget covers both sides and the tidying, and is checked only between rounds. With 5
    // runs and 3 s, rounds of 0.1 s go on to about 30, while rounds of 2 s stop after 5, at 10 s.
    for (int i = 0; i < runs || (busy() && i < MaxRuns); ++i) {
        TimeOnce(baseline, best.baseline, best.baselineCpu);
        TimeOnce(ours, best.ours, best.oursCpu);
        tidy();
    }
    return best;
}

namespace {

void Usage(const char *program, const std::vector<BenchCase> &cases)
{
    std::printf("usage: %s [--runs N] [--seconds S] [--list] [CASE...]\ncases:\n", program);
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
            // Text that is not a number reads as 0 and is raised to 1, so BestOf has at least one
            // timed round.
            runs = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            minSeconds = std::atof(argv[++i]);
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

    std::printf("best of at least %d runs each (more until %g s per case); ratio = ours / "
                "baseline, wall clock and processor time\n"
                "%-16s %12s %12s %8s %8s  %-17s %s\n",
                runs, minSeconds, "case", "baseline ms", "ours ms", "ratio", "cpu", "target",
                "note");
    int status = 0;
    for (const BenchCase *c : chosen) {
        const CaseResult result = c->run(runs);
        const Timing &t = result.timing;
        const double ratio = t.ours / t.baseline;
        const double cpuRatio = t.oursCpu / t.baselineCpu;
        char target[48] = "";
        // With a target of 1.05, a ratio of 1.04 prints as met and 1.06 as MISSED, with exit
        // status 1; a target of 0 leaves the column blank.
        if (result.target > 0) {
            const bool met = ratio <= result.target;
            std::snprintf(target, sizeof target, "<= %.2f %s", result.target,
                          met ? "met" : "MISSED");
            if (!met)
                status = 1;
        }
        if (result.missed)
            status = 1;
        std::printf("%-16s %12.1f %12.1f %8.3f %8.3f  %-17s %s\n", c->name.c_str(),
                    t.baseline * 1e3, t.ours * 1e3, ratio, cpuRatio, target, result.note.c_str());
        std::fflush(stdout);
    }
    return status;
}

} // namespace bench
