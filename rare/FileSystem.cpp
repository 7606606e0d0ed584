/*
 * Carries out path, file and folder operations by turning String paths into UTF-8 for the system
 * calls. The existence and type tests share StatPath, which drops trailing separators and then
 * asks PathAt. Removal starts in RemovePath or DeleteTree and goes down through RemoveFolderAt and
 * RemoveEntriesOf, which call each other with folder descriptors and share one Removal. Failures
 * come back as results, and the operations that change the disk also report errno as a warning.
 * InstallFile depends on settings that other functions store under a mutex.
 */
#include "rare/FileSystem.h"

#include "rare/DirStream.h"
#include "rare/PathAt.h"
#include "rare/Report.h"
#include "rare/UniqueFd.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace rare {

namespace {

std::string Utf8(const String &s)
{
    return s.ToUtf8();
}

String FromUtf8(std::string_view s)
{
    return String(s, CodePage::Utf8);
}

// The path as the system calls take it.  Trailing separators are dropped
// first: "link/" would make lstat follow the link.
std::string SystemPath(const String &path)
{
    return Utf8(StripSeparators(path));
}

bool StatPath(const String &path, struct stat &st, bool followLinks)
{
    if (path.IsEmpty())
        return false;
    const std::string p = SystemPath(path);
    return PathAt(p).Stat(st, followLinks);
}

const char *ErrorString(int errorNumber, char *buffer, std::size_t size)
{
    // The GNU strerror_r: answers a pointer to the text, which may or may not
    // be the buffer.
    return ::strerror_r(errorNumber, buffer, size);
}

void WarnErrno(const char *file, int line, const char *what, const std::string &path)
{
    // Reporting may itself change errno, so it is saved here and put back at the end; callers can
    // still read the cause after the warning.
    const int error = errno;
    char buffer[256];
    ReportWarning(file, line, "%s '%s': %s", what, path.c_str(),
                  ErrorString(error, buffer, sizeof buffer));
    errno = error;
}

#define LMX_WARN_ERRNO(what, path) WarnErrno(__FILE__, __LINE__, (what), (path))

// Reads a symbolic link of any length; empty on failure.
std::string ReadLink(const char *path)
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t n = ::readlink(path, buffer.data(), buffer.size());
        if (n < 0)
            return {};
        // readlink cuts a long target without saying so and adds no terminating null. A result
        // that fills the buffer may therefore be cut: a target of 256 bytes is read again with
        // 512.
        if (static_cast<std::size_t>(n) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

// The variable's value when it is an absolute path, else empty.
String AbsoluteFromEnvironment(const char *name)
{
    const char *value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return FromUtf8(value);
}

String ExistingFolderOrEmpty(const String &folder)
{
    return !folder.IsEmpty() && FolderExists(folder) ? folder : String();
}

String HomeFolder()
{
    // HOME counts only when it names an existing folder; otherwise the password entry of the
    // effective user is asked, under the same condition.
    const String home = ExistingFolderOrEmpty(AbsoluteFromEnvironment("HOME"));
    if (!home.IsEmpty())
        return home;
    struct passwd entry;
    struct passwd *found = nullptr;
    // Holds the strings that the found entry points into, so it must live until pw_dir has been
    // converted.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return ExistingFolderOrEmpty(FromUtf8(found->pw_dir));
    return {};
}

// A folder named in the user's user-dirs.dirs ("XDG_DESKTOP_DIR="$HOME/Desktop"").
String UserDirectory(const char *key, const char16_t *defaultName)
{
    const String home = HomeFolder();
    String config = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (config.IsEmpty() && !home.IsEmpty())
        config = JoinPath(home, u".config");
    if (!config.IsEmpty()) {
        std::ifstream file(Utf8(JoinPath(config, u"user-dirs.dirs")));
        // For the key XDG_DESKTOP_DIR the prefix is XDG_DESKTOP_DIR=" with the opening quote, so a
        // line with spaces around the equals sign or without quotes is passed over.
        const std::string prefix = std::string(key) + "=\"";
        std::string line;
        while (std::getline(file, line)) {
            // The length test rejects a line that is the prefix alone: its last character is the
            // opening quote, and the subtraction below would go under zero.
            if (line.rfind(prefix, 0) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
                continue;
            const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
            // The five characters of "$HOME" are cut off and the rest is appended as it stands:
            // "$HOME/Desktop" with the home folder /home/u gives /home/u/Desktop. JoinPath would
            // double the separator here.
            if (value.rfind("$HOME", 0) == 0 && !home.IsEmpty())
                return String(home).Append(FromUtf8(value.substr(5)).View());
            if (!value.empty() && value[0] == '/')
                return FromUtf8(value);
        }
    }
    // Reached when there is no config file or no usable line for the key. The result is not tested
    // for existence; SpecialFolder does that.
    return home.IsEmpty() ? String() : JoinPath(home, defaultName);
}

String FirstDataDir()
{
    const char *dirs = std::getenv("XDG_DATA_DIRS");
    // The order of the list decides: the first folder that exists wins. An empty variable counts
    // as unset.
    for (const String &folder : SearchPathFolders(
             dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share:/usr/share"))
        if (FolderExists(folder))
            return folder;
    return {};
}

String SpecialFolderPath(SpecialFolderKind kind)
{
    switch (kind) {
    case SpecialFolderKind::UserAppData: {
        const String data = AbsoluteFromEnvironment("XDG_DATA_HOME");
        // Returned even when the folder does not exist, since SpecialFolder tests what comes from
        // here.
        if (!data.IsEmpty())
            return data;
        const String home = HomeFolder();
        return home.IsEmpty() ? String() : JoinPath(home, u".local/share");
    }
    case SpecialFolderKind::UserDesktop:
        return UserDirectory("XDG_DESKTOP_DIR", u"Desktop");
    case SpecialFolderKind::UserDocuments:
        return UserDirectory("XDG_DOCUMENTS_DIR", u"Documents");
    case SpecialFolderKind::CommonAppData:
        return FirstDataDir();
    case SpecialFolderKind::Temp: {
        const String temp = ExistingFolderOrEmpty(AbsoluteFromEnvironment("TMPDIR"));
        return temp.IsEmpty() ? String(u"/tmp") : temp;
    }
    // These kinds have no folder here, so the answer is empty and SpecialFolder applies its
    // fallback if asked to.
    case SpecialFolderKind::CommonDesktop:
    case SpecialFolderKind::CommonDocuments:
    case SpecialFolderKind::SystemRoot:
    case SpecialFolderKind::SystemFolder:
        break;
    }
    return {};
}

// ---- DeleteTree: works on descriptors so that no symbolic link is ever
// followed, even when the tree changes while it is being removed.

struct DirEntry
{
    std::string name;
    bool isFolder;
};

// One removal's progress: whom to tell of each entry gone, and whether
// that one asked to stop.
struct Removal
{
    // A reference, so the caller's callback must outlive the removal.
    const RemovalProgress &removed;
    bool stopped = false;

    // One entry is gone; false once the removal is to stop.
    bool Step()
    {
        // An empty callback never stops the removal. Once set, stopped stays set, and the folder
        // functions look at it on their way back up.
        if (removed && !removed())
            stopped = true;
        return !stopped;
    }
};

bool RemoveFolderAt(int parentFd, const std::string &name, const std::string &shownPath,
                    Removal &removal);

// A folder that its owner cannot read, write or search cannot be emptied:
// give the owner those rights first (the folder is about to go anyway).  The
// change never follows a link.
void MakeOwnerAccessible(int parentFd, const std::string &name)
{
    struct stat st;
    if (::fstatat(parentFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode))
        return;
    // Only the owner's bits are added: 0555 becomes 0755. The result is not examined, because a
    // folder that stays closed fails and is reported when it is opened or emptied.
    if ((st.st_mode & S_IRWXU) != S_IRWXU)
        ::fchmodat(parentFd, name.c_str(), (st.st_mode & 07777) | S_IRWXU, AT_SYMLINK_NOFOLLOW);
}

bool ListFolder(int folderFd, std::vector<DirEntry> &entries)
{
    // The stream works on its own copy of the descriptor, so folderFd stays open for the deletions
    // after the listing.
    DirStream dir = DirStream::OfFolder(folderFd);
    if (!dir.IsOpen())
        return false;
    while (const dirent *entry = dir.Next()) {
        const std::string name = entry->d_name;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems do not give the type in the listing, so it is asked for. A link to a
        // folder is not followed and counts as no folder, so it is unlinked instead of entered.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat st;
            isFolder = ::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                       S_ISDIR(st.st_mode);
        }
        entries.push_back({name, isFolder});
    }
    return !dir.Failed();
}

bool RemoveEntriesOf(int folderFd, const std::string &shownPath, Removal &removal)
{
    // The whole listing is read before the first deletion, since a folder that changes while it is
    // read may skip entries. It also closes the listing's descriptor before going deeper, so each
    // level of the tree keeps just one open.
    std::vector<DirEntry> entries;
    if (!ListFolder(folderFd, entries)) {
        LMX_WARN_ERRNO("cannot list", shownPath);
        return false;
    }
    bool ok = true;
    for (const DirEntry &entry : entries) {
        const std::string entryPath = shownPath + "/" + entry.name;
        if (entry.isFolder) {
            // The call stands before "&& ok" so that it runs even after an earlier failure; the
            // other way round, one failure would leave the remaining subfolders untouched.
            ok = RemoveFolderAt(folderFd, entry.name, entryPath, removal) && ok;
        } else if (::unlinkat(folderFd, entry.name.c_str(), 0) != 0) {
            LMX_WARN_ERRNO("cannot delete", entryPath);
            ok = false;
        } else {
            removal.Step();
        }
        // Tested after each entry, so a stop asked for deep in the tree ends the loop at every
        // level above it.
        if (removal.stopped)
            return false;
    }
    return ok;
}

bool RemoveFolderAt(int parentFd, const std::string &name, const std::string &shownPath,
                    Removal &removal)
{
    MakeOwnerAccessible(parentFd, name);
    UniqueFd folder(
        ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!folder) {
        // ELOOP / ENOTDIR: the entry was replaced by a link or a file since it
        // was listed; remove it as what it is now.
        if ((errno == ELOOP || errno == ENOTDIR) && ::unlinkat(parentFd, name.c_str(), 0) == 0)
            return removal.Step();
        LMX_WARN_ERRNO("cannot open folder", shownPath);
        return false;
    }
    bool ok = RemoveEntriesOf(folder.Get(), shownPath, removal);
    folder.Reset();
    if (removal.stopped)
        return false; // what is left stays, with this folder
    // Comes after the contents, as only an empty folder can be removed. If something inside could
    // not be deleted, this normally fails too, and the folder gets a warning of its own.
    if (::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) != 0) {
        LMX_WARN_ERRNO("cannot remove folder", shownPath);
        ok = false;
    }
    return ok && removal.Step();
}

// MakeFolders without the report: answers success, errno set on failure.
bool MakeFolderChain(const String &folder)
{
    const std::string p = Utf8(folder);
    // The deepest folder is tried first and parents only on failure. With just /a present, /a/b/c
    // fails, then /a/b is made by the recursive call, and the second attempt below makes /a/b/c.
    if (::mkdir(p.c_str(), 0777) == 0)
        return true;
    if (errno == EEXIST) {
        if (FolderExists(folder))
            return true;
        // Something other than a folder has the name; "file exists" would mislead in the warning,
        // so the error is changed.
        errno = ENOTDIR;
        return false;
    }
    const String parent = ParentFolder(folder);
    // An empty parent ends the recursion: at "/" and at a relative name of one component.
    if (parent.IsEmpty() || parent == folder || !MakeFolderChain(parent))
        return false;
    // Another process may have made the folder since the first attempt; that is a success too.
    if (::mkdir(p.c_str(), 0777) == 0 || (errno == EEXIST && FolderExists(folder)))
        return true;
    return false;
}

// Guards the three variables below, which may be read and set from different threads.
std::mutex installDirMutex;
InstallDirProvider installDirProvider;
String installedLayout;   // SetInstalledLayout's folder, relative to the executable's
String ignoredInstallDir; // the relative InstallDir warned about last

// The provider's folder when it is absolute.  A relative one would name a
// folder of the current one, where whoever chooses the folder a run starts
// in could plant a "diff"; it is ignored, with one warning per text.
String AbsoluteInstallDir(const String &folder)
{
    if (folder.IsEmpty() || folder.CharAt(0) == PathSeparator)
        return folder;
    // This mutex cannot be locked twice by one thread, so callers must not hold it; InstallFile
    // releases it before calling.
    const std::lock_guard<std::mutex> lock(installDirMutex);
    if (folder != ignoredInstallDir) {
        ignoredInstallDir = folder;
        LMX_WARNING("InstallDir '%s' is not an absolute folder; ignored", folder.ToUtf8().c_str());
    }
    return String();
}

} // namespace

// ---- Path text

String StripSeparators(const String &path)
{
    int n = path.Length();
    while (n > 0 && path.CharAt(n - 1) == PathSeparator)
        --n;
    // A path of separators alone keeps one, so the root does not turn into the empty path: "///"
    // gives "/", while "a//" gives "a".
    if (n == 0)
        return path.IsEmpty() ? String() : String(PathSeparator);
    return path.Left(n);
}

String JoinPath(const String &folder, const String &name)
{
    if (folder.IsEmpty())
        return name;
    String joined = StripSeparators(folder);
    // Only the root still ends with a separator after stripping; the test makes "/" and "a" into
    // "/a" and not "//a". A separator at the start of name is kept, so "a" and "/b" give "a//b".
    if (!joined.EndsWithChar(PathSeparator))
        joined.Append(PathSeparator);
    return joined.Append(name);
}

String ParentFolder(const String &path)
{
    const String stripped = StripSeparators(path);
    const int last = stripped.ReverseFind(PathSeparator);
    // Neither the root nor a single relative name has a parent in its text. "/usr/lib/" gives
    // "/usr", and "/usr" gives "/".
    if (last < 0 || stripped.Length() == 1)
        return {};
    return last == 0 ? String(PathSeparator) : stripped.Left(last);
}

String LastComponent(const String &path)
{
    // Trailing separators are not dropped: "a/b/" gives an empty name, so callers that may have
    // them use StripSeparators first.
    const int last = path.ReverseFind(PathSeparator);
    return last < 0 ? path : path.Mid(last + 1);
}

String FullPath(const String &path)
{
    if (path.IsEmpty())
        return {};
    String whole = path;
    if (path.CharAt(0) != PathSeparator) {
        const String current = CurrentFolder();
        // Without a current folder the path cannot be made absolute and comes back relative, as it
        // was given.
        if (current.IsEmpty())
            return path;
        whole = JoinPath(current, path);
    }
    // Fold the components lexically, as the text says them.
    std::vector<std::u16string_view> parts;
    // The parts are views into whole, which must not change until the result is built.
    // "/usr/../lib/./x" gives "/lib/x", and a ".." at the root is dropped. Links are not looked
    // up, so "/link/.." gives "/" wherever the link leads.
    const std::u16string_view text = whole.View();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(PathSeparator, start);
        if (end == std::u16string_view::npos)
            end = text.size();
        const std::u16string_view part = text.substr(start, end - start);
        if (part == u"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    String result;
    for (const std::u16string_view part : parts)
        result.Append(PathSeparator).Append(part);
    return result.IsEmpty() ? String(PathSeparator) : result;
}

String CurrentFolder()
{
    std::vector<char> buffer(512);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr)
            return FromUtf8(buffer.data());
        // ERANGE means only that the buffer is too small, so it is doubled; any other error, such
        // as a current folder that was deleted, gives an empty path.
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

String StartFolder()
{
    // Captured once, by the first caller (thread-safe initialisation).
    static const String startFolder = CurrentFolder();
    return startFolder;
}

void CaptureStartFolder()
{
    // Called for its effect: it fixes the start folder, so it must run before anything changes the
    // current one.
    StartFolder();
}

String FileUrl(const String &path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const char c : Utf8(path)) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || std::strchr("-._~/", byte) != nullptr) {
            url += c;
        } else {
            url += '%';
            url += hex[byte >> 4];
            url += hex[byte & 15];
        }
    }
    return FromUtf8(url);
}

