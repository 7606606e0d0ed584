#include "src/engine/folder/FileOperations.h"

#include "rare/DirStream.h"
#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "rare/UniqueFd.h"
#include "src/engine/folder/FolderEntry.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lmx {

namespace {

const char *Why()
{
    return std::strerror(errno);
}

std::string ParentOf(const std::string &path)
{
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The names of every entry of a folder except "." and "..".
bool ListNames(const std::string &folder, std::vector<std::string> &names)
{
    rare::DirStream dir = rare::DirStream::Open(rare::PathAt(folder), false);
    if (!dir.IsOpen())
        return false;
    while (const dirent *item = dir.Next())
        names.emplace_back(item->d_name);
    return !dir.Failed();
}

// lstat for a path of any length.
bool LinkStatus(const std::string &path, struct stat &status)
{
    return rare::PathAt(path).Stat(status, false);
}

// unlink for a path of any length.
void RemoveEntry(const std::string &path)
{
    const rare::PathAt at(path);
    if (at)
        unlinkat(at.Folder(), at.Name(), 0);
}

// Copies one entry, depth first.  Folders it creates are remembered so that
// a copy into a folder inside its own source never copies its own output.
class Copier
{
public:
    explicit Copier(OperationProgress *progress)
        : progress_(progress)
    {}

    bool Copy(const std::string &source, const std::string &target)
    {
        struct stat status;
        if (!LinkStatus(source, status)) {
            LMX_WARNING("cannot copy '%s': %s", source.c_str(), Why());
            return false;
        }
        if (!Advance(0))
            return false;
        if (S_ISDIR(status.st_mode))
            return CopyFolder(source, target, status);
        if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))
            return CopyNonFolder(source, target, status);
        LMX_WARNING("cannot copy '%s': neither a file, a link nor a folder", source.c_str());
        return false;
    }

private:
    bool Advance(std::int64_t bytes)
    {
        if (progress_ && !progress_->Advance(bytes))
            stopped_ = true;
        return !stopped_;
    }

    // A file or link goes to a fresh name beside the target, then replaces
    // the target (a file or a link) in one rename: the target is whole
    // before and after.  A folder is never replaced by a file.
    bool CopyNonFolder(const std::string &source, const std::string &target,
                       const struct stat &status)
    {
        struct stat existing;
        if (LinkStatus(target, existing) && S_ISDIR(existing.st_mode)) {
            LMX_WARNING("cannot copy '%s': a folder of that name is in the way", source.c_str());
            return false;
        }
        const std::string fresh =
            S_ISLNK(status.st_mode) ? MakeLink(source, target) : MakeFile(source, target, status);
        if (fresh.empty())
            return false;
        if (!RenameEntry(fresh, target)) {
            LMX_WARNING("cannot replace '%s': %s", target.c_str(), Why());
            RemoveEntry(fresh);
            return false;
        }
        return true;
    }

