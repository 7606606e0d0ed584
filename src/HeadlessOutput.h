// The report file of a headless mode: what it must never be, and how a
// write beyond the file-size limit ends.
#pragma once

#include <string>
#include <vector>

namespace lmx {

// Ignores SIGXFSZ for the rest of the process, so that a write beyond the
// file-size limit (ulimit -f) fails with EFBIG and takes the ordinary
// write-error road (the old report kept, the temporary file gone, exit 2)
// instead of killing the process half-way.  Children inherit it: diff then
// fails with status 2 instead of dying, which is the same trouble.
void IgnoreFileSizeSignal();

// Whether `output` names another file than every one of `inputs` (left
// first, then right): false, after one line on standard error, when it is the
// same file by device and inode, through a symbolic link or another hard
// link too.  An output that does not exist yet is apart from everything.
bool OutputApartFromInputs(const std::string &output, const std::vector<std::string> &inputs);

} // namespace lmx
