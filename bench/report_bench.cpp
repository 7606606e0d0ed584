// The report mode end to end against GNU diff alone, and against Python's
// difflib.HtmlDiff.
//
// Ours: "lorrimax --report=LAYOUT --output FILE LEFT RIGHT" as a user runs
// it (start-up, settings, the comparison on its worker, the page written and
// renamed into place).  Baseline: diff started with the arguments the
// comparison gives it, its output going to a file, in the same run.  The
// difflib case compares the same report run with
// difflib.HtmlDiff().make_file on the 200,000-line pair, when python3 exists.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/Spawn.h"
#include "rare/FileSystem.h"
#include "src/engine/text/DiffRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const bench::CorpusSpec Million{"report-1m", 1000000, 20, 80, 0.01, 51};
const bench::CorpusSpec TwoHundredThousand{"report-200k", 200000, 20, 80, 0.30, 52};

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "report_bench: %s\n", what);
        std::exit(2);
    }
}

std::string OutputPath(const char *name)
{
    return bench::CorpusFolder() + "/" + name;
}

// The plain diff run that the comparison makes, as a shell would run it.
std::vector<std::string> DiffCommand(const bench::CorpusPair &pair)
{
    const rare::String left(pair.left.c_str()), right(pair.right.c_str());
    const rare::String program = lmx::FindDiffProgram();
    Require(!program.IsEmpty(), "no diff program");
    std::vector<std::string> argv{program.ToUtf8()};
    const std::int64_t larger = std::max(rare::FileSize(left), rare::FileSize(right));
    for (const rare::String &a :
         lmx::DiffArguments(left, right, larger, false, lmx::ComparisonSettings()))
        argv.push_back(a.ToUtf8());
    return argv;
}

std::vector<std::string> ReportCommand(const bench::CorpusPair &pair, const char *layout)
{
    return {LMX_LORRIMAX, std::string("--report=") + layout,
            "--output",   OutputPath("report.html"),
            pair.left,    pair.right};
}

void RunReport(const std::vector<std::string> &command)
{
    Require(bench::Spawn(command) == 1, "the report run failed (or found no difference)");
}

std::string SizeNote(const std::string &path)
{
    struct stat st;
    if (stat(path.c_str(), &st) != 0)
        return "";
    char note[64];
    std::snprintf(note, sizeof note, "page %.0f MB", st.st_size / 1e6);
    return note;
}

bench::CaseResult TimeAgainstDiff(const bench::CorpusSpec &spec, const char *layout, int runs,
                                  double target)
{
    const bench::CorpusPair pair = bench::MakeCorpus(spec);
    const std::vector<std::string> diff = DiffCommand(pair);
    const std::vector<std::string> report = ReportCommand(pair, layout);
    const std::string diffOutput = OutputPath("plain-output.txt");
    bench::CaseResult result;
    result.target = target;
    result.timing = bench::BestOf(
        runs, [&] { Require(bench::Spawn(diff, diffOutput) == 1, "plain diff failed"); },
        [&] { RunReport(report); });
    result.note = SizeNote(OutputPath("report.html"));
    return result;
}

// difflib is the baseline here: the ratio ours / difflib must stay at or
// below 1/50.  difflib takes minutes on this pair, so it runs once.
bench::CaseResult TimeAgainstDifflib(int runs)
{
    const std::string python = bench::FindOnPath("python3");
    bench::CaseResult result;
    if (python.empty()) {
        result.note = "skipped: no python3";
        return result;
    }
    const bench::CorpusPair pair = bench::MakeCorpus(TwoHundredThousand);
    const std::string script = "import difflib, sys\n"
                               "a = open(sys.argv[1], encoding='latin-1').readlines()\n"
                               "b = open(sys.argv[2], encoding='latin-1').readlines()\n"
                               "open(sys.argv[3], 'w').write(difflib.HtmlDiff().make_file(a, b))\n";
    const std::vector<std::string> difflib{python,    "-c",       script,
                                           pair.left, pair.right, OutputPath("difflib.html")};
    const std::vector<std::string> report = ReportCommand(pair, "all");
    double cpu = bench::ProcessorSeconds();
    result.timing.baseline =
        bench::Seconds([&] { Require(bench::Spawn(difflib) == 0, "difflib failed"); });
    result.timing.baselineCpu = bench::ProcessorSeconds() - cpu;
    RunReport(report); // warm-up
    result.timing.ours = result.timing.oursCpu = 1e9;
    for (int i = 0; i < runs; ++i) {
        cpu = bench::ProcessorSeconds();
        const double wall = bench::Seconds([&] { RunReport(report); });
        result.timing.ours = std::min(result.timing.ours, wall);
        result.timing.oursCpu = std::min(result.timing.oursCpu, bench::ProcessorSeconds() - cpu);
    }
    result.target = 1.0 / 50;
    char note[64];
    std::snprintf(note, sizeof note, "difflib takes %.0f x as long",
                  result.timing.baseline / result.timing.ours);
    result.note = note;
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<bench::BenchCase> cases = {
        {"all-1m", "layout 1 (every row), 1,000,000 lines, 1 % changed",
         [](int runs) { return TimeAgainstDiff(Million, "all", runs, 3.0); }},
        {"differences-1m", "layout 2 (differences), 1,000,000 lines, 1 % changed",
         [](int runs) { return TimeAgainstDiff(Million, "differences", runs, 1.5); }},
        {"context-1m", "layout 3 (context), 1,000,000 lines, 1 % changed",
         [](int runs) { return TimeAgainstDiff(Million, "context", runs, 0); }},
        {"all-200k", "layout 1, 200,000 lines, 30 % changed",
         [](int runs) { return TimeAgainstDiff(TwoHundredThousand, "all", runs, 0); }},
        {"differences-200k", "layout 2, 200,000 lines, 30 % changed",
         [](int runs) { return TimeAgainstDiff(TwoHundredThousand, "differences", runs, 0); }},
        {"difflib-200k", "layout 1 against difflib.HtmlDiff().make_file, 200,000 lines, 30 %",
         [](int runs) { return TimeAgainstDifflib(runs); }},
    };
    return bench::RunBenchCases(argc, argv, cases);
}
