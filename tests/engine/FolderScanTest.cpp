#include "src/engine/folder/FolderPairing.h"
#include "src/engine/folder/NameFilter.h"
#include "src/engine/job/RowKind.h"
#include "tests/engine/FolderTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sys/stat.h>

namespace lmx {
namespace {

using rare::String;
using test::FolderTree;

const FolderEntry *Find(const EntryList &entries, const char *name)
{
    for (const FolderEntry &entry : entries) {
        if (entry.name.ToUtf8() == name)
            return &entry;
    }
    return nullptr;
}

TEST(ScanFolder, ReadsKindsAttributesTimesAndLinks)
{
    FolderTree tree;
    tree.File("a.txt", "12345", 1000000000);
    tree.File(".hidden");
    tree.Folder("sub", 2000000000);
    tree.Link("toFile", "a.txt");
    tree.Link("toFolder", "sub");
    tree.Link("dangling", "nowhere");
    EntryList entries;
    ASSERT_TRUE(ScanFolder(tree.Root(), entries));
    ASSERT_EQ(entries.size(), 6u);

    struct Expected
    {
        const char *name;
        int isFolder;
        bool isLink, statusKnown;
        std::uint8_t attributes;
        std::int64_t modified, size;
    };
    const Expected table[] = {
        {"a.txt", 0, false, true, 0, 1000000000, 5},
        {".hidden", 0, false, true, AttrHidden, -1, 0},
        {"sub", 1, false, true, 0, 2000000000, -1},
        {"toFile", 0, true, true, 0, 1000000000, 5},
        {"toFolder", 1, true, true, 0, 2000000000, -1},
        {"dangling", 0, true, false, 0, 0, 0},
    };
    for (const Expected &e : table) {
        const FolderEntry *entry = Find(entries, e.name);
        ASSERT_NE(entry, nullptr) << e.name;
        EXPECT_EQ(entry->name, String(e.name)) << e.name;
        EXPECT_EQ(entry->isFolder, e.isFolder) << e.name;
        EXPECT_EQ(entry->isLink, e.isLink) << e.name;
        EXPECT_EQ(entry->statusKnown, e.statusKnown) << e.name;
        EXPECT_EQ(entry->attributes, e.attributes) << e.name;
        if (e.modified >= 0) {
            EXPECT_EQ(entry->modified, e.modified) << e.name;
        }
        if (e.size >= 0) {
            EXPECT_EQ(entry->size, e.size) << e.name;
        }
    }
}

TEST(ScanFolder, MissingAndUnlistableFoldersGiveNoEntries)
{
    FolderTree tree;
    EntryList entries;
    EXPECT_FALSE(ScanFolder(tree.Path("missing"), entries));
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(ScanFolder(tree.Root(), entries)); // empty but listable
    if (test::RunningAsRoot())
        GTEST_SKIP() << "modes do not bind the superuser";
    tree.File("locked/x");
    chmod(tree.Path("locked").c_str(), 0);
    EXPECT_FALSE(ScanFolder(tree.Path("locked"), entries));
    EXPECT_TRUE(entries.empty());
}

TEST(ScanFolder, ReadOnlyIsWhatThisUserCannotWrite)
{
    if (test::RunningAsRoot())
        GTEST_SKIP() << "modes do not bind the superuser";
    FolderTree tree;
    tree.File("ro");
    tree.File("rw");
    chmod(tree.Path("ro").c_str(), 0444);
    EntryList entries;
    ASSERT_TRUE(ScanFolder(tree.Root(), entries));
    EXPECT_EQ(Find(entries, "ro")->attributes, AttrReadOnly);
    EXPECT_EQ(Find(entries, "rw")->attributes, 0);
}

TEST(NameFilter, ParsesPatternLists)
{
    const std::vector<String> expected = {String(u"*.c"), String(u"*.h")};
    EXPECT_EQ(ParsePatternList(String(u"  *.c ;\t*.h;  ; ")), expected);
    EXPECT_EQ(ParsePatternList(String(u"*.c;;*.h")), expected);
    EXPECT_TRUE(ParsePatternList(String()).empty());
    EXPECT_TRUE(ParsePatternList(String(u" ; ;")).empty());
}

TEST(NameFilter, MatchesWholeNames)
{
    struct Case
    {
        const char16_t *patterns;
        const char16_t *name;
        bool ignoreCase;
        bool matches;
    };
    const Case table[] = {
        {u"*.txt", u"a.txt", true, true},
        {u"*.txt", u"a.TXT", true, true},
        {u"*.txt", u"a.TXT", false, false},
        {u"*.txt", u"a.txt.bak", true, false},
        {u"*.*", u"README", true, true}, // "*.*" also takes names without a dot
        {u"READ*.*", u"README", true, true},
        {u"*.?", u"x.c", true, true},
        {u"*.?", u"x.cc", true, false},
        {u"obj", u"obj", true, true},
        {u"obj", u"objects", true, false},
        {u"*.c;*.h", u"x.h", true, true},
        {u"", u"x", true, false},
        // A character outside the BMP (two code units) is one character.
        {u"?.txt", u"\U0001F600.txt", true, true},
        {u"??.txt", u"\U0001F600.txt", true, false},
        {u"*.?", u"x.\U0001F600", true, true},
        {u"*?a", u"\U0001F600a", true, true},
        {u"*??a", u"\U0001F600a", true, false},
    };
    for (const Case &c : table) {
        EXPECT_EQ(MatchesAny(ParsePatternList(String(c.patterns)), String(c.name), c.ignoreCase),
                  c.matches)
            << String(c.patterns) << " against " << String(c.name);
    }
}

EntryList Entries(std::initializer_list<std::pair<const char16_t *, int>> items)
{
    EntryList list;
    for (const auto &[name, isFolder] : items) {
        FolderEntry &entry = list.emplace_back();
        entry.name = String(name);
        entry.isFolder = std::uint8_t(isFolder);
    }
    return list;
}

std::string Names(const EntryList &list)
{
    std::string names;
    for (const FolderEntry &entry : list)
        names += entry.name.ToUtf8() + " ";
    return names;
}

TEST(NameFilter, IncludeKeepsFoldersExcludeDropsThem)
{
    const auto entries = Entries({{u"a.txt", 0}, {u"obj", 1}, {u"b.c", 0}, {u"README", 0}});
    struct Case
    {
        bool include;
        const char16_t *text;
        const char *kept;
    };
    const Case table[] = {
        {true, u"*.txt", "a.txt obj "},
        {true, u"*.*", "a.txt obj b.c README "},
        {false, u"obj", "a.txt b.c README "},
        {false, u"*.c; *.TXT", "obj README "},
    };
    for (const Case &c : table) {
        EntryList list = entries;
        ApplyNameFilter(
            list, MakeNameFilter(c.include, String(c.text), !c.include, String(c.text), true));
        EXPECT_EQ(Names(list), c.kept) << String(c.text);
    }
    EntryList list = entries;
    ApplyNameFilter(list, MakeNameFilter(false, String(u"*.txt"), false, String(u"*.txt"), true));
    EXPECT_EQ(list.size(), entries.size()) << "no switch, no filter";
    ApplyNameFilter(list, MakeNameFilter(true, String(u"*.c"), true, String(u"*.txt"), true));
    EXPECT_EQ(Names(list), "obj b.c ") << "the include filter wins";
}

// Records what pairing hands to the comparison; pairs named in `different`
// are judged different.
class RecordingJudge : public PairJudge
{
public:
    std::string log;
    std::string different;
    int compared = 0;

