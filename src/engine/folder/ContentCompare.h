// The two content tests of a folder comparison.
#pragma once

#include <cstdint>
#include <string>

namespace rare {
class CancelFlag;
}

namespace lmx {

struct ComparisonSettings;

// Byte-by-byte test in blocks of 4096 bytes, stopping at the first block
// that differs.  A file that cannot be opened, or that is not a regular file
// (a pipe or a device would block or never end), counts as equal: the
// answer is then no difference, and nothing is left open.
bool QuickContentCompare(const std::string &leftPath, const std::string &rightPath);

// The same for two files the caller has just seen as regular files of
// `size` bytes each: no status query, the walk ends after `size` bytes.
bool QuickContentCompareSized(const std::string &leftPath, const std::string &rightPath,
                              std::int64_t size);

// The external diff's quiet answer, with the blank, empty-line and case
// options of text comparisons.  A failed run counts as equal (diff's runner
// reports it); an output whose size cannot be read counts as a difference.
// Paths are the system's bytes (names need not be valid UTF-8).  A request
// on `cancel` stops diff at once (the answer is then no difference).
bool FullContentCompare(const std::string &leftPath, const std::string &rightPath,
                        const ComparisonSettings &settings,
                        const rare::CancelFlag *cancel = nullptr);

} // namespace lmx
