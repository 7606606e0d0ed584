/*
 * Puts an INI-file registry through its paces on real files. What one registry object writes must
 * come back through a second one built on the same folders, so the values have to pass through the
 * disk and not through memory. The fixture owns a temporary directory, and its raw-byte helpers
 * let a test plant a hand-made profile or look at the saved text. Settings and colours travel
 * through their own Save and Load on top of the registry. The failure tests compare the profile
 * from before and after a save that must not go through, and the last test reads through a
 * process-wide reader that must be reset before its registry dies.
 */
#include "src/platform/IniRegistry.h"

#include "rare/FileSystem.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using lmx::AppSettings;
using lmx::IniRegistry;
using rare::String;

namespace {

// As a key path this stands for the file Brenholt/Lorrimax.conf under a config folder. The key's
// own values are in the section [General], and a subkey such as ...\Sub is the section [Sub].
const String ProductKey = u"SOFTWARE\\Brenholt\\Lorrimax";

// A fresh pair of config folders (per user, machine-wide) for each test.
class IniRegistryTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Neither folder exists yet. A test starts without a profile unless it writes one.
    IniRegistry::Folders Folders() const
    {
        return {dir.filePath(QStringLiteral("user")), {dir.filePath(QStringLiteral("machine"))}};
    }
    // Spelled out by hand and not asked of the registry, so that the round-trip test can compare
    // the two.
    QString ProfilePath() const
    {
        return dir.filePath(QStringLiteral("user/Brenholt/Lorrimax.conf"));
    }
    // An ASSERT here returns from this helper only: the test is marked as failed but goes on. The
    // file is closed, and so written out, when the helper returns.
    void WriteFile(const QString &path, const QByteArray &text) const
    {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // Gives empty bytes for a missing or unreadable file as well as for an empty one, so a
    // comparison of two results means little unless one of them is known to hold text.
    QByteArray ReadFile(const QString &path) const
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QTemporaryDir dir;
};

// Gives every stored key of the settings a value other than its default.
void SetEveryKey(AppSettings &s)
{
// Two entries make both the count and the order matter: the later one must end up at index 0.
#define SET_HISTORY(name, maximum, caseSensitive)                                                  \
    s.name().Add(u"/old/" #name);                                                                  \
    s.name().Add(u"/new/" #name);
// Takes the highest value, or the lowest where the default is already the highest. TabStop has the
// default 4 and the highest value 16, so it is stored as 16.
#define SET_INT(name, def, lowest, highest) s.Set##name(def == highest ? lowest : highest);
#define SET_BOOL(name, def) s.Set##name(!(def));
// The comma and the letter outside ASCII are characters that an INI file may have to quote or
// encode.
#define SET_STRING(name, def) s.Set##name(u"text of " #name " \u00e4, with comma");
    LMX_APP_SETTINGS(SET_HISTORY, SET_INT, SET_BOOL, SET_STRING)
#undef SET_HISTORY
#undef SET_INT
#undef SET_BOOL
#undef SET_STRING
    // The cross rules at load allow only one filter and one content check.
    s.SetHaveExcludeFilter(false);
    // Both calls must follow the list above, which sets flags to the opposite of their defaults.
    // With a pair of rivals left on, the load would change a saved value and the comparison would
    // fail.
    s.SetCompareFull(false);
}

// Uses EXPECT and streams the key's name, so one run reports all the keys that differ and not just
// the first.
void ExpectSameKeys(const AppSettings &a, const AppSettings &b)
{
#define SAME_HISTORY(name, maximum, caseSensitive)                                                 \
    EXPECT_EQ(a.name().Entries(), b.name().Entries()) << #name;
// Takes any number of further arguments, because integers come with a default and two limits but
// booleans and texts with a default alone.
#define SAME_VALUE(name, ...) EXPECT_EQ(a.name(), b.name()) << #name;
    LMX_APP_SETTINGS(SAME_HISTORY, SAME_VALUE, SAME_VALUE, SAME_VALUE)
#undef SAME_HISTORY
#undef SAME_VALUE
}

} // namespace

TEST_F(IniRegistryTest, EveryKeyRoundTripsThroughTheFile)
{
    AppSettings saved;
    SetEveryKey(saved);
    lmx::Colours colours;
    colours.SetLeftBkColor(0x123456);
    std::array<lmx::Colour, lmx::CustomColourCount> custom{};
    // One slot far from the start is set and the others keep their initial value, so a shifted or
    // shortened array compares unequal.
    custom[15] = 0xABCDEF;
    colours.SetCustomColours(custom);
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        EXPECT_EQ(registry.ProfilePath(), ProfilePath());
        colours.Save(registry);
        // Ten numbers with commas between them must come back as one text and not be split into a
        // list.
        registry.WriteString(lmx::SettingsSection, u"MainFrame", u"0,1,-1,-1,-1,-1,10,20,800,600");
        registry.WriteString(lmx::SettingsSection, u"LeftFile.text", u"/tmp/a b.txt");
        // The settings go last because it is this save's result that is checked. The block then
        // ends, so the first registry is gone before the file is read.
        ASSERT_TRUE(saved.Save(registry));
    }
    // These checks fix the file format itself, which a round trip alone would not notice changing:
    // the section comes first, booleans are words, and a history is a count followed by entries
    // numbered from 0.
    const QByteArray text = ReadFile(ProfilePath());
    EXPECT_TRUE(text.startsWith("[Settings]")) << text.left(100).constData();
    EXPECT_TRUE(text.contains("\nIgnoreCase=true\n"));
    EXPECT_TRUE(text.contains("\nViewTabs=false\n"));
    EXPECT_TRUE(text.contains("\nLeftFileHistory.count=2\n"));
    EXPECT_TRUE(text.contains("\nLeftFileHistory.0=/new/LeftFileHistory\n"));
    EXPECT_TRUE(text.contains("\nTabStop=16\n"));

    IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
    AppSettings loaded;
    loaded.Load(registry);
    ExpectSameKeys(saved, loaded);
    lmx::Colours loadedColours;
    loadedColours.Load(registry);
    EXPECT_EQ(loadedColours.LeftBkColor(), 0x123456u);
    EXPECT_EQ(loadedColours.CustomColours(), custom);
    EXPECT_EQ(registry.ReadString(lmx::SettingsSection, u"MainFrame", u""),
              String(u"0,1,-1,-1,-1,-1,10,20,800,600"));
    EXPECT_EQ(registry.ReadString(lmx::SettingsSection, u"LeftFile.text", u""),
              String(u"/tmp/a b.txt"));
}

TEST_F(IniRegistryTest, AwkwardTextsRoundTrip)
{
    // Texts that could be taken for INI syntax or for encoded values. If values were
    // percent-decoded, for example, "%41%" would come back as "A%".
    const char16_t *const texts[] = {
        u"  leading and trailing  ",
        u"@Invalid()",
        u"@Variant(x)",
        u"a;b # not a comment",
        u"back\\slash \\n",
        u"line\nbreak\ttab",
        u"\"quoted\"",
        u"a,b,,c",
        u"[Section]",
        u"key=value",
        u"\u00e4\u4e2d\U0001F600",
        u"",
        u"%41%",
        u"true",
    };
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        int i = 0;
        // The names run from T0 to T13. The reading loop counts the same way, so the order of the
        // array is what ties a text to its name.
        for (const char16_t *text : texts)
            registry.WriteString(lmx::SettingsSection, String(u"T") + String(std::to_string(i++)),
                                 text);
        // A dot is an ordinary character in a value name; names such as LeftFile.text depend on
        // that.
        registry.WriteString(lmx::SettingsSection, u"Name.with.points", u"p");
        ASSERT_TRUE(registry.Flush());
    }
    IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
    int i = 0;
    for (const char16_t *text : texts) {
        const String name = String(u"T") + String(std::to_string(i++));
        // The fallback differs from all the texts, so the stored empty text must read as empty and
        // not as missing.
        EXPECT_EQ(registry.ReadString(lmx::SettingsSection, name, u"<missing>"), String(text))
            << name;
    }
    EXPECT_EQ(registry.ReadString(lmx::SettingsSection, u"Name.with.points", u""), String(u"p"));
}

