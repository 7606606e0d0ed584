/*
 * Writes two folder trees that differ in a share of their files, and keeps them on disk for later
 * calls with the same spec. MakeFolderTrees first looks for a summary file with the counts; when
 * it can be read, the trees beside it are taken as they are. Otherwise Generate lists the folders,
 * creates each one in both trees, fills the leaf folders and sets the folder times last, since
 * adding entries to a folder changes its time. The whole result is built under a partial name and
 * renamed at the end.
 */
#include "bench/corpus/FolderCorpus.h"

#include "bench/corpus/Corpus.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/time.h>
#include <vector>

namespace bench {

namespace {

namespace fs = std::filesystem;

// The tag does not hold this value, so trees already on disk keep the old time when it is changed.
constexpr std::int64_t BaseTime = 1700000000;

[[noreturn]] void Fail(const std::string &what)
{
    std::fprintf(stderr, "folder corpus: %s\n", what.c_str());
    std::exit(2);
}

void SetTime(const std::string &path, std::int64_t seconds)
{
    const timeval times[2] = {{time_t(seconds), 0}, {time_t(seconds), 0}};
    if (utimes(path.c_str(), times) != 0)
        Fail("cannot set the time of " + path);
}

void WriteFile(const std::string &path, const std::string &bytes, std::int64_t seconds)
{
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0)
        Fail("cannot write " + path);
    // Set only after fclose, as flushing the buffer would move the modification time again.
    SetTime(path, seconds);
}

std::string Tag(const FolderTreeSpec &s)
{
    char tag[160];
    std::snprintf(tag, sizeof tag, "%s-%dx%dx%dx%d-%d-%d-%g-%llu", s.name.c_str(), s.topFolders,
                  s.midFolders, s.leafFolders, s.filesPerFolder, s.minSize, s.maxSize,
                  s.changedShare, static_cast<unsigned long long>(s.seed));
    return tag;
}

// The two trees, written side by side under `partial`.
void Generate(const FolderTreeSpec &spec, const std::string &left, const std::string &right,
              FolderTreePair &pair)
{
    Random random(spec.seed);
    std::vector<std::string> folders; // relative, parents before children
    // With the default counts this lists 20 top, 200 mid and 2,000 leaf folders, 2,220 in all; at
    // 50 files in each leaf that makes 100,000 files per tree.
    for (int t = 0; t < spec.topFolders; ++t) {
        const std::string top = "top" + std::to_string(t);
        folders.push_back(top);
        for (int m = 0; m < spec.midFolders; ++m) {
            const std::string mid = top + "/mid" + std::to_string(m);
            folders.push_back(mid);
            for (int l = 0; l < spec.leafFolders; ++l)
                folders.push_back(mid + "/leaf" + std::to_string(l));
        }
    }
    for (const std::string &root : {left, right})
        fs::create_directories(root);
    // Writes the files of `folder` ("" for the root).
    const auto writeFiles = [&](const std::string &folder) {
        const std::string prefix = folder.empty() ? "" : "/" + folder;
        for (int f = 0; f < spec.filesPerFolder; ++f) {
            const std::string name = prefix + "/file" + std::to_string(f) + ".txt";
            std::string bytes(std::size_t(random.Between(spec.minSize, spec.maxSize)), ' ');
            for (char &c : bytes)
                c = char('a' + random.Between(0, 25));
            WriteFile(left + name, bytes, BaseTime);
            std::int64_t time = BaseTime;
            if (random.Chance(spec.changedShare)) {
                // The running count picks the kind of change, so the thirds are even rather than
                // random: one file grows, the next changes a byte and is 60 s later, the third
                // changes a byte only. A 'z' becomes 'a' and any other letter 'z', so the byte
                // surely differs.
                const int how = pair.changed++ % 3;
                if (how == 0)
                    bytes += 'x';
                else
                    bytes[bytes.size() / 2] = bytes[bytes.size() / 2] == 'z' ? 'a' : 'z';
                if (how == 1)
                    time += 60;
            }
            WriteFile(right + name, bytes, time);
            ++pair.files;
        }
    };
    if (spec.topFolders == 0)
        writeFiles("");
    // create_directory makes one level only, which is why parents must precede children in the
    // list.
    for (const std::string &folder : folders) {
        for (const std::string &root : {left, right})
            fs::create_directory(root + "/" + folder);
        if (folder.find("/leaf") != std::string::npos)
            writeFiles(folder);
    }
    pair.folders = int(folders.size());
    // Children first, so that no later write changes a folder's time.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) {
        for (const std::string &root : {left, right})
            SetTime(root + "/" + *it, BaseTime);
    }
    for (const std::string &root : {left, right})
        SetTime(root, BaseTime);
}

} // namespace

FolderTreePair MakeFolderTrees(const FolderTreeSpec &spec)
{
    const std::string base = CorpusFolder() + "/" + Tag(spec);
    const std::string summary = base + "/summary";
    FolderTreePair pair{base + "/left", base + "/right"};
    if (FILE *file = std::fopen(summary.c_str(), "r")) {
        const bool read =
            std::fscanf(file, "%d %d %d", &pair.files, &pair.folders, &pair.changed) == 3;
        std::fclose(file);
        if (read)
            return pair;
    }
    const std::string partial = base + ".partial";
    std::error_code error;
    fs::remove_all(partial, error);
    // A folder left at base without a readable summary must go, because rename cannot replace a
    // folder that has contents.
    fs::remove_all(base, error);
    std::fprintf(stderr, "folder corpus: writing %s ...\n", base.c_str());
    Generate(spec, partial + "/left", partial + "/right", pair);
    if (FILE *file = std::fopen((partial + "/summary").c_str(), "w")) {
        std::fprintf(file, "%d %d %d\n", pair.files, pair.folders, pair.changed);
        std::fclose(file);
    } else {
        Fail("cannot write " + partial + "/summary");
    }
    SetTime(partial + "/left", BaseTime);
    SetTime(partial + "/right", BaseTime);
    // Until this succeeds, the paths in pair name nothing on disk.
    fs::rename(partial, base, error);
    if (error)
        Fail("cannot rename " + partial);
    return pair;
}

} // namespace bench