    // The file's bytes, mode and times under a fresh name beside target.
    std::string MakeFile(const std::string &source, const std::string &target,
                         const struct stat &status)
    {
        rare::UniqueFd in(
            rare::PathAt(source).Open(O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
        if (!in) {
            LMX_WARNING("cannot read '%s': %s", source.c_str(), Why());
            return {};
        }
        rare::UniqueFd out;
        const std::string fresh = CreateUniqueEntry(ParentOf(target), [&](const std::string &p) {
            out.Reset(
                rare::PathAt(p).Open(O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            return out.IsValid();
        });
        if (fresh.empty())
            return {};
        const bool copied = CopyBytes(in.Get(), out.Get(), source) &&
                            fchmod(out.Get(), status.st_mode & 07777) == 0 &&
                            futimens(out.Get(), Times(status).data()) == 0 &&
                            close(out.Release()) == 0;
        if (!copied) {
            if (!stopped_)
                LMX_WARNING("cannot write a copy of '%s' beside '%s': %s", source.c_str(),
                            target.c_str(), Why());
            out.Reset();
            RemoveEntry(fresh);
            return {};
        }
        return fresh;
    }

    bool CopyBytes(int in, int out, const std::string &source)
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(in, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                LMX_WARNING("cannot read '%s': %s", source.c_str(), Why());
                return false;
            }
            if (n == 0)
                return true;
            for (ssize_t done = 0; done < n;) {
                const ssize_t w = write(out, buffer + done, std::size_t(n - done));
                if (w < 0 && errno == EINTR)
                    continue;
                if (w < 0)
                    return false;
                done += w;
            }
            if (!Advance(n))
                return false;
        }
    }

    // The same link text under a fresh name beside target.
    std::string MakeLink(const std::string &source, const std::string &target)
    {
        std::string text(PATH_MAX, '\0');
        const rare::PathAt link(source);
        const ssize_t length =
            link ? readlinkat(link.Folder(), link.Name(), text.data(), text.size()) : -1;
        if (length < 0 || std::size_t(length) >= text.size()) {
            LMX_WARNING("cannot read the link '%s': %s", source.c_str(), Why());
            return {};
        }
        text.resize(std::size_t(length));
        const std::string fresh = CreateUniqueEntry(ParentOf(target), [&](const std::string &p) {
            const rare::PathAt at(p);
            return at && symlinkat(text.c_str(), at.Folder(), at.Name()) == 0;
        });
        if (fresh.empty())
            LMX_WARNING("cannot copy the link '%s': %s", source.c_str(), Why());
        return fresh;
    }

    // Merges the source folder into target (made when missing), then gives
    // it the source's mode (when made here) and times.
    bool CopyFolder(const std::string &source, const std::string &target, const struct stat &status)
    {
        if (made_.count({status.st_dev, status.st_ino}))
            return true; // our own output, inside the source
        bool created = false;
        struct stat existing;
        if (!LinkStatus(target, existing)) {
            const rare::PathAt at(target);
            if (!at || mkdirat(at.Folder(), at.Name(), 0700) != 0) {
                LMX_WARNING("cannot create '%s': %s", target.c_str(), Why());
                return false;
            }
            created = true;
            if (LinkStatus(target, existing))
                made_.insert({existing.st_dev, existing.st_ino});
        } else if (!S_ISDIR(existing.st_mode)) {
            LMX_WARNING("cannot copy '%s': '%s' is not a folder", source.c_str(), target.c_str());
            return false;
        }
        std::vector<std::string> names;
        if (!ListNames(source, names)) {
            LMX_WARNING("cannot list '%s': %s", source.c_str(), Why());
            return false;
        }
        for (const std::string &name : names) {
            if (!Copy(JoinPath(source, name), JoinPath(target, name)))
                return false;
        }
        // Opened again: a descriptor held across the copy of the contents
        // would cost one per level of a deep tree.
        const rare::PathAt at(target);
        if (created && (!at || fchmodat(at.Folder(), at.Name(), status.st_mode & 07777, 0) != 0))
            LMX_WARNING("cannot set the mode of '%s': %s", target.c_str(), Why());
        if (!at || utimensat(at.Folder(), at.Name(), Times(status).data(), 0) != 0)
            LMX_WARNING("cannot set the times of '%s': %s", target.c_str(), Why());
        return true;
    }

    static std::array<timespec, 2> Times(const struct stat &status)
    {
        return {status.st_atim, status.st_mtim};
    }

    OperationProgress *progress_;
    bool stopped_ = false; // the user asked to stop: no failure to report
    std::set<std::pair<dev_t, ino_t>> made_;
};

// Runs an operation between Begin and End of the progress, when there is
// one; the total is counted only then.
template<typename Total, typename Operation>
bool WithProgress(OperationProgress *progress, int titleId, Total total, Operation operation)
{
    if (progress)
        progress->Begin(titleId, total());
    const bool done = operation();
    if (progress)
        progress->End();
    return done;
}

// Adds up what is below path (depth first, never through a link): the
// bytes of its regular files and its entries.
void CountTree(const std::string &path, std::int64_t &bytes, std::int64_t &entries)
{
    struct stat status;
    if (!LinkStatus(path, status))
        return;
    ++entries;
    if (S_ISREG(status.st_mode))
        bytes += status.st_size;
    std::vector<std::string> names;
    if (S_ISDIR(status.st_mode) && ListNames(path, names)) {
        for (const std::string &name : names)
            CountTree(JoinPath(path, name), bytes, entries);
    }
}

} // namespace

bool CopyTree(const std::string &source, const std::string &target, OperationProgress *progress)
{
    return Copier(progress).Copy(source, target);
}

bool RemoveTree(const std::string &path, OperationProgress *progress)
{
    // The foundation's removal works on folder descriptors, so a folder
    // swapped for a link while the tree goes is never followed.  Nothing
    // there is no failure worth a report.
    rare::RemovalProgress removed;
    if (progress)
        removed = [progress] { return progress->Advance(1); };
    return EntryExists(path) && rare::RemovePath(rare::String(path), removed);
}

bool RenameEntry(const std::string &from, const std::string &to)
{
    const rare::PathAt source(from);
    if (!source)
        return false;
    const rare::PathAt target(to);
    return target && renameat(source.Folder(), source.Name(), target.Folder(), target.Name()) == 0;
}

bool EntryExists(const std::string &path)
{
    struct stat status;
    return LinkStatus(path, status);
}

ProgressTotal CopyTotal(const std::string &path)
{
    std::int64_t bytes = 0, entries = 0;
    CountTree(path, bytes, entries);
    return {ProgressTotal::Unit::Bytes, bytes};
}

ProgressTotal DeletionTotal(const std::string &path)
{
    std::int64_t bytes = 0, entries = 0;
    CountTree(path, bytes, entries);
    return {ProgressTotal::Unit::Entries, entries};
}

bool LocalFileOperations::CopyInto(const std::string &fromFolder, const std::string &toFolder,
                                   const std::string &name, int titleId)
{
    const std::string source = JoinPath(fromFolder, name);
    return WithProgress(
        progress_, titleId, [&] { return CopyTotal(source); },
        [&] { return CopyTree(source, JoinPath(toFolder, name), progress_); });
}

bool LocalFileOperations::Recycle(const std::string &path, int titleId)
{
    if (!EntryExists(path))
        return true;
    return Remove(path, titleId);
}

bool LocalFileOperations::Remove(const std::string &path, int titleId)
{
    return WithProgress(
        progress_, titleId, [&] { return DeletionTotal(path); },
        [&] { return RemoveTree(path, progress_); });
}

} // namespace lmx