TEST_F(IniRegistryTest, NameBytesThatAreNotUtf8AreStoredAsReplacementCharacters)
{
    // The file is UTF-8 text: a path whose name holds a byte that is not
    // UTF-8 is kept as it shows, and the save still succeeds.
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        registry.WriteString(lmx::SettingsSection, u"LeftFile.text", String("/tmp/caf\xE9.txt"));
        // The literal is split because "b" is a hexadecimal digit and would otherwise be read as
        // part of the escape.
        registry.WriteString(lmx::SettingsSection, u"Lone",
                             u"a\xD800"
                             u"b");
        ASSERT_TRUE(registry.Flush());
    }
    IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
    EXPECT_EQ(registry.ReadString(lmx::SettingsSection, u"LeftFile.text", u""),
              String(u"/tmp/caf\uFFFD.txt"));
    EXPECT_EQ(registry.ReadString(lmx::SettingsSection, u"Lone", u""), String(u"a\uFFFDb"));
}

TEST_F(IniRegistryTest, HandEditedGarbageLoadsAsDefaults)
{
    // Unusable values for known keys are mixed with lines that are not entries at all, so one bad
    // line must not stop the rest from loading.
    WriteFile(ProfilePath(), "[Settings]\n"
                             "TabStop=abc\n"
                             "FontSize=1e3\n"
                             "OptionsTab=99999999999999\n"
                             "ShowLineNumbers=\n"
                             "IgnoreBlanks=1, 2\n"
                             "IgnoreCase=yes\n"
                             "ViewTabs=\n"
                             "LeftFileHistory.count=-3\n"
                             "RightFileHistory.count=2\n"
                             "RightFileHistory.0=\"unterminated\n"
                             "MergeFileHistory.count=999999\n"
                             "no equals sign here\n"
                             "FontFace=Latin-1 \xE4\xFF\n"
                             "\xFF\xFE=\x01\n"
                             "[Settings\n"
                             "CompareDate=@Invalid()\n");
    IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
    AppSettings s;
    s.Load(registry);
    // A number counts only if the whole text is one that fits: "1e3" gives the default 9, neither
    // 1 nor 1000, and fourteen nines, too large for a 32-bit integer, give 0.
    EXPECT_EQ(s.TabStop(), 4);
    EXPECT_EQ(s.FontSize(), 9);
    EXPECT_EQ(s.OptionsTab(), 0);
    EXPECT_EQ(s.ShowLineNumbers(), 2);
    EXPECT_EQ(s.IgnoreBlanks(), 0);
    EXPECT_FALSE(s.IgnoreCase()) << "only \"true\" is true";
    EXPECT_TRUE(s.ViewTabs()) << "empty reads as the default";
    EXPECT_EQ(s.LeftFileHistory().Count(), 0);
    // Entry 1 is missing and entry 0 has an open quote. Whether that entry is kept or dropped is
    // left open, so at most one may load.
    EXPECT_LE(s.RightFileHistory().Count(), 1);
    EXPECT_EQ(s.MergeFileHistory().Count(), 0) << "a huge count of missing entries loads nothing";

    s.SetTabStop(8);
    EXPECT_TRUE(s.Save(registry)) << "a file with garbage in it can still be saved over";
    // A second registry reads the file afresh, which shows that 8 reached the disk.
    IniRegistry again(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
    AppSettings reloaded;
    reloaded.Load(again);
    EXPECT_EQ(reloaded.TabStop(), 8);
}

TEST_F(IniRegistryTest, FailedSaveKeepsThePreviousFile)
{
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        AppSettings s;
        s.SetFindText(u"first");
        ASSERT_TRUE(s.Save(registry));
    }
    const QByteArray before = ReadFile(ProfilePath());
    // Makes sure there is real content to keep; otherwise two empty reads would pass as equal
    // below.
    ASSERT_TRUE(before.contains("FindText=first"));

    // Writing more than the file-size limit allows fails part-way, as a full
    // disc would; this works for root too, who ignores file permissions.
    struct rlimit old
    {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, the write fails
    // with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Leaves room for 64 bytes more than the old file. Replacing the five letters of "first" by
    // 4000 adds 3995, so the write cannot fit. Only the soft limit is lowered, which lets it be
    // raised again without privileges.
    small.rlim_cur = static_cast<rlim_t>(before.size() + 64);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // Starts as true, so the check below passes only if Save really returned false.
    bool saved = true;
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        AppSettings s;
        s.Load(registry);
        s.SetFindText(String(std::u16string(4000, u'x')));
        saved = s.Save(registry);
    }
    // The limit and the signal handler belong to the whole process, so both are restored before
    // anything is checked. No ASSERT may stand between the lowering and this line, as its early
    // return would skip the restoring.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved) << "a failed write is reported";
    EXPECT_EQ(ReadFile(ProfilePath()), before) << "the previous file stays whole";
    // A part-written file left beside the profile under a visible name would make this list
    // longer.
    const QStringList leftovers = QDir(QFileInfo(ProfilePath()).path()).entryList(QDir::Files);
    EXPECT_EQ(leftovers, QStringList{QStringLiteral("Lorrimax.conf")});
}

