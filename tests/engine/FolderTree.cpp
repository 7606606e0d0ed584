#include "tests/engine/FolderTree.h"

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lmx::test {

void FolderTree::File(const std::string &relative, const std::string &content,
                      std::int64_t modified) const
{
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    lmxtest::WriteText(path, content);
    if (modified)
        SetTime(relative, modified);
}

void FolderTree::Folder(const std::string &relative, std::int64_t modified) const
{
    fs::create_directories(Path(relative));
    if (modified)
        SetTime(relative, modified);
}

void FolderTree::Link(const std::string &relative, const std::string &target) const
{
    fs::create_symlink(target, Path(relative));
}

void FolderTree::SetTime(const std::string &relative, std::int64_t modified) const
{
    const timeval times[2] = {{time_t(modified), 0}, {time_t(modified), 0}};
    utimes(Path(relative).c_str(), times);
}

std::string FolderTree::Read(const std::string &relative) const
{
    return lmxtest::ReadText(Path(relative));
}

bool FolderTree::Exists(const std::string &relative) const
{
    struct stat status;
    return lstat(Path(relative).c_str(), &status) == 0;
}

} // namespace lmx::test
