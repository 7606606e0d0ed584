// Merging a whole comparison and saving it, on the generated corpus.
//
// Baseline: GNU diff run on the pair into a file (the first step of every
// comparison).  Ours: every difference merged into the left side through the
// undo stack (copy where the right side has lines, delete where only the
// left has), then the left side saved.  The comparison itself is made before
// every run, untimed.  Each run also checks the result: the saved file must
// be the right file byte for byte (the corpus lines all end with a line
// feed, so no final line feed is added).
#include "bench/corpus/BenchRunner.h"
#include "bench/corpus/Corpus.h"
#include "src/engine/edit/SaveSide.h"
#include "src/engine/text/DiffRunner.h"
#include "tests/engine/MergeEverything.h"
#include "tests/engine/SessionFixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

[[noreturn]] void Fail(const char *what, const std::string &name)
{
    std::fprintf(stderr, "merge_bench: %s (%s)\n", what, name.c_str());
    std::exit(2);
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::unique_ptr<lmx::TextComparisonJob> Compare(const bench::CorpusPair &pair)
{
    auto job = std::make_unique<lmx::TextComparisonJob>(
        rare::String(pair.left), rare::String(pair.right), lmx::ComparisonSettings{});
    if (job->Run() != lmx::ResultCode::Done)
        Fail("comparison failed", pair.left);
    return job;
}

// Merges every difference of the session's model into side 0; answers the
// number of actions.
int MergeEverythingLeft(lmx::ComparisonSession &session, lmx::TextComparisonJob &job)
{
    const int actions = lmx::test::MergeEverything(session, job, lmx::LeftSide);
    if (actions < 0)
        Fail("an action failed", job.paths[lmx::LeftSide].ToUtf8());
    if (session.DifferenceCount() != 0 || job.CountDifferences() != 0)
        Fail("differences left after merging", job.paths[lmx::LeftSide].ToUtf8());
    return actions;
}

// GNU diff on the pair, with the comparison's own arguments, its output
// going to a file.
void PlainDiff(const bench::CorpusPair &pair, const std::string &output)
{
    if (lmx::RunDiff(rare::String(pair.left), rare::String(pair.right), rare::String(output), false,
                     lmx::ComparisonSettings{}) != lmx::ResultCode::Done)
        Fail("diff failed", pair.left);
}

bench::CaseResult TimeMerge(const bench::CorpusSpec &spec, int runs)
{
    const bench::CorpusPair pair = bench::MakeCorpus(spec);
    const std::string right = ReadAll(pair.right);
    const std::string saved = bench::CorpusFolder() + "/merge-saved.txt";
    bench::CaseResult result;
    bench::Timing &t = result.timing;
    t.baseline = t.ours = t.baselineCpu = t.oursCpu = 1e9;
    double save = 1e9;
    int actions = 0;
    for (int run = 0; run < runs; ++run) {
        bench::TimeOnce([&] { PlainDiff(pair, saved); }, t.baseline, t.baselineCpu);
        lmx::ComparisonSession session; // every run merges a fresh comparison
        lmx::TextComparisonJob *job = lmx::test::Adopt(session, Compare(pair));
        double saving = 0;
        bench::TimeOnce(
            [&] {
                actions = MergeEverythingLeft(session, *job);
                saving = bench::Seconds([&] {
                    if (lmx::SaveSide(*job, lmx::LeftSide, rare::String(saved)) !=
                        lmx::ResultCode::Done)
                        Fail("saving failed", saved);
                });
            },
            t.ours, t.oursCpu);
        save = std::min(save, saving);
        if (ReadAll(saved) != right)
            Fail("the merged left side is not the right file", spec.name);
    }
    std::remove(saved.c_str());
    char note[128];
    std::snprintf(note, sizeof note, "%d actions, %.3f ms each; save %.1f ms; bytes equal", actions,
                  actions ? (result.timing.ours - save) * 1e3 / actions : 0.0, save * 1e3);
    result.note = note;
    return result;
}

std::vector<bench::BenchCase> Cases()
{
    struct Shape
    {
        const char *description;
        bench::CorpusSpec spec;
    };
    static const Shape shapes[] = {
        {"10,000 lines, 1 % changed", {"small", 10000, 20, 80, 0.01, 3}},
        {"100,000 lines, 1 % changed", {"scattered-100k", 100000, 20, 80, 0.01, 2}},
        {"100,000 lines, 25 % changed", {"many-changes", 100000, 20, 80, 0.25, 4}},
        {"20,000 lines of 2-8 KB, 2 % changed", {"long-lines", 20000, 2000, 8000, 0.02, 5}},
        {"1,000,000 identical lines", {"identical", 1000000, 20, 80, 0.0, 6}},
    };
    std::vector<bench::BenchCase> cases;
    for (const Shape &shape : shapes)
        cases.push_back({shape.spec.name, shape.description,
                         [&shape](int runs) { return TimeMerge(shape.spec, runs); }});
    return cases;
}

} // namespace

int main(int argc, char **argv)
{
    return bench::RunBenchCases(argc, argv, Cases());
}
