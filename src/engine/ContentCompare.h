// The two content tests of a folder comparison.
#pragma once

#include <string>

namespace lmx {

// Byte-by-byte test in blocks of 4096 bytes, stopping at the first block
// that differs.  A file that cannot be opened, or that is not a regular file
// (a pipe or a device would block or never end), counts as equal: the
// answer is then no difference, and nothing is left open.
bool QuickContentCompare(const std::string &leftPath, const std::string &rightPath);

// Whether both paths name regular files this process can open for reading.
bool BothReadableFiles(const std::string &leftPath, const std::string &rightPath);

} // namespace lmx
