#include "src/engine/folder/FolderEntry.h"

#include "rare/DirStream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lmx {

namespace {

// Whether this process may not write the entry: the kernel's own answer, so
// ACLs, read-only mounts and the superuser are judged as they really are.
bool IsReadOnly(int dirFd, const char *name)
{
    if (faccessat(dirFd, name, W_OK, AT_EACCESS) == 0)
        return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

void Examine(int dirFd, const dirent &item, FolderEntry &entry, bool readOnly)
{
    entry.isLink = item.d_type == DT_LNK;
    struct stat status;
    if (item.d_type == DT_UNKNOWN) {
        // Some file systems give no type in the listing: ask for it.
        if (fstatat(dirFd, item.d_name, &status, AT_SYMLINK_NOFOLLOW) == 0)
            entry.isLink = S_ISLNK(status.st_mode);
    }
    // A link answers for its target; one whose target is missing stays a
    // file that cannot be read.
    if (fstatat(dirFd, item.d_name, &status, 0) != 0)
        return;
    entry.statusKnown = true;
    entry.isFolder = S_ISDIR(status.st_mode) ? 1 : 0;
    entry.isRegular = S_ISREG(status.st_mode);
    entry.modified = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    entry.size = static_cast<std::int64_t>(status.st_size);
    if (readOnly && IsReadOnly(dirFd, item.d_name))
        entry.attributes |= AttrReadOnly;
}

} // namespace

bool ScanFolder(const std::string &folder, EntryList &out, bool readOnly)
{
    // Through the folder's descriptor, so that neither the depth of the
    // tree nor the length of the path limits the scan.
    rare::DirStream dir = rare::DirStream::Open(rare::PathAt(folder));
    if (!dir.IsOpen())
        return false;
    const std::size_t first = out.size();
    while (const dirent *item = dir.Next()) {
        FolderEntry &entry = out.emplace_back();
        entry.name = rare::String(std::string_view(item->d_name));
        if (item->d_name[0] == '.')
            entry.attributes |= AttrHidden;
        Examine(dir.Fd(), *item, entry, readOnly);
    }
    if (dir.Failed()) {
        // The listing broke off (its medium failed): an incomplete level
        // would pass for the whole one.
        out.resize(first);
        return false;
    }
    return true;
}

void AddReadOnly(const std::string &folder, FolderEntry &entry)
{
    const std::string path = JoinPath(folder, entry.name.ToUtf8());
    const rare::PathAt at(path);
    if (entry.statusKnown && at && IsReadOnly(at.Folder(), at.Name()))
        entry.attributes |= AttrReadOnly;
}

std::string JoinPath(const std::string &folder, const std::string &name)
{
    if (folder.empty())
        return name;
    std::size_t end = folder.size();
    while (end > 1 && folder[end - 1] == '/')
        --end;
    std::string path(folder, 0, end);
    if (path.empty() || path.back() != '/')
        path += '/';
    path += name;
    return path;
}

} // namespace lmx
