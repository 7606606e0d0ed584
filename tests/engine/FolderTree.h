// A scratch folder for folder-comparison tests, filled by short calls.
#pragma once

#include "tests/engine/ScratchFolder.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace lmx::test {

class FolderTree
{
public:
    const std::string &Root() const { return scratch_.Path(); }
    std::string Path(const std::string &relative) const { return scratch_ / relative; }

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
    lmxtest::ScratchFolder scratch_;
};

using lmxtest::RunningAsRoot;

} // namespace lmx::test
