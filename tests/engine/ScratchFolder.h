// Test helpers for code that touches the disk: a fresh folder per test,
// removed with everything in it afterwards, and scoped environment changes.
#pragma once

#include "rare/String.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lmxtest {

// A new private folder under /tmp.  When a plain removal fails, the owner is
// given every right on every folder first, so that read-only trees made by a
// test go too; removal never follows a symbolic link.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::string pattern = "/tmp/lmx-test-XXXXXX";
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    ~ScratchFolder()
    {
        if (path_.empty())
            return;
        namespace fs = std::filesystem;
        std::error_code error;
        // Rights are given only when the plain removal fails: the pass costs
        // a path lookup per folder, which adds up in a deep tree.
        if (fs::remove_all(path_, error) != static_cast<std::uintmax_t>(-1) && !error)
            return;
        ::chmod(path_.c_str(), 0700);
        for (auto it = fs::recursive_directory_iterator(path_, error);
             !error && it != fs::recursive_directory_iterator(); it.increment(error))
            if (it->is_directory(error) && !it->is_symlink(error))
                ::chmod(it->path().c_str(), 0700);
        fs::remove_all(path_, error);
    }

    bool IsValid() const { return !path_.empty(); }
    const std::string &Path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A String from UTF-8 text (test paths are built as std::string).
inline rare::String S(const std::string &utf8)
{
    return rare::String(utf8, rare::CodePage::Utf8);
}

inline void WriteText(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline mode_t ModeOf(const std::string &path)
{
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A chain of `depth` folders called `name` below the folder `base`, made
// through descriptors (mkdirat, openat) so that its path may be longer than
// PATH_MAX, with the file `file` holding `text` at the bottom unless `file`
// is empty; folders and the file that exist already are reused (the file
// is rewritten).  Answers the path of the bottom folder.
inline std::string MakeDeepFolders(const std::string &base, const std::string &name, int depth,
                                   const std::string &file = {}, const std::string &text = {})
{
    std::string path = base;
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        ::mkdirat(fd, name.c_str(), 0755);
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += "/" + name;
    }
    if (fd >= 0 && !file.empty()) {
        const int out = ::openat(fd, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out >= 0) {
            [[maybe_unused]] const ssize_t written = ::write(out, text.data(), text.size());
            ::close(out);
        }
    }
    if (fd >= 0)
        ::close(fd);
    return path;
}

// The text of the file `file` at the bottom of such a chain, read through
// descriptors; nullopt when a folder or the file is missing.
inline std::optional<std::string> ReadDeepFile(const std::string &base, const std::string &name,
                                               int depth, const std::string &file)
{
    int fd = ::open(base.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int i = 0; i < depth && fd >= 0; ++i) {
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd < 0)
        return std::nullopt;
    const int in = ::openat(fd, file.c_str(), O_RDONLY | O_CLOEXEC);
    ::close(fd);
    if (in < 0)
        return std::nullopt;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(in, buffer, sizeof buffer)) > 0;)
        text.append(buffer, std::size_t(n));
    ::close(in);
    return text;
}

// Permission checks mean nothing to root, who may write anything.
inline bool RunningAsRoot()
{
    return ::geteuid() == 0;
}

// Sets (or, with nullopt, unsets) an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, std::optional<std::string> value)
        : name_(name)
    {
        if (const char *old = std::getenv(name))
            old_ = old;
        Apply(value);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;
    ~ScopedEnv() { Apply(old_); }

private:
    void Apply(const std::optional<std::string> &value)
    {
        if (value)
            ::setenv(name_.c_str(), value->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    std::string name_;
    std::optional<std::string> old_;
};

// Changes the current folder for one scope.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::string &folder)
        : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder &) = delete;
    ScopedCurrentFolder &operator=(const ScopedCurrentFolder &) = delete;
    ~ScopedCurrentFolder()
    {
        std::error_code error;
        std::filesystem::current_path(old_, error);
    }

private:
    std::filesystem::path old_;
};

} // namespace lmxtest
