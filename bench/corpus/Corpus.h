// Deterministic test corpora for the benchmarks: pairs of text files with a
// chosen number of lines, line length and share of changed lines.  The same
// spec always gives the same bytes, so runs on different days compare.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

// A pair of files: the left file, and the right file made from it by
// changing, deleting and inserting lines (a third each) at random places, or
// by editing bytes inside lines (editedBytes).
struct CorpusSpec
{
    std::string name;   // file names: <name>-left.txt, <name>-right.txt
    int lines = 0;      // lines of the left file
    int minLength = 20; // line length in bytes, without the LF
    int maxLength = 80;
    double changedShare = 0.0; // share of left lines touched by a change
    std::uint64_t seed = 1;
    // 0: a touched line is replaced, deleted, or gets a new line inserted
    // before it.  n > 0: every touched line stays, with 1 to n of its bytes
    // replaced by '#' (a change inside the line).
    int editedBytes = 0;
    // Words between single spaces (source-code-like text), or records:
    // fields of letters and digits between commas, without a blank (a data
    // export, the usual shape of a file of tens of millions of lines).
    enum class Text { Words, Records } text = Text::Words;
};

struct CorpusPair
{
    std::string left;
    std::string right;
};

// The folder for corpus files: $LMX_BENCH_CORPUS, else the build folder's
// "bench-corpus".  Never inside the source tree.
std::string CorpusFolder();

// Writes the pair into CorpusFolder() unless files of this spec are already
// there (the name holds every field of the spec), and answers their paths.
// Files are written under a temporary name and renamed, so an interrupted run
// never leaves a half-written corpus behind.  Exits with a message when the
// folder cannot be written.
CorpusPair MakeCorpus(const CorpusSpec &spec);

// A small, fast, seedable generator (splitmix64), the same on every machine.
class Random
{
public:
    explicit Random(std::uint64_t seed)
        : state_(seed)
    {}
    std::uint64_t Next();
    // Uniform in [low, high].
    int Between(int low, int high);
    // True with the given probability.
    bool Chance(double probability);

private:
    std::uint64_t state_;
};

} // namespace bench
