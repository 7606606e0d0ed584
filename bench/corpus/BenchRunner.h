// A small harness shared by the benchmark programs: named cases, each timing
// our work against a baseline (GNU diff) in the same run, best of N runs, and
// one table of ratios.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace bench {

// Seconds taken by one call of `work`.
double Seconds(const std::function<void()> &work);

// Processor seconds used so far by this process and the children it waited
// for (user and system).
double ProcessorSeconds();

// Runs `work` once and lowers the best wall and processor times; for cases
// that must prepare something untimed before every run, where BestOf does
// not fit.
void TimeOnce(const std::function<void()> &work, double &bestWall, double &bestCpu);

// Best times in seconds: wall clock, and processor time (user and system, of
// this process and of the children it waited for), which a busy machine
// disturbs far less.
struct Timing
{
    double baseline = 0;
    double ours = 0;
    double baselineCpu = 0;
    double oursCpu = 0;
};

// Runs `baseline` and `ours` alternately, `runs` times each and then on until
// the case has taken the --seconds of the command line (after one untimed
// warm-up of both), and keeps the best time of each, so that a busy machine
// penalises neither side more than the other.  `afterOurs`, when given, runs
// untimed after every run of `ours` (to free what it made).
Timing BestOf(int runs, const std::function<void()> &baseline, const std::function<void()> &ours,
              const std::function<void()> &afterOurs = {});

struct CaseResult
{
    Timing timing;
    double target = 0;   // the highest acceptable ours / baseline ratio; 0: none
    std::string note;    // printed after the row
    bool missed = false; // a check beyond the ratio failed (the note says which)
};

struct BenchCase
{
    std::string name;
    std::string description;
    // Sets up its corpus (untimed), then times; `runs` is the N of BestOf.
    std::function<CaseResult(int runs)> run;
};

// The main of a benchmark program: `program [--runs N] [--seconds S] [--list]
// [CASE...]`
// runs the named cases (all when none is named) and prints a table.  Answers
// the exit status: 0, 1 when a case missed its target, 2 on bad arguments.
int RunBenchCases(int argc, char **argv, const std::vector<BenchCase> &cases);

} // namespace bench
