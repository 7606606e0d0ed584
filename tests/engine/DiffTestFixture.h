// A private setting for tests that run diff: a temporary folder of their own
// (TMPDIR), so a test can tell that no output file is left behind, and their
// own PATH and installation folder when they ask for them.
#pragma once

#include "rare/FileSystem.h"
#include "tests/engine/FolderTree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace lmx::test {

class DiffTestFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        Remember("TMPDIR");
        Remember("PATH");
        tree_.Folder("tmp");
        setenv("TMPDIR", tree_.Path("tmp").c_str(), 1);
    }

    void TearDown() override
    {
        rare::SetInstallDirProvider(nullptr);
        for (const auto &[name, value] : saved_) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
    }

    // Names of the entries left in the temporary folder.
    std::vector<std::string> LeftInTemp() const
    {
        std::vector<std::string> names;
        if (DIR *dir = opendir(tree_.Path("tmp").c_str())) {
            while (const dirent *entry = readdir(dir))
                if (entry->d_name[0] != '.')
                    names.push_back(entry->d_name);
            closedir(dir);
        }
        return names;
    }

    // A folder holding an executable "diff" script with `body`, made the
    // installation folder.
    void InstallFakeDiff(const std::string &body)
    {
        tree_.File("install/diff", "#!/bin/sh\n" + body + "\n");
        chmod(tree_.Path("install/diff").c_str(), 0700);
        rare::SetInstallDirProvider(
            [install = tree_.Path("install")] { return rare::String(install); });
    }

    FolderTree tree_;

private:
    void Remember(const char *name)
    {
        const char *value = getenv(name);
        saved_.emplace_back(name, value ? value : "");
    }

    std::vector<std::pair<std::string, std::string>> saved_;
};

} // namespace lmx::test
