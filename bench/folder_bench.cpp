// The folder comparison against GNU "diff -qr" on the same trees, in the
// same run.  Both walk the whole trees: diff reads every pair of files whose
// sizes agree, we stat every entry (and with a content test read the pairs
// too), then write the recursive folder report.
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "bench/corpus/FolderCorpus.h"
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/folder/FolderPairing.h"
#include "src/engine/report/FolderReport.h"
#include "src/engine/text/DiffRunner.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

// "diff -qr left right" with its output in a file; exit status 0 or 1.
void DiffTrees(const std::string &left, const std::string &right, const std::string &output)
{
    static const std::string program = lmx::FindDiffProgram().ToUtf8();
    if (program.empty()) {
        std::fprintf(stderr, "folder_bench: no diff program\n");
        std::exit(2);
    }
    std::vector<std::string> argv{program, "-qr", "--", left, right};
    std::vector<char *> pointers;
    for (std::string &a : argv)
        pointers.push_back(a.data());
    pointers.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    pid_t pid = -1;
    int status = 0;
    if (posix_spawn(&pid, pointers[0], &actions, nullptr, pointers.data(), environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::fprintf(stderr, "folder_bench: diff -qr failed\n");
        std::exit(2);
    }
    posix_spawn_file_actions_destroy(&actions);
}

// The content test of a case: none (dates and sizes), CompareQuick, or
// CompareFull with the text settings given.
enum class Content { None, Quick, Full };

// The folder report mode's work: list the top level, then the report with
// every differing subfolder; answers the difference count of the top level.
int FolderReport(const std::string &left, const std::string &right, Content content,
                 const lmx::ComparisonSettings &text, bool recursive, const std::string &output)
{
    lmx::FolderSettings settings;
    settings.compareQuick = content == Content::Quick;
    settings.compareFull = content == Content::Full;
    lmx::FolderComparisonJob job(rare::String(left), rare::String(right), text, settings);
    lmx::FolderComparator comparator(settings, text);
    comparator.RememberFolderVerdicts();
    if (job.RunWith(comparator) != lmx::ResultCode::Done) {
        std::fprintf(stderr, "folder_bench: the folder comparison failed\n");
        std::exit(2);
    }
    lmx::FolderReportOptions options;
    options.recursive = recursive;
    if (!lmx::WriteFolderReport(job, comparator, rare::String(output), options)) {
        std::fprintf(stderr, "folder_bench: the report could not be written\n");
        std::exit(2);
    }
    return job.CountDifferences();
}

// Ours only: the peak of a child started by posix_spawn reflects this
// process's size at the spawn, not diff's own.
std::string PeakMemory()
{
    rusage self{};
    getrusage(RUSAGE_SELF, &self);
    char text[64];
    std::snprintf(text, sizeof text, "peak memory %.1f MiB", double(self.ru_maxrss) / 1024);
    return text;
}

// Pairs two scanned levels and counts the pairs; nothing else is judged.
class CountingJudge : public lmx::PairJudge
{
public:
    int pairs = 0;
    bool ComparePair(const lmx::FolderEntry &, const lmx::FolderEntry &, lmx::PairMode) override
    {
        ++pairs;
        return false;
    }
    void AddOneSided(int, const lmx::FolderEntry &) override {}
};

// Milliseconds that pairing alone takes on the scanned levels (best of runs).
double PairingMilliseconds(const std::string &left, const std::string &right, int runs, int &pairs)
{
    lmx::EntryList scanned[2];
    lmx::ScanFolder(left, scanned[0], false);
    lmx::ScanFolder(right, scanned[1], false);
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        lmx::EntryList l = scanned[0], r = scanned[1];
        CountingJudge judge;
        best =
            std::min(best, bench::Seconds([&] {
                         lmx::PairEntries(l, r, lmx::PairMode::Listing, lmx::PairingRules(), judge);
                     }));
        pairs = judge.pairs;
    }
    return best * 1e3;
}

bench::CaseResult TimeTrees(const bench::FolderTreeSpec &spec, Content content, bool recursive,
                            double target, int runs, const lmx::ComparisonSettings &text = {})
{
    const bench::FolderTreePair trees = bench::MakeFolderTrees(spec);
    const std::string diffOutput = bench::CorpusFolder() + "/diff-qr-output.txt";
    const std::string report = bench::CorpusFolder() + "/folder-report.html";
    int differences = 0;
    bench::CaseResult result;
    result.target = target;
    result.timing = bench::BestOf(
        runs, [&] { DiffTrees(trees.left, trees.right, diffOutput); },
        [&] {
            differences = FolderReport(trees.left, trees.right, content, text, recursive, report);
        });
    char note[200];
    std::snprintf(note, sizeof note,
                  "%d files, %d folders, %d changed; %d top-level "
                  "differences; %s",
                  trees.files, trees.folders, trees.changed, differences, PeakMemory().c_str());
    result.note = note;
    std::remove(diffOutput.c_str());
    std::remove(report.c_str());
    return result;
}

std::vector<bench::BenchCase> Cases()
{
    static const bench::FolderTreeSpec tree{"tree", 20, 10, 10, 50, 50, 500, 0.005, 1};
    // One folder of 100,000 entries on each side: scan, pairing and sorting
    // of a single huge level.
    static const bench::FolderTreeSpec flat{"flat", 1, 1, 1, 100000, 0, 0, 0.0, 2};
    return {
        {"tree-dates-sizes", "100,000 files in 2,220 folders, recursive report, dates and sizes",
         [](int runs) { return TimeTrees(tree, Content::None, true, 0.5, runs); }},
        {"tree-quick", "the same with CompareQuick",
         [](int runs) { return TimeTrees(tree, Content::Quick, true, 1.2, runs); }},
        {"tree-full", "the same with CompareFull: bytes first, no diff without ignore options",
         [](int runs) { return TimeTrees(tree, Content::Full, true, 1.5, runs); }},
        {"tree-full-ignore-blanks",
         "the same ignoring changes in white space: diff runs on the pairs whose bytes differ",
         [](int runs) {
             return TimeTrees(tree, Content::Full, true, 0, runs,
                              lmx::ComparisonSettings{lmx::BlankRule::IgnoreAmount});
         }},
        {"flat-100k", "one level of 100,000 empty files per side, dates and sizes",
         [](int runs) {
             bench::FolderTreeSpec spec = flat;
             const bench::FolderTreePair trees = bench::MakeFolderTrees(spec);
             const std::string leaf = "/top0/mid0/leaf0";
             bench::FolderTreePair level{trees.left + leaf, trees.right + leaf, trees.files};
             const std::string diffOutput = bench::CorpusFolder() + "/diff-qr-output.txt";
             const std::string report = bench::CorpusFolder() + "/folder-report.html";
             bench::CaseResult result;
             result.timing = bench::BestOf(
                 runs, [&] { DiffTrees(level.left, level.right, diffOutput); },
                 [&] { FolderReport(level.left, level.right, Content::None, {}, false, report); });
             int pairs = 0;
             const double pairing = PairingMilliseconds(level.left, level.right, runs, pairs);
             char note[128];
             std::snprintf(note, sizeof note, "pairing %d pairs alone %.1f ms; %s", pairs, pairing,
                           PeakMemory().c_str());
             result.note = note;
             std::remove(diffOutput.c_str());
             std::remove(report.c_str());
             return result;
         }},
    };
}

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchCases(argc, argv, Cases());
}
