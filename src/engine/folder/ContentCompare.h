// The two content tests of a folder comparison.
#pragma once

#include <array>
#include <string>

namespace rare {
class CancelFlag;
}

namespace lmx {

struct ComparisonSettings;

// What a content test found out about two entries.  Contents that could not
// be read are never the same: the two then differ, and the side or sides
// that could not be read are named.
struct ContentVerdict
{
    bool differs = false;
    std::array<bool, 2> unreadable{}; // left, right

    bool AnyUnreadable() const { return unreadable[0] || unreadable[1]; }
};

// Paths are the system's bytes, of any length.  An entry that cannot be
// opened or read, or that is not a regular file (a pipe or a device would
// block or never end, a dangling link has nothing to read), is unreadable.
// Nothing is left open.

// Byte-by-byte test in blocks of 4096 bytes, stopping at the first block
// that differs; files of different sizes differ without a read.
ContentVerdict QuickContentCompare(const std::string &leftPath, const std::string &rightPath);

// The test of the external diff with the blank, empty-line and case options
// of text comparisons.  The bytes are compared first: files with the same
// bytes are the same under every option, and files whose bytes differ are
// different when no option could make them equal; only the rest go to diff
// (its quiet answer).  A diff that fails leaves them different, as their
// bytes are.  A request on `cancel` stops diff at once (the caller then
// throws the answer away).
ContentVerdict FullContentCompare(const std::string &leftPath, const std::string &rightPath,
                                  const ComparisonSettings &settings,
                                  const rare::CancelFlag *cancel = nullptr);

} // namespace lmx
