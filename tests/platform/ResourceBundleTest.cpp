/*
 * Checks loading the string table from a compiled resource bundle, by path or through the
 * installation folder. A load returns 0 or the error code 7000, and the strings it installs are
 * shared by the whole process, so the fixture clears them after each test.
 */
#include "src/platform/ResourceBundle.h"

#include "rare/FileSystem.h"
#include "rare/Resources.h"
#include "src/engine/StringIds.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using rare::String;

namespace {

const QString BuiltBundle = QStringLiteral(LMX_BIN_DIR "/lorrimax-resources.rcc");

class ResourceBundleTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Without this, strings from an earlier test would still answer and hide a load that
        // failed.
        rare::SetResourceStrings({});
        rare::SetInstallDirProvider(nullptr);
    }
};

} // namespace

TEST_F(ResourceBundleTest, BuiltBundleAnswersEveryId)
{
    ASSERT_EQ(lmx::LoadResourcesFrom(BuiltBundle), 0);
    EXPECT_EQ(rare::LoadResString(lmx::StrFilesIdentical), String(u"The two files are identical."));
    for (const int id : lmx::AllStringIds)
        EXPECT_TRUE(rare::HasResString(id)) << id;
    EXPECT_EQ(rare::LoadResStringFormatted(lmx::StrDifferenceCount, u"3",
                                           rare::LoadResString(lmx::StrDifferencePlural)),
              String(u"3 differences"));
    // An id without a text gives a visible placeholder, not an empty string.
    EXPECT_EQ(rare::LoadResString(1), String(u"???"));
}

TEST_F(ResourceBundleTest, FoundInTheInstallationFolder)
{
    rare::SetInstallDirProvider([] { return String(LMX_BIN_DIR); });
    EXPECT_EQ(lmx::LoadResources(), 0);
    EXPECT_TRUE(rare::HasResString(lmx::StrComparingMessage));
}

TEST_F(ResourceBundleTest, MissingOrUnreadableBundleGives7000)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(lmx::LoadResourcesFrom(dir.filePath(QStringLiteral("none.rcc"))), 7000);
    EXPECT_EQ(lmx::LoadResourcesFrom(QString()), 7000);
    EXPECT_EQ(lmx::LoadResourcesFrom(dir.path()), 7000) << "a folder is no bundle";
    const QString garbage = dir.filePath(QStringLiteral("garbage.rcc"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, '\x5A'));
    // Closing writes out what is buffered, so that the loader meets all 4096 bytes.
    file.close();
    EXPECT_EQ(lmx::LoadResourcesFrom(garbage), 7000);

    const std::string folder = dir.path().toStdString();
    // The path is captured by value, so the provider does not depend on the local string.
    rare::SetInstallDirProvider([folder] { return String(folder); });
    EXPECT_EQ(lmx::LoadResources(), 7000) << "the installation folder holds no bundle";
    EXPECT_FALSE(rare::HasResString(lmx::StrComparingMessage));
}