// A profile that is a symbolic link (dot files kept elsewhere) stays a link:
// the save replaces the file it points to.
TEST_F(IniRegistryTest, SaveThroughALinkKeepsTheLink)
{
    // The target has a folder and a name of its own, so the link and the file behind it cannot be
    // mistaken for each other.
    const QString target = dir.filePath(QStringLiteral("dotfiles/lorrimax.conf"));
    WriteFile(target, "[Settings]\nFindText=before\n");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ProfilePath()).path()));
    ASSERT_TRUE(QFile::link(target, ProfilePath()));
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        AppSettings s;
        s.Load(registry);
        EXPECT_EQ(s.FindText(), String(u"before"));
        s.SetFindText(u"after");
        ASSERT_TRUE(s.Save(registry));
    }
    // Moving a new file onto the profile's path would have put a plain file in the link's place.
    EXPECT_TRUE(QFileInfo(ProfilePath()).isSymLink());
    EXPECT_TRUE(ReadFile(target).contains("FindText=after"));
    // A link to a file is listed as a file, so the link itself is the one entry expected.
    const QStringList leftovers = QDir(QFileInfo(ProfilePath()).path()).entryList(QDir::Files);
    EXPECT_EQ(leftovers, QStringList{QStringLiteral("Lorrimax.conf")});
}

