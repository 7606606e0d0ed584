#include "tests/engine/FolderTree.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace lmx::test {

FolderTree::FolderTree()
{
    std::string pattern = (fs::temp_directory_path() / "lmx-test-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
}

FolderTree::~FolderTree()
{
    std::error_code error;
    // Modes set by a test must not keep the tree from going away.
    for (auto it = fs::recursive_directory_iterator(root_, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (!it->is_symlink())
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
    }
    fs::remove_all(root_, error);
}

void FolderTree::File(const std::string &relative, const std::string &content,
                      std::int64_t modified) const
{
    const fs::path path = Path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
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
    std::ifstream in(Path(relative), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool FolderTree::Exists(const std::string &relative) const
{
    struct stat status;
    return lstat(Path(relative).c_str(), &status) == 0;
}

bool RunningAsRoot()
{
    return geteuid() == 0;
}

} // namespace lmx::test
