// Replacing a file as a whole: the new content goes to a temporary file in the
// target's folder, which is renamed over the target only when everything was
// written.  A failure at any point leaves the previous file as it was and
// removes the temporary file, so a user's file is never left half-written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rare {

class AtomicFile
{
public:
    AtomicFile() = default;
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;
    // Removes the temporary file unless Commit succeeded.
    ~AtomicFile();

    // Creates the temporary file "lmx-NNNNN.tmp" beside `target` (beside the
    // file a symbolic link points to, so that the link is kept).  Reports
    // "could not open '%s'" with the target and answers false on failure;
    // Error() then holds the system's text.
    bool Open(const std::string &target);

    // Appends bytes.  After the first failure the rest is dropped and Commit
    // fails with that failure's text.
    bool Write(const void *data, std::size_t size);
    bool Write(std::string_view text) { return Write(text.data(), text.size()); }

    // Flushes to the disk, gives the temporary file the target's permission
    // bits (or the usual ones for a new file), and renames it over the
    // target.  Reports the failure and answers false; the target is then
    // unchanged.
    bool Commit(bool sync = true);

    // Drops the temporary file; the target stays as it was.
    void Discard();

    bool IsOpen() const { return fd_ >= 0; }
    // The system's text for the first failure, empty while none happened.
    const std::string &Error() const { return error_; }
    const std::string &TemporaryPath() const { return temporary_; }

private:
    void Fail(int error);

    int fd_ = -1;
    std::string target_;    // the file renamed over (a link's final target)
    std::string temporary_; // empty once renamed or removed
    std::string error_;
};

} // namespace rare