TEST_F(IniRegistryTest, ReadOnlyFolderKeepsThePreviousFile)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        AppSettings s;
        ASSERT_TRUE(s.Save(registry));
    }
    const QByteArray before = ReadFile(ProfilePath());
    const QString folder = QFileInfo(ProfilePath()).path();
    // Without write permission no file can be created or renamed in the folder, though the profile
    // itself stays writable. The save is expected to fail all the same, not to fall back to
    // writing in place.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    bool saved = true;
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        AppSettings s;
        s.SetFindText(u"changed");
        saved = s.Save(registry);
    }
    // Restored before the fixture goes, since the temporary directory could not be emptied
    // otherwise.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(ProfilePath()), before);
}

// A profile that cannot be read loads as defaults, and the save does not
// put those defaults in place of the settings it could not read.
TEST_F(IniRegistryTest, UnreadableProfileIsNotSavedOver)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads files without read permission";
    WriteFile(ProfilePath(), "[Settings]\nFindText=kept\n");
    // The file can be written but not read, so a save that paid no heed to the failed read could
    // succeed.
    ASSERT_TRUE(QFile::setPermissions(ProfilePath(), QFile::WriteOwner));
    bool saved = true;
    {
        IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
        AppSettings s;
        s.Load(registry);
        EXPECT_EQ(s.FindText(), String());
        saved = s.Save(registry);
    }
    // ReadFile needs the read permission back; without it the last check would see empty bytes.
    QFile::setPermissions(ProfilePath(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_FALSE(saved) << "a save that would lose the unread settings is refused";
    EXPECT_TRUE(ReadFile(ProfilePath()).contains("FindText=kept"));
}

TEST_F(IniRegistryTest, KeysOfTheRootsAndTheInstallationFolder)
{
    // Both files hold an InstallDir with different values, so a result shows which file answered.
    WriteFile(dir.filePath(QStringLiteral("machine/Brenholt/Lorrimax.conf")),
              "[General]\nInstallDir=/opt/lorrimax\nExpand=%HOME%/x\nDefault=top\n"
              "[Sub]\nValue=below\n");
    WriteFile(ProfilePath(), "[General]\nInstallDir=/home/me/lmx\n");
    IniRegistry registry(QStringLiteral("Brenholt"), QStringLiteral("Lorrimax"), Folders());
    using rare::RegistryKey;
    using rare::RegistryRoot;
    const RegistryKey machine(RegistryRoot::LocalMachine, ProductKey);
    // The keys read through this process-wide pointer to a local object. It is looked up at the
    // time of reading: the key above was made before it was set and still answers.
    rare::SetRegistryReader(&registry);
    EXPECT_EQ(machine.ReadString(u"InstallDir", u"-"), String(u"/opt/lorrimax"));
    // The variable comes back as written and is not expanded.
    EXPECT_EQ(machine.ReadString(u"Expand", u"-"), String(u"%HOME%/x"));
    // The empty name stands for the key's default value, stored under the name Default.
    EXPECT_EQ(machine.ReadString(u"", u"-"), String(u"top"));
    EXPECT_EQ(machine.ValueType(u"InstallDir"), rare::RegString);
    EXPECT_EQ(machine.ReadString(u"Missing", u"-"), String(u"-"));
    EXPECT_EQ(RegistryKey(RegistryRoot::LocalMachine, u"SOFTWARE\\Brenholt\\Lorrimax\\Sub")
                  .ReadString(u"Value", u"-"),
              String(u"below"));
    // "Software" finds the same key as "SOFTWARE".
    EXPECT_EQ(RegistryKey(RegistryRoot::CurrentUser, u"Software\\Brenholt\\Lorrimax")
                  .ReadString(u"InstallDir", u"-"),
              String(u"/home/me/lmx"));
    // Neither file answers for this root, so the fallback comes back although both hold the name.
    EXPECT_EQ(RegistryKey(RegistryRoot::ClassesRoot, ProductKey).ReadString(u"InstallDir", u"-"),
              String(u"-"));
    EXPECT_EQ(
        RegistryKey(RegistryRoot::CurrentUser, u"SOFTWARE\\Nobody\\Nothing").ReadString(u"X", u"-"),
        String(u"-"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("user/Nobody"))))
        << "reading never creates a key";
    EXPECT_EQ(rare::InstallDirFromRegistry(ProductKey), String(u"/opt/lorrimax"))
        << "machine-wide first";
    // Must come before the registry goes out of scope, or the pointer would outlive it. The test
    // has no ASSERT of its own that could return early.
    rare::SetRegistryReader(nullptr);
}
