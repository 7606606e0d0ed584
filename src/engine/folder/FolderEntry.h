// One entry of one folder as the folder comparison reads it, and the scan
// that lists a folder level.
#pragma once

#include "rare/String.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lmx {

// Attribute bits of an entry.  Here an entry is hidden when its name begins
// with "." and read-only when this user may not write it.
constexpr std::uint8_t AttrHidden = 0x01;
constexpr std::uint8_t AttrReadOnly = 0x02;

// A name on disk is a run of bytes that need not be valid UTF-8; `name`
// holds them without loss (rare/String.h), and `name.ToUtf8()` gives them
// back for the file operations.
struct FolderEntry
{
    rare::String name;         // without any path
    std::uint8_t isFolder = 0; // 1 for a subfolder (or a link to one)
    std::uint8_t attributes = 0;
    // Read in the same pass as the listing, so a comparison costs one status
    // query per entry.  A symbolic link answers for its target; the folder
    // recursion never follows one (isLink), so no arrangement of links can
    // make it loop.  A dangling link is a file whose status is unknown.
    bool isLink = false;
    bool statusKnown = false;
    bool isRegular = false;    // a regular file (known status only)
    std::int64_t modified = 0; // whole seconds since 1970
    std::int64_t size = 0;     // bytes
};

// The entries of one folder in the order the system enumerates them.
using EntryList = std::vector<FolderEntry>;

// Appends every entry of `folder` except "." and ".." to `out`, hidden ones
// included.  Answers false (with `out` unchanged) when the folder cannot be
// listed; that is no error for the comparison, which then sees no entries.
// An entry that vanishes or cannot be examined during the scan is kept as a
// file with unknown status.  The read-only bit costs a query of its own per
// entry: without `readOnly` it is left out (see AddReadOnly).
bool ScanFolder(const std::string &folder, EntryList &out, bool readOnly = true);

// Sets AttrReadOnly on an entry of `folder` scanned without it, when this
// user may not write it.
void AddReadOnly(const std::string &folder, FolderEntry &entry);

// rare::JoinPath for paths as the system's bytes (a String's ToUtf8): one "/"
// between the parts, trailing separators of the folder removed first; an
// empty folder gives the name unchanged.
std::string JoinPath(const std::string &folder, const std::string &name);

} // namespace lmx
