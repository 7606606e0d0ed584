// Deterministic pairs of folder trees for the folder benchmarks: many small
// files in nested folders, the right tree a copy of the left with a share of
// its files changed.  Generated on first use, never inside the source tree.
#pragma once

#include <cstdint>
#include <string>

namespace bench {

struct FolderTreeSpec
{
    std::string name;
    // Folders on each level below the root; files go into the deepest ones,
    // or into the root itself when there are no top folders.
    int topFolders = 20;
    int midFolders = 10;
    int leafFolders = 10;
    int filesPerFolder = 50;
    int minSize = 50; // bytes of a file
    int maxSize = 500;
    // Share of files that differ on the right: a third grow by a byte, a
    // third change a byte and get a later time, a third change a byte only
    // (found by a content test alone).
    double changedShare = 0.005;
    std::uint64_t seed = 1;
};

struct FolderTreePair
{
    std::string left;
    std::string right;
    int files = 0;   // per tree
    int folders = 0; // per tree, the root left out
    int changed = 0; // files that differ
};

// Writes both trees into CorpusFolder() unless trees of this spec are
// already there, and answers their roots.  Every file and folder carries one
// fixed time except the changed files that get a later one.  A tree is built
// under a temporary name and renamed when complete.  Exits with a message
// when the folder cannot be written.
FolderTreePair MakeFolderTrees(const FolderTreeSpec &spec);

} // namespace bench