std::vector<String> SearchPathFolders(std::string_view list)
{
    std::vector<String> folders;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string_view::npos)
            end = list.size();
        // Empty and relative entries are left out, so the current folder is never searched through
        // them: "/bin::tools:/usr/bin" gives /bin and /usr/bin.
        if (end > start && list[start] == '/')
            folders.push_back(FromUtf8(list.substr(start, end - start)));
        start = end + 1;
    }
    return folders;
}

// ---- Tests and attributes

bool PathExists(const String &path)
{
    struct stat st;
    // Links are not followed, so a link whose target is gone still exists here, while FileExists
    // and FolderExists answer false for it.
    return StatPath(path, st, false);
}

bool FileExists(const String &path)
{
    struct stat st;
    return StatPath(path, st, true) && S_ISREG(st.st_mode);
}

bool FolderExists(const String &path)
{
    struct stat st;
    return StatPath(path, st, true) && S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(const String &path)
{
    struct stat st;
    return StatPath(path, st, false) && S_ISLNK(st.st_mode);
}

bool IsReadOnly(const String &path)
{
    if (path.IsEmpty())
        return true;
    // Asks the system with the effective user's rights instead of reading the mode bits, so a
    // read-only file system counts as well. A missing file also answers true, because the call
    // fails.
    return ::faccessat(AT_FDCWD, SystemPath(path).c_str(), W_OK, AT_EACCESS) != 0;
}

bool SetReadOnly(const String &path, bool on)
{
    struct stat st;
    const std::string p = SystemPath(path);
    if (path.IsEmpty() || ::stat(p.c_str(), &st) != 0) {
        LMX_WARN_ERRNO("cannot change the write permission of", p);
        return false;
    }
    const mode_t mode = st.st_mode & 07777;
    // The two directions are not mirror images: setting takes the write bit from everyone,
    // clearing gives it back to the owner alone. 0664 becomes 0444 and then 0644.
    const mode_t wanted = on ? mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH) : mode | S_IWUSR;
    // With nothing to change chmod is not called, so a file of another user that already has the
    // wanted mode is a success.
    if (wanted != mode && ::chmod(p.c_str(), wanted) != 0) {
        LMX_WARN_ERRNO("cannot change the write permission of", p);
        return false;
    }
    return true;
}