    bool ComparePair(const FolderEntry &left, const FolderEntry &right, PairMode) override
    {
        ++compared;
        log += left.name.ToUtf8() + "=" + right.name.ToUtf8() + " ";
        return different.find(left.name.ToUtf8()) != std::string::npos;
    }
    void AddOneSided(int side, const FolderEntry &entry) override
    {
        log += (side == LeftSide ? "<" : ">") + entry.name.ToUtf8() + " ";
    }
};

TEST(PairEntries, PairsByNameKindAndCase)
{
    struct Case
    {
        const char *what;
        EntryList left, right;
        bool compareMissing, ignoreNameCase;
        const char *log;
        bool differs;
    };
    const Case table[] = {
        {"empty folders", {}, {}, true, true, "", false},
        {"file and folder of one name never pair", Entries({{u"a", 0}}), Entries({{u"a", 1}}), true,
         true, "<a >a ", true},
        {"file and folder, missing entries ignored", Entries({{u"a", 0}}), Entries({{u"a", 1}}),
         false, true, "", false},
        {"case-only difference pairs when case is ignored", Entries({{u"Report.TXT", 0}}),
         Entries({{u"report.txt", 0}}), true, true, "Report.TXT=report.txt ", false},
        {"case-only difference with case significant", Entries({{u"Report.TXT", 0}}),
         Entries({{u"report.txt", 0}}), true, false, "<Report.TXT >report.txt ", true},
        {"exact partner first; a right entry pairs once", Entries({{u"A", 0}, {u"a", 0}}),
         Entries({{u"a", 0}}), true, true, "<A a=a ", true},
        {"exact match is preferred over an earlier case match", Entries({{u"a", 0}}),
         Entries({{u"A", 0}, {u"a", 0}}), true, true, "a=a >A ", true},
        {"first case match in list order", Entries({{u"x", 0}}), Entries({{u"X", 0}, {u"X", 1}}),
         true, true, "x=X >X ", true},
        {"right-only rows in list order after the left entries", Entries({{u"m", 0}}),
         Entries({{u"z", 0}, {u"m", 0}, {u"b", 0}}), true, true, "m=m >z >b ", true},
    };
    for (const Case &c : table) {
        EntryList left = c.left, right = c.right;
        RecordingJudge judge;
        PairingRules rules;
        rules.compareMissing = c.compareMissing;
        rules.ignoreNameCase = c.ignoreNameCase;
        EXPECT_EQ(PairEntries(left, right, PairMode::Listing, rules, judge), c.differs) << c.what;
        EXPECT_EQ(judge.log, c.log) << c.what;
        EXPECT_TRUE(left.empty() && right.empty()) << c.what;
    }
}

TEST(PairEntries, QuickModeStopsAtTheFirstDifference)
{
    const auto left = Entries({{u"a", 0}, {u"b", 0}, {u"c", 0}});
    struct Case
    {
        EntryList right;
        const char *different;
        bool compareMissing;
        int compared;
        bool differs;
    };
    const Case table[] = {
        {Entries({{u"a", 0}, {u"b", 0}, {u"c", 0}}), "", true, 3, false},
        {Entries({{u"a", 0}, {u"b", 0}, {u"c", 0}}), "b", true, 2, true},
        {Entries({{u"a", 0}, {u"c", 0}}), "", true, 1, true},   // b has no partner
        {Entries({{u"a", 0}, {u"c", 0}}), "", false, 2, false}, // and does not count
        {Entries({{u"a", 0}, {u"b", 0}, {u"c", 0}, {u"d", 0}}), "", true, 3, true},
    };
    for (const Case &c : table) {
        EntryList l = left, r = c.right;
        RecordingJudge judge;
        judge.different = c.different;
        PairingRules rules;
        rules.compareMissing = c.compareMissing;
        EXPECT_EQ(PairEntries(l, r, PairMode::Quick, rules, judge), c.differs) << judge.log;
        EXPECT_EQ(judge.compared, c.compared) << judge.log;
        EXPECT_EQ(judge.log.find_first_of("<>"), std::string::npos) << "quick mode adds no rows";
    }
}

TEST(PairEntries, LargeFoldersPairInLinearTime)
{
    // A quadratic search would take minutes here; the index keeps it short.
    constexpr int count = 100000;
    EntryList left, right;
    for (int i = 0; i < count; ++i) {
        const std::string name = "file" + std::to_string(i) + ".txt";
        left.push_back({String(name), 0});
        right.push_back({String(name), 0});
    }
    std::reverse(right.begin(), right.end());
    RecordingJudge judge;
    judge.log.reserve(std::size_t(count) * 30);
    EXPECT_FALSE(PairEntries(left, right, PairMode::Listing, PairingRules(), judge));
    EXPECT_EQ(judge.compared, count);
}

} // namespace
} // namespace lmx
