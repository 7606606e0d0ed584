/*
 * Keeps a headless run's report from overwriting an input, and turns a write past the file-size
 * limit into an ordinary error.
 */
#include "src/HeadlessOutput.h"

#include "rare/Printable.h"
#include "src/ReportCommand.h"

#include <csignal>
#include <sys/stat.h>

namespace lmx {

void IgnoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

bool OutputApartFromInputs(const std::string &output, const std::vector<std::string> &inputs)
{
    struct stat target;
    if (::stat(output.c_str(), &target) != 0)
        return true;
    for (std::size_t side = 0; side < inputs.size(); ++side) {
        struct stat input;
        // Inode numbers are unique only within one file system, so the device must match too. An
        // input that stat cannot reach is passed over.
        if (::stat(inputs[side].c_str(), &input) != 0 || input.st_dev != target.st_dev ||
            input.st_ino != target.st_ino)
            continue;
        Complain("the report " + rare::QuotedName(rare::String(output)) + " is the " +
                 (side == 0 ? "left " : "right ") + (S_ISDIR(input.st_mode) ? "folder " : "file ") +
                 rare::QuotedName(rare::String(inputs[side])) + "; write it elsewhere");
        return false;
    }
    return true;
}

} // namespace lmx
