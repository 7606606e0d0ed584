// One side's file of a text comparison: opened once and checked before diff
// runs, read whole from that descriptor, and asked afterwards whether its
// path still names what was read.
#pragma once

#include "rare/FileStamp.h"
#include "rare/String.h"
#include "rare/UniqueFd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lmx {

// The largest file compared, in bytes: sizes and positions in the model are
// 32-bit.
constexpr std::int64_t ComparedFileLimit = INT32_MAX;

// Why one side cannot be compared (with the codes 103 and 105, and 107 for
// Changed).
struct FileProblem
{
    enum class Kind {
        None,
        NoPath,   // the path is empty
        System,   // opening, examining or reading failed; `error` is errno
        NotAFile, // a folder, a pipe, a device, a socket
        TooLarge, // beyond ComparedFileLimit, by its size or by reading it
        Changed,  // changed while it was being compared, and again when compared anew
    };
    Kind kind = Kind::None;
    int error = 0;

    bool IsNone() const { return kind == Kind::None; }
    friend bool operator==(const FileProblem &, const FileProblem &) = default;
};

// The problem in a few words, for the end of a message: the system's text
// ("Permission denied"), "a folder", "not a regular file", "larger than 2 GiB",
// "the file changed while it was being compared"; empty for None.
std::string FileProblemText(const FileProblem &problem);

class ComparedFile
{
public:
    // Opens `path` for reading without blocking (a pipe put in a file's place
    // would wait for a writer) and without becoming its terminal, then checks
    // the descriptor: a regular file below the limit.  A /proc or /sys file
    // is regular, whatever size it reports.  False, with Problem() set and
    // nothing open, otherwise.
    bool Open(const rare::String &path);

    // Reads the open file from its start to its end, whatever size it
    // reported (a /proc file says 0, a /sys file a whole page), in as few
    // reads as its size allows.  False, with Problem() set, when a read
    // fails or the file reaches the limit.  Memory that cannot be had is
    // the fatal "Out of memory".
    bool Load(std::unique_ptr<char[]> &bytes, std::int32_t &size);

    // Whether the path no longer names the content stamped at Open: another
    // file in its place, or a new size or modification time (written to
    // while it was read).
    bool Changed() const;

    // Closes the descriptor; the stamp and the problem stay.
    void Close() { fd_.Reset(); }
    // Marks the file as changed twice over (the comparison gave up on it).
    void SetChanged() { problem_ = {FileProblem::Kind::Changed, 0}; }

    bool IsOpen() const { return fd_.IsValid(); }
    int Fd() const { return fd_.Get(); }
    // The file as it was opened (fstat on the descriptor); unknown before.
    const rare::FileStamp &Stamp() const { return stamp_; }
    const FileProblem &Problem() const { return problem_; }

private:
    bool Fail(FileProblem::Kind kind, int error = 0);

    rare::String path_;
    rare::UniqueFd fd_;
    rare::FileStamp stamp_;
    FileProblem problem_;
};

} // namespace lmx
