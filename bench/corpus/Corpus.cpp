/*
 * Builds pairs of text files from a spec and keeps them on disk, so that a later call with the
 * same spec finds them by name and generates nothing. MakeCorpus composes both texts in memory,
 * one left line at a time, and writes them only when complete. Every length, word and edit is
 * drawn from a single Random seeded by the spec, so the order of the draws decides the bytes. A
 * change to the generator does not alter the file names, so files already on disk would still be
 * used.
 */
#include "bench/corpus/Corpus.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace bench {

namespace {

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "corpus: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(2);
}

bool Exists(const std::string &path)
{
    struct stat info
    {};
    return stat(path.c_str(), &info) == 0;
}

void MakeFolders(const std::string &path)
{
    // The search starts at 1 to pass over a leading slash: "/a/b" makes "/a", then "/a/b" when no
    // slash is left. A folder that already exists is no error.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            Fail("cannot create " + part);
        if (slash == std::string::npos)
            return;
    }
}

// Source-code-like text: words of letters and a few punctuation marks.
void AppendLine(Random &random, const CorpusSpec &spec, std::string &out)
{
    static constexpr std::string_view words[] = {
        "int",   "return", "value", "index", "count", "for", "if",    "(",     ")",  "{",
        "}",     ";",      "=",     "+",     "->",    "std", "::",    "size",  "0",  "1",
        "const", "auto",   "while", "else",  "line",  "row", "block", "first", "//", "last"};
    static constexpr std::string_view characters = "abcdefghijklmnopqrstuvwxyz0123456789";
    const int length = random.Between(spec.minLength, spec.maxLength);
    const std::size_t end = out.size() + std::size_t(length);
    while (out.size() < end) {
        if (spec.text == CorpusSpec::Text::Words) {
            out += words[random.Next() % std::size(words)];
            out += ' ';
            continue;
        }
        for (int n = random.Between(3, 8); n > 0; --n)
            out += characters[random.Next() % characters.size()];
        out += ',';
    }
    // The last word or field may run past the chosen length, so the line is cut back to it
    // exactly.
    out.resize(end);
    out += '\n';
}

std::string SpecTag(const CorpusSpec &spec)
{
    char tag[160];
    std::snprintf(tag, sizeof tag, "%s-%d-%d-%d-%g-%llu", spec.name.c_str(), spec.lines,
                  spec.minLength, spec.maxLength, spec.changedShare,
                  static_cast<unsigned long long>(spec.seed));
    std::string full = tag;
    // Only values other than the defaults add a suffix here; a plain spec gives a tag such as
    // small-10000-20-80-0.01-3.
    if (spec.editedBytes > 0)
        full += "-e" + std::to_string(spec.editedBytes);
    if (spec.text == CorpusSpec::Text::Records)
        full += "-records";
    return full;
}

void WriteWhole(const std::string &path, const std::string &text)
{
    const std::string partial = path + ".partial";
    FILE *file = std::fopen(partial.c_str(), "wb");
    if (!file)
        Fail("cannot write " + partial);
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // fclose comes first so that the file is closed even after a short write, and because buffered
    // data may fail only there; the rename runs only when everything was written.
    if (std::fclose(file) != 0 || !written || std::rename(partial.c_str(), path.c_str()) != 0)
        Fail("cannot write " + path);
}

} // namespace

std::uint64_t Random::Next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int Random::Between(int low, int high)
{
    return low + int(Next() % std::uint64_t(high - low + 1));
}

bool Random::Chance(double probability)
{
    // The top 53 bits, as many as a double holds exactly, are scaled to [0, 1), so probability 0
    // is never true and 1 is always true.
    return double(Next() >> 11) * 0x1.0p-53 < probability;
}

std::string CorpusFolder()
{
    const char *chosen = std::getenv("LMX_BENCH_CORPUS");
    return chosen && *chosen ? chosen : LMX_BENCH_CORPUS_DIR;
}

CorpusPair MakeCorpus(const CorpusSpec &spec)
{
    const std::string folder = CorpusFolder();
    const std::string base = folder + "/" + SpecTag(spec);
    CorpusPair pair{base + "-left.txt", base + "-right.txt"};
    if (Exists(pair.left) && Exists(pair.right))
        return pair;
    MakeFolders(folder);
    Random random(spec.seed);
    std::string left;
    std::string right;
    for (int i = 0; i < spec.lines; ++i) {
        const std::size_t start = left.size();
        AppendLine(random, spec, left);
        const std::string_view line(left.data() + start, left.size() - start);
        if (!random.Chance(spec.changedShare)) {
            right += line;
            continue;
        }
        if (spec.editedBytes > 0) {
            std::string edited(line);
            // The same position may be drawn twice, so the number drawn is an upper limit on the
            // bytes changed. No generated line holds a '#', so at least one byte really differs.
            for (int k = random.Between(1, spec.editedBytes); k > 0; --k)
                edited[random.Next() % (edited.size() - 1)] = '#'; // never the LF
            right += edited;
            continue;
        }
        switch (random.Next() % 3) {
        case 0: // changed
            AppendLine(random, spec, right);
            break;
        case 1: // deleted from the right
            break;
        default: // a new line inserted before it
            AppendLine(random, spec, right);
            right += line;
            break;
        }
    }
    WriteWhole(pair.left, left);
    WriteWhole(pair.right, right);
    return pair;
}

} // namespace bench
