// Test helpers for code that touches the disk: a fresh folder per test,
// removed with everything in it afterwards, and scoped environment changes.
#pragma once

#include "rare/String.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace lmxtest {

// A new private folder under /tmp.  Removal first gives the owner every right
// on every folder, so that read-only trees made by a test go too; it never
// follows a symbolic link.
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
