// Temporary files and folders named "<prefix>NNNNN.tmp" (five decimal digits,
// the number below 99999), "lmx-" being the program's prefix.
//
// A name is never tested and created later: each candidate is created at once
// and privately (a file with O_CREAT|O_EXCL|O_NOFOLLOW and mode 0600, a folder
// with mkdir and mode 0700), and a name that exists already (a file, a folder,
// a symbolic link planted in a shared folder) is never opened; the next
// number is tried instead.  When a thousand five-digit names in a row are
// taken (a shared folder filled with planted names, or merely crowded), the
// numbers are drawn from a space no one can fill or foresee: eighteen digits
// from the system's random source, still "<prefix>" digits ".tmp".  Safe to
// call from several threads at once.
//
// Where the content needs no name at all (diff's output, read back through
// the descriptor), CreateUnnamedFile makes a file that vanishes with its
// last descriptor, so that even a killed run leaves nothing behind.
#pragma once

#include "rare/String.h"
#include "rare/UniqueFd.h"

#include <functional>
#include <string>
#include <string_view>

namespace rare {

inline const String &TempPrefix()
{
    static const String prefix(u"lmx-");
    return prefix;
}

// Seeds the generator of the five-digit numbers (start-up does it once from
// the clock; tests may use a fixed seed).  Without a call the first use seeds
// it.
void SeedTempNames(unsigned seed);

// The search behind every temporary name, on the system's bytes: calls
// `create` with "<folder>/<prefix>N.tmp" for new numbers N while it answers
// false with errno EEXIST.  `create` makes the entry (never opening an
// existing one) and answers whether it did, leaving errno when not.  Answers
// the path made, or empty with errno set (EEXIST when every name tried was
// taken).  Reports nothing.
std::string CreateUniqueEntry(const std::string &folder,
                              const std::function<bool(const std::string &)> &create,
                              std::string_view prefix = "lmx-");

// Creates a new empty file "<folder>/<prefix>NNNNN.tmp" and answers its path;
// empty on failure (reported).  With `fd`, the file stays open for reading and
// writing (close-on-exec) and `fd` owns it; otherwise it is closed.
String CreateUniqueFile(const String &folder, const String &prefix, UniqueFd *fd = nullptr);
// Creates a new empty folder "<folder>/<prefix>NNNNN.tmp" and answers its path;
// empty on failure (reported).
String CreateUniqueFolder(const String &folder, const String &prefix);
// The same in the system's temporary folder (TempFolder).
String CreateTempFile(const String &prefix, UniqueFd *fd = nullptr);
String CreateTempFolder(const String &prefix);

// A new empty file in `folder` without a name, open for reading and writing
// (close-on-exec): O_TMPFILE where the file system has it, else a private
// "lmx-NNNNN.tmp" removed as soon as it is open.  Invalid on failure
// (reported).
UniqueFd CreateUnnamedFile(const String &folder);
// The same in the system's temporary folder.
UniqueFd CreateUnnamedTempFile();

// Owns a temporary file: creates it, keeps it open, and removes it when the
// guard goes out of scope, whatever path the code takes.  Move-only.
class TempFile
{
public:
    TempFile() = default;
    // Adopts an existing file (and optionally its open descriptor).
    explicit TempFile(String path, UniqueFd fd = UniqueFd());
    TempFile(TempFile &&other) noexcept;
    TempFile &operator=(TempFile &&other) noexcept;
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    ~TempFile();

    // A new file in the system's temporary folder, or in `folder`.  The guard
    // is not valid when creation failed (already reported).
    static TempFile Create(const String &prefix = TempPrefix());
    static TempFile CreateIn(const String &folder, const String &prefix = TempPrefix());

    bool IsValid() const { return !path_.IsEmpty(); }
    const String &Path() const { return path_; }
    // Open for reading and writing, or -1 once closed.
    int Fd() const { return fd_.Get(); }
    void CloseFd() { fd_.Reset(); }
    // Closes and deletes the file now; the guard becomes empty.  Answers
    // whether the file was deleted (true for an empty guard).
    bool Remove();
    // Keeps the file: closes it, empties the guard and answers its path.
    String Release();

private:
    String path_;
    UniqueFd fd_;
};

} // namespace rare
