// The report mode end to end against GNU diff alone.
//
// Ours: "lorrimax --report=LAYOUT --output FILE LEFT RIGHT" as a user runs
// it (start-up, settings, the comparison on its worker, the page written and
// renamed into place).  Baseline: diff started with the arguments the
// comparison gives it, its output going to a file, in the same run.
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
    // Each run writes a new page: replacing the last run's page would add
    // the kernel's freeing of that file (0.02-0.2 s for a page of 231 MB,
    // in the rename) to the run that replaces it.
    const std::string page = OutputPath("report.html");
    result.timing = bench::BestOf(
        runs, [&] { Require(bench::Spawn(diff, diffOutput) == 1, "plain diff failed"); },
        [&] { RunReport(report); },
        [&] {
            result.note = SizeNote(page);
            std::remove(page.c_str());
        });
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<bench::BenchCase> cases = {
        {"all-1m", "layout 1 (every row), 1,000,000 lines, 1 % changed",
         [](int runs) { return TimeAgainstDiff(Million, "all", runs, 1.5); }},
        {"differences-1m", "layout 2 (differences), 1,000,000 lines, 1 % changed",
         [](int runs) { return TimeAgainstDiff(Million, "differences", runs, 1.15); }},
        {"context-1m", "layout 3 (context), 1,000,000 lines, 1 % changed",
         [](int runs) { return TimeAgainstDiff(Million, "context", runs, 0); }},
        {"all-200k", "layout 1, 200,000 lines, 30 % changed",
         [](int runs) { return TimeAgainstDiff(TwoHundredThousand, "all", runs, 0); }},
        {"differences-200k", "layout 2, 200,000 lines, 30 % changed",
         [](int runs) { return TimeAgainstDiff(TwoHundredThousand, "differences", runs, 0); }},
    };
    return bench::RunBenchCases(argc, argv, cases);
}
