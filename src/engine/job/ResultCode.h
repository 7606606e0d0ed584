// The result codes of comparisons, of the diff runner and parser, and of a
// save: one list for the whole engine.
#pragma once

#include <iosfwd>

namespace lmx {

// What a comparison (or one of its steps) ended with.  A job hands its code
// to the completion sink with the job; the windows show a message for each
// failure code.  The numbers are those the messages are known by.
enum class ResultCode : int {
    Cancelled = -1,           // stopped on request: no rows, and no window shows it
    Done = 0,                 // compared; the job holds the rows
    DiffMissing = 100,        // no diff program in the installation folder or on PATH
    DiffNotStarted = 101,     // output file not created or diff not started
    DiffOutputUnusable = 102, // diff output unreadable, without a difference, or diff failed
    LeftFileMissing = 103,    // left file missing, not a regular file, or unreadable
    MergeFileMissing = 104,   // the code of side 1; never produced by the text job
    RightFileMissing = 105,   // the same as 103 for the right file
    SaveFailed = 106,         // a side could not be saved
    FileChanged = 107,        // a file changed while it was compared, and again when compared anew
    LeftFolderMissing = 300,  // missing, empty path, or cannot be listed
    MergeFolderMissing = 301, // reserved; never produced
    RightFolderMissing = 302,
};

// The "file missing" code of a side: 103, 104 or 105.
constexpr ResultCode FileMissingCode(int side)
{
    return static_cast<ResultCode>(static_cast<int>(ResultCode::LeftFileMissing) + side);
}

// The number, for messages and test output.
std::ostream &operator<<(std::ostream &os, ResultCode code);

} // namespace lmx