bool IsHiddenName(const String &name)
{
    // Stripped first, so that "/home/u/.cache/" is judged by ".cache" and not by an empty name.
    const String last = LastComponent(StripSeparators(name));
    return last.Length() > 0 && last.CharAt(0) == u'.' && !last.Equals(u".") && !last.Equals(u"..");
}

std::int64_t FileSize(const String &path)
{
    if (path.IsEmpty())
        return -1;
    // Non-blocking, so that a FIFO does not wait for a writer.
    UniqueFd fd(::open(SystemPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st;
    // The type and size come from the opened descriptor, so both describe the same file. Since the
    // file must be opened, one that this user may not read answers -1.
    if (!fd || ::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return static_cast<std::int64_t>(st.st_size);
}

String DescriptorPath(int fd)
{
    // Names this process by number and not as "self", so that a child process can open the path
    // too. It works only while this process keeps fd open.
    const std::string path = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    return String(path, CodePage::Utf8);
}

bool GetFileInfo(const String &path, FileInfo &info, bool followLinks)
{
    struct stat st;
    if (!StatPath(path, st, followLinks))
        return false;
    FileInfo result;
    result.isFolder = S_ISDIR(st.st_mode);
    result.isFile = S_ISREG(st.st_mode);
    result.isSymbolicLink = S_ISLNK(st.st_mode);
    // IsReadOnly follows links and would answer for the target, so a link examined as itself is
    // never marked read-only.
    result.isReadOnly = !result.isSymbolicLink && IsReadOnly(path);
    result.isHidden = IsHiddenName(path);
    // What stat gives as the size of a folder or device is not a content length, so these get 0.
    result.size = result.isFile ? static_cast<std::int64_t>(st.st_size) : 0;
    result.modifiedSeconds = static_cast<std::int64_t>(st.st_mtim.tv_sec);
    result.modifiedNanoseconds = st.st_mtim.tv_nsec;
    info = result;
    return true;
}

std::int64_t ModificationTime(const String &path)
{
    struct stat st;
    return StatPath(path, st, true) ? static_cast<std::int64_t>(st.st_mtim.tv_sec) : -1;
}

bool SetModificationTime(const String &path, std::int64_t seconds, long nanoseconds)
{
    const std::string p = SystemPath(path);
    struct timespec times[2];
    times[0].tv_sec = 0;
    // Leaves the access time as it is; the seconds beside it are then ignored.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = nanoseconds;
    if (path.IsEmpty() || ::utimensat(AT_FDCWD, p.c_str(), times, 0) != 0) {
        LMX_WARN_ERRNO("cannot set the modification time of", p);
        return false;
    }
    return true;
}

// ---- Creating and deleting

bool MakeFolders(const String &path)
{
    const String folder = StripSeparators(path);
    if (folder.IsEmpty())
        return false;
    if (MakeFolderChain(folder))
        return true;
    LMX_WARN_ERRNO("cannot create folder", Utf8(folder));
    return false;
}

bool DeleteFile(const String &path)
{
    const std::string p = SystemPath(path);
    const PathAt at(p);
    struct stat st;
    // The link itself is examined and not its target, so a link to a folder passes the folder test
    // below and can be deleted.
    if (path.IsEmpty() || !at.Stat(st, false)) {
        LMX_WARN_ERRNO("cannot delete", p);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        // No call has failed at this point; errno is set so that the warning gives the reason.
        errno = EISDIR;
        LMX_WARN_ERRNO("cannot delete", p);
        return false;
    }
    // Uses PathAt's folder and name, so a path too long for a single system call can be deleted
    // too.
    if (::unlinkat(at.Folder(), at.Name(), 0) != 0) {
        LMX_WARN_ERRNO("cannot delete", p);
        return false;
    }
    return true;
}

namespace {

// DeleteFile, then the news of it to `removed`.
bool DeleteEntry(const String &path, const RemovalProgress &removed)
{
    // False also when the file is gone but the callback asks to stop.
    return DeleteFile(path) && (!removed || removed());
}

} // namespace

bool DeleteTree(const String &path, const RemovalProgress &removed)
{
    const String folder = StripSeparators(path);
    const std::string p = Utf8(folder);
    // Reached piecewise when the path is longer than the kernel takes.
    const PathAt at(p);
    struct stat st;
    if (folder.IsEmpty() || !at.Stat(st, false)) {
        LMX_WARN_ERRNO("cannot list", p);
        return false;
    }
    // Only the link goes; the folder it points to keeps its contents.
    if (S_ISLNK(st.st_mode))
        return DeleteEntry(folder, removed);
    const String name = LastComponent(folder);
    // The root has an empty last component and is refused, as are "a/." and "a/..". The system
    // would not remove such a folder by that name, but its contents would already be gone by then.
    if (!S_ISDIR(st.st_mode) || name.IsEmpty() || name.Equals(u".") || name.Equals(u"..")) {
        errno = S_ISDIR(st.st_mode) ? EINVAL : ENOTDIR;
        LMX_WARN_ERRNO("cannot delete the tree", p);
        return false;
    }
    Removal removal{removed};
    return RemoveFolderAt(at.Folder(), at.Name(), p, removal);
}

bool RemovePath(const String &path, const RemovalProgress &removed)
{
    struct stat st;
    if (!StatPath(path, st, false)) {
        LMX_WARN_ERRNO("cannot remove", SystemPath(path));
        return false;
    }
    // Links are not followed, so a link to a folder takes the second road and is deleted as a
    // single entry.
    return S_ISDIR(st.st_mode) ? DeleteTree(path, removed) : DeleteEntry(path, removed);
}

// ---- Well-known places

String SpecialFolder(SpecialFolderKind kind, bool fallback)
{
    // The one place where each kind is tested for existence, whatever the environment or
    // user-dirs.dirs named.
    const String folder = ExistingFolderOrEmpty(SpecialFolderPath(kind));
    if (!folder.IsEmpty() || !fallback)
        return folder;
    const String home = HomeFolder();
    // With fallback the answer is never empty: the home folder, or the root when there is none.
    return home.IsEmpty() ? String(PathSeparator) : home;
}

String TempFolder()
{
    // Tried in order: TMPDIR, /tmp, the home folder, the root.
    return SpecialFolder(SpecialFolderKind::Temp, true);
}

void SetInstallDirProvider(InstallDirProvider provider)
{
    const std::lock_guard<std::mutex> lock(installDirMutex);
    installDirProvider = std::move(provider);
}

void SetInstalledLayout(const String &folderFromExecutable)
{
    const std::lock_guard<std::mutex> lock(installDirMutex);
    installedLayout = folderFromExecutable;
}

String InstallFile(const String &name)
{
    InstallDirProvider provider;
    String layout;
    {
        // Only copies are taken under the lock. The provider is called after its release, because
        // it may take time or call back into these functions, and AbsoluteInstallDir locks the
        // same mutex.
        const std::lock_guard<std::mutex> lock(installDirMutex);
        provider = installDirProvider;
        layout = installedLayout;
    }
    // The first existing folder wins: the provider's, the installed layout's, the executable's
    // own, the start folder. With the executable in /opt/x/bin, the layout "../share" gives
    // /opt/x/share. Whether name exists there is not tested; OpenHelpPage does that itself.
    String folder = provider ? ExistingFolderOrEmpty(AbsoluteInstallDir(provider())) : String();
    const String executableFolder = ExistingFolderOrEmpty(ExecutableFolder());
    // The executable's path has its links resolved, so ".." folds lexically
    // to its real parent.
    if (folder.IsEmpty() && !executableFolder.IsEmpty() && !layout.IsEmpty())
        folder = ExistingFolderOrEmpty(FullPath(JoinPath(executableFolder, layout)));
    if (folder.IsEmpty())
        folder = executableFolder;
    if (folder.IsEmpty())
        folder = ExistingFolderOrEmpty(StartFolder());
    return folder.IsEmpty() ? String() : JoinPath(folder, name);
}

String ExecutableFolder()
{
    const std::string self = ReadLink("/proc/self/exe");
    // Empty when /proc cannot be read. For a deleted executable the kernel adds " (deleted)" to
    // the file name, which does not disturb the folder taken here.
    return self.empty() || self[0] != '/' ? String() : ParentFolder(FromUtf8(self));
}

String ResolveShortcut(const String &path)
{
    // Only a link in the last component counts; a path that merely passes through a linked folder
    // comes back unchanged.
    if (!IsSymbolicLink(path))
        return path;
    char *resolved = ::realpath(SystemPath(path).c_str(), nullptr);
    // A link whose target is missing, or links that form a loop, cannot be resolved, so the link's
    // own path is the answer.
    if (resolved == nullptr)
        return path;
    String target = FromUtf8(resolved);
    // realpath allocated this text, so it is freed once the String has been made from it.
    std::free(resolved);
    return target;
}

// ---- Errors

String ErrorText(int errorNumber)
{
    char buffer[256];
    // The text may lie in the local buffer, so it is converted before the function returns.
    return FromUtf8(ErrorString(errorNumber, buffer, sizeof buffer));
}

String ErrorReport()
{
    const int error = errno;
    char buffer[256];
    char line[400];
    // For errno 2 the line reads "errno     : 2 - No such file or directory". A text too long for
    // the line would be cut, not written past its end.
    std::snprintf(line, sizeof line, "errno     : %d - %s", error,
                  ErrorString(error, buffer, sizeof buffer));
    return FromUtf8(line);
}

} // namespace rare
