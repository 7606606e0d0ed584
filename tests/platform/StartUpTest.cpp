/*
 * Runs the start-up steps in order against scratch config folders: load the bundle from the
 * installation folder named in the machine-wide file, install the user's profile, then read
 * settings and colours from it. The profile and the registry reader are process-wide while a
 * StartUp object lives, and its destruction takes both away. Blocks in the tests therefore end one
 * start before the next begins or before the after-state is checked.
 */
#include "src/platform/StartUp.h"

#include "rare/FileSystem.h"
#include "rare/Registry.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using lmx::AppSettings;
using lmx::Colours;
using lmx::StartUp;
using rare::String;

namespace {

// Scratch config folders (per user, machine-wide); the machine-wide product
// key names the installation folder.
class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Loaded strings outlast the StartUp object, so they are cleared here.
    void TearDown() override { rare::SetResourceStrings({}); }
    lmx::IniRegistry::Folders Folders() const
    {
        return {dir.filePath(QStringLiteral("user")), {dir.filePath(QStringLiteral("machine"))}};
    }
    void WriteFile(const QString &relative, const QByteArray &text) const
    {
        const QString path = dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Replaces the whole machine-wide file. It must run before LoadBundle, which finds its folder
    // through this entry.
    void SetInstallDir(const QByteArray &folder) const
    {
        WriteFile(QStringLiteral("machine/Brenholt/Lorrimax.conf"),
                  "[General]\nInstallDir=" + folder + "\n");
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(StartUpTest, StepsInstallTheBundleThenTheProfileThenReadTheSettings)
{
    SetInstallDir(LMX_BIN_DIR);
    // Neither value may be confused with a default or a fallback: TabStop is 4 by default, and the
    // reads outside the profile fall back to -1.
    WriteFile(QStringLiteral("user/Brenholt/Lorrimax.conf"),
              "[Settings]\nTabStop=2\nChangeBkColor=255\n");
    {
        StartUp startUp(Folders());
        EXPECT_EQ(startUp.Registry().ProfilePath(),
                  dir.filePath(QStringLiteral("user/Brenholt/Lorrimax.conf")));
        ASSERT_TRUE(startUp.LoadBundle());
        EXPECT_TRUE(rare::HasResString(lmx::StrComparingMessage));
        EXPECT_EQ(rare::InstallDirFromRegistry(lmx::ProductKeyPath()), String(LMX_BIN_DIR));
        // The file already holds TabStop=2, so -1 shows that the profile is not yet in use at this
        // step.
        EXPECT_EQ(rare::ReadProfileInt(lmx::SettingsSection, u"TabStop", -1), -1)
            << "the bundle's step leaves the profile alone";

        startUp.InstallProfile();
        AppSettings settings;
        Colours colours;
        startUp.LoadSettings(settings, colours);
        EXPECT_EQ(settings.TabStop(), 2);
        EXPECT_EQ(colours.ChangeBkColor(), 255u);
    }
    // The StartUp object is gone by now, and the same read falls back to -1 again.
    EXPECT_EQ(rare::ReadProfileInt(lmx::SettingsSection, u"TabStop", -1), -1)
        << "the profile is uninstalled with its start-up";
    EXPECT_EQ(rare::InstallDirFromRegistry(lmx::ProductKeyPath()), String())
        << "and the registry reader";
}

TEST_F(StartUpTest, MissingBundleIsTheCallersToReport)
{
    SetInstallDir(dir.filePath(QStringLiteral("empty")).toUtf8());
    // The folder exists but is empty, so it is the missing bundle that makes the load fail and not
    // a missing folder.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("empty"))));
    StartUp startUp(Folders());
    EXPECT_FALSE(startUp.LoadBundle());
    EXPECT_FALSE(rare::HasResString(lmx::StrComparingMessage));
}

TEST_F(StartUpTest, SavedSettingsAndColoursAreReadByTheNextStart)
{
    {
        StartUp startUp(Folders());
        startUp.InstallProfile();
        AppSettings settings;
        Colours colours;
        startUp.LoadSettings(settings, colours);
        settings.SetTabStop(7);
        colours.SetRightBkColor(0xF0CAA7);
        // The profile was installed and read first; saving then writes settings and colours
        // together and reports one result for both.
        ASSERT_TRUE(startUp.SaveSettings(settings, colours));
    }
    // A new object has to read 7 and the colour from disk, as the first one ended with its block.
    StartUp startUp(Folders());
    startUp.InstallProfile();
    AppSettings settings;
    Colours colours;
    startUp.LoadSettings(settings, colours);
    EXPECT_EQ(settings.TabStop(), 7);
    EXPECT_EQ(colours.RightBkColor(), 0xF0CAA7u);
}
