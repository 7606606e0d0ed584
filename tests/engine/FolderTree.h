// A fresh temporary folder for file tests, filled by short calls and removed
// with everything inside when the fixture ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace lmx::test {

class FolderTree
{
public:
    FolderTree();
    ~FolderTree();
    FolderTree(const FolderTree &) = delete;
    FolderTree &operator=(const FolderTree &) = delete;

    const std::string &Root() const { return root_; }
    std::string Path(const std::string &relative) const { return root_ + "/" + relative; }

    // Writes a file (parents created) with the given modification time
    // (seconds since 1970) unless it is 0.
    void File(const std::string &relative, const std::string &content = {},
              std::int64_t modified = 0) const;
    void Folder(const std::string &relative, std::int64_t modified = 0) const;
    void Link(const std::string &relative, const std::string &target) const;
    void SetTime(const std::string &relative, std::int64_t modified) const;
    std::string Read(const std::string &relative) const;
    bool Exists(const std::string &relative) const;

private:
    std::string root_;
};

// Whether the tests run with the superuser's rights, which ignore modes.
bool RunningAsRoot();

} // namespace lmx::test
