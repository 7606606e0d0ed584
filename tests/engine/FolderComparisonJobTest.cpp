/*
 * Builds small folder trees on disk, runs FolderComparisonJob on two of them, and checks the
 * result code and the rows it lists. Most tests go through a table of Case entries: Check makes
 * the sides "l" and "r", lets the case fill them and change the settings, calls Compare, and
 * matches the rows as one line of text. Tests that need more than that text, such as opening a row
 * or swapping sides, hold the job themselves and must call Run before reading its items. Nearly
 * all files are stamped with the shared time T, so a date mark appears only where a case asks for
 * one.
 */
#include "src/engine/folder/FolderComparisonJob.h"
#include "src/engine/text/TextComparisonJob.h"
#include "tests/engine/FolderTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sys/stat.h>

namespace lmx {
namespace {

using rare::String;
using test::FolderTree;

// Base modification time in seconds. Files are stamped with it so that dates agree by default; T +
// 1 makes one side newer by the smallest step the tests use.
constexpr std::int64_t T = 1600000000;

// One row as "kind left|right marks", kind one of < > ! = x, marks in hex
// when any is set.
std::string RowText(const FolderItem &item)
{
    // Indexed by the numeric value of the row's kind, so the order of characters must follow the
    // enum: 0 is right only, 1 left only, 2 different, 3 same. Reordering the enum breaks every
    // expected row here.
    static const char kinds[] = "><!=x";
    std::string text(1, kinds[int(item.kind)]);
    text += " " + item.names[LeftSide].ToUtf8() + "|" + item.names[RightSide].ToUtf8();
    // As the cases below show, 04 sits on the newer side, 08 on the larger, 02 on a read-only one,
    // 20 on a side that cannot be read, and 10 on both when contents differ. They add up: a right
    // side that is newer and differs in content gives " 10,14". Rows without marks get no suffix.
    if (item.marks[LeftSide] || item.marks[RightSide]) {
        char marks[16];
        std::snprintf(marks, sizeof marks, " %02x,%02x", item.marks[LeftSide],
                      item.marks[RightSide]);
        text += marks;
    }
    return text;
}

// Joins the rows in list order with "; " between them, so an expected string checks order as well
// as content. A job without items gives "".
std::string Rows(const FolderComparisonJob &job)
{
    std::string rows;
    for (int i = 0; i < job.ItemCount(); ++i)
        rows += (i ? "; " : "") + RowText(*job.FolderItemAt(i));
    return rows;
}

struct Outcome
{
    ResultCode code;
    std::string rows;
};

// Runs one comparison and keeps only its code and row text, so the result outlives the job. Folder
// settings come first here because most callers change only those, while the job's constructor
// takes the text settings first.
Outcome Compare(const std::string &left, const std::string &right,
                const FolderSettings &settings = {}, const ComparisonSettings &text = {})
{
    FolderComparisonJob job(String(left, rare::CodePage::Utf8), String(right, rare::CodePage::Utf8),
                            text, settings);
    const ResultCode code = job.Run();
    return {code, Rows(job)};
}

// Two sides "l" and "r" built by `build`, then compared.
struct Case
{
    const char *what;
    std::function<void(const FolderTree &)> build;
    // May be null, which leaves the default FolderSettings in place.
    std::function<void(FolderSettings &)> configure;
    const char *rows;
    ComparisonSettings text = {};
};

// Runs one case in a tree of its own, so nothing a case creates reaches the next. Both sides exist
// before `build` runs, which is why a case may leave a side empty and still expect Done.
void Check(const Case &c)
{
    FolderTree tree;
    tree.Folder("l");
    tree.Folder("r");
    c.build(tree);
    FolderSettings settings;
    if (c.configure)
        c.configure(settings);
    const Outcome outcome = Compare(tree.Path("l"), tree.Path("r"), settings, c.text);
    EXPECT_EQ(outcome.code, ResultCode::Done) << c.what;
    EXPECT_EQ(outcome.rows, c.rows) << c.what;
}

TEST(FolderComparisonJob, MissingFoldersGiveTheirSideCode)
{
    FolderTree tree;
    // With both sides missing, the left one is reported.
    EXPECT_EQ(Compare("", "").code, ResultCode::LeftFolderMissing);
    EXPECT_EQ(Compare("", tree.Root()).code, ResultCode::LeftFolderMissing);
    EXPECT_EQ(Compare(tree.Root(), tree.Path("none")).code, ResultCode::RightFolderMissing);
    tree.File("file");
    // A path that exists but is a file counts as a missing folder.
    EXPECT_EQ(Compare(tree.Path("file"), tree.Root()).code, ResultCode::LeftFolderMissing);
    EXPECT_EQ(Compare(tree.Root(), tree.Root()).code, ResultCode::Done);
}

TEST(FolderComparisonJob, UnlistableFolderIsMissingNotEmpty)
{
    if (test::RunningAsRoot())
        GTEST_SKIP() << "modes do not bind the superuser";
    FolderTree tree;
    tree.File("l/a");
    tree.File("r/a");
    chmod(tree.Path("r").c_str(), 0);
    EXPECT_EQ(Compare(tree.Path("l"), tree.Path("r")).code, ResultCode::RightFolderMissing);
    // The right side is opened again before the left is closed, so that the second comparison has
    // only one unlistable folder and its code can come from that side alone.
    chmod(tree.Path("r").c_str(), 0700);
    chmod(tree.Path("l").c_str(), 0);
    EXPECT_EQ(Compare(tree.Path("l"), tree.Path("r")).code, ResultCode::LeftFolderMissing);
}

TEST(FolderComparisonJob, ListsPairsAndOneSidedEntries)
{
    const auto fileAndFolder = [](const FolderTree &t) {
        t.File("l/a", "", T);
        t.Folder("r/a", T);
    };
    const auto caseOnly = [](const FolderTree &t) {
        t.File("l/Report.TXT", "x", T);
        t.File("r/report.txt", "x", T);
    };
    const Case table[] = {
        {"two empty folders", [](const FolderTree &) {}, nullptr, ""},
        {"a file and a folder of one name", fileAndFolder, nullptr, "> |a; < a|"},
        {"a file and a folder, missing entries ignored", fileAndFolder,
         [](FolderSettings &s) { s.compareMissing = false; }, ""},
        {"case-only name difference", caseOnly, nullptr, "= Report.TXT|report.txt"},
        {"case-only name difference, case significant", caseOnly,
         [](FolderSettings &s) { s.ignoreNameCase = false; }, "< Report.TXT|; > |report.txt"},
        {"exact partner first; the other case variant stays alone",
         [](const FolderTree &t) {
             // Two names that differ only in case need a file system that keeps them apart.
             // Pairing in list order while ignoring case could give r/a to "A"; the expected rows
             // demand that the exact match wins.
             t.File("l/A", "x", T);
             t.File("l/a", "x", T);
             t.File("r/a", "x", T);
         },
         nullptr, "< A|; = a|a"},
        {"folders first, then names ignoring case; left-only marks are attributes",
         [](const FolderTree &t) {
             // The expected order is y, Z, .c, A, b. Sorting by bytes would put "Z" (5A) before
             // "y" (79), so the first two rows prove that case is ignored, and "Z" before ".c"
             // proves that folders lead.
             t.File("l/b", "", T);
             t.File("l/.c", "", T);
             t.Folder("l/Z", T);
             t.File("r/A", "", T);
             t.Folder("r/y", T);
         },
         nullptr, "> |y; < Z|; < .c| 01,00; > |A; < b|"},
        {"include filter keeps folders",
         [](const FolderTree &t) {
             t.File("l/a.txt", "", T);
             t.File("l/a.c", "", T);
             t.Folder("l/sub", T);
         },
         [](FolderSettings &s) {
             // The pattern is in upper case and the file name in lower case, so the case also
             // shows that filters match without regard to case.
             s.haveIncludeFilter = true;
             s.includeFilter = u"*.TXT";
         },
         "< sub|; < a.txt|"},
        {"exclude filter drops folders",
         [](const FolderTree &t) {
             t.File("l/a.txt", "", T);
             t.Folder("l/obj", T);
         },
         [](FolderSettings &s) {
             s.haveExcludeFilter = true;
             s.excludeFilter = u"obj";
         },
         "< a.txt|"},
        {"ShowSame off leaves out equal pairs",
         [](const FolderTree &t) {
             t.File("l/same", "x", T);
             t.File("r/same", "x", T);
             // One second newer on the left gives 04 there, which keeps this pair in the list
             // while the equal pair drops out.
             t.File("l/new", "x", T + 1);
             t.File("r/new", "x", T);
         },
         [](FolderSettings &s) { s.showSame = false; }, "! new|new 04,00"},
    };
    for (const Case &c : table)
        Check(c);
}

TEST(FolderComparisonJob, NamesThatAreNotTextPairOnlyByTheirBytes)
{
    // "x\xe9" and "x\xe8" (Latin-1 names) differ only in a byte that is not
    // UTF-8, and show alike ("x\ufffd"); the collation may weigh them alike
    // too.  Two different files, which must not be shown, copied or deleted
    // as one.
    FolderTree tree;
    tree.File("l/x\xe9", "a", T);
    tree.File("r/x\xe8", "a", T);
    tree.File("l/y\xe9", "b", T);
    tree.File("r/y\xe9", "b", T);
    FolderComparisonJob job(String(tree.Path("l"), rare::CodePage::Utf8),
                            String(tree.Path("r"), rare::CodePage::Utf8), {}, {});
    ASSERT_EQ(job.Run(), ResultCode::Done);
    // A multiset, since the order of the two look-alike rows is not part of what is tested. The
    // leading digit is the kind as a number: 0 right only, 1 left only, 3 same.
    std::multiset<std::string> rows;
    for (int i = 0; i < job.ItemCount(); ++i) {
        const FolderItem &row = *job.FolderItemAt(i);
        rows.insert(std::to_string(int(row.kind)) + " " + row.names[LeftSide].ToUtf8() + "|" +
                    row.names[RightSide].ToUtf8());
    }
    EXPECT_EQ(rows, (std::multiset<std::string>{"0 |x\xe8", "1 x\xe9|", "3 y\xe9|y\xe9"}));
}

TEST(FolderComparisonJob, OpeningARowReachesTheVeryEntry)
{
    // Every name has a look-alike of other contents: its text with U+FFFD
    // for the byte that is not UTF-8.
    FolderTree tree;
    for (const char *side : {"l/", "r/"}) {
        // Each file's content names its side, "l/" or "r/", so the text read back later tells
        // which file was really opened. Going by the displayed name would open the look-alike and
        // read "alike".
        tree.File(side + std::string("f\xe9"), side + std::string("\n"), T);
        tree.File(side + std::string("f\xef\xbf\xbd"), "alike\n", T);
        tree.File(side + std::string("d\xe9/inside"), side, T);
        tree.File(side + std::string("d\xef\xbf\xbd/alike"), "", T);
    }
    FolderComparisonJob job(String(tree.Path("l")), String(tree.Path("r")), {}, {});
    ASSERT_EQ(job.Run(), ResultCode::Done);
    // Finds a row by its exact left name. The cast at the end gives both returns the same type,
    // which the lambda's deduced return type requires; a bare nullptr would not compile.
    const auto row = [&](const char *name) {
        for (int i = 0; i < job.ItemCount(); ++i) {
            if (job.FolderItemAt(i)->names[LeftSide] == String(name))
                return job.FolderItemAt(i);
        }
        return static_cast<FolderItem *>(nullptr);
    };
    const FolderItem *file = row("f\xe9");
    ASSERT_NE(file, nullptr);
    TextComparisonJob text(job.EntryPath(*file, LeftSide), job.EntryPath(*file, RightSide), {});
    ASSERT_EQ(text.Run(), ResultCode::Done);
    ASSERT_EQ(text.ItemCount(), 1);
    EXPECT_EQ(*text.GetRowText(LeftSide, 0), "l/\n");
    EXPECT_EQ(*text.GetRowText(RightSide, 0), "r/\n");

    const FolderItem *folder = row("d\xe9");
    ASSERT_NE(folder, nullptr);
    FolderComparisonJob deeper(job.EntryPath(*folder, LeftSide), job.EntryPath(*folder, RightSide),
                               {}, {});
    ASSERT_EQ(deeper.Run(), ResultCode::Done);
    // "inside" holds "l/" on one side and "r/" on the other: same size, same date, and no content
    // test is on, hence equal. Entering the look-alike folder would list "alike" instead.
    EXPECT_EQ(Rows(deeper), "= inside|inside");
}

TEST(FolderComparisonJob, JudgesDatesSizesAndContents)
{
    // Same size and same time, so only a content test can tell these files apart.
    const auto oneByte = [](const FolderTree &t) {
        t.File("l/f", "abc", T);
        t.File("r/f", "abd", T);
    };
    const auto subfolders = [](const FolderTree &t) {
        t.File("l/s/deep/f", "x", T);
        t.File("r/s/deep/f", "y", T);
        // Folder times are set after the files exist, because creating an entry changes the time
        // of the folder that holds it. The right "s" is made 5 seconds newer, which adds 04 to the
        // 10 for content and gives 14 on that side.
        t.SetTime("l/s/deep", T);
        t.SetTime("r/s/deep", T);
        t.SetTime("l/s", T);
        t.SetTime("r/s", T + 5);
    };
    const auto extraFile = [](const FolderTree &t) {
        t.File("l/s/f", "x", T);
        t.File("r/s/f", "x", T);
        t.File("r/s/extra", "x", T);
        t.SetTime("l/s", T);
        t.SetTime("r/s", T);
    };
    // Four bytes against five, so the size test would mark the pair before white space rules
    // mattered; fullOnly turns that test off.
    const auto blanks = [](const FolderTree &t) {
        t.File("l/f", "a b\n", T);
        t.File("r/f", "a  b\n", T);
        t.SetTime("r/f", T);
    };
    const auto sizes = [](const FolderTree &t) {
        t.File("l/f", "x", T);
        t.File("r/f", "xy", T);
    };
    const auto fullOnly = [](FolderSettings &s) {
        s.compareFull = true;
        s.compareSize = false;
    };
    const Case table[] = {
        {"one differing byte, no content test", oneByte, nullptr, "= f|f"},
        {"one differing byte, quick test", oneByte,
         [](FolderSettings &s) { s.compareQuick = true; }, "! f|f 10,10"},
        {"times one second apart",
         [](const FolderTree &t) {
             t.File("l/f", "x", T);
             t.File("r/f", "x", T + 1);
         },
         nullptr, "! f|f 00,04"},
        {"times compared at full width",
         [](const FolderTree &t) {
             // The left time is T plus 2^32. Cut to 32 bits it would equal T and the pair would
             // look the same, so the mark 04 proves that the full width is compared.
             t.File("l/f", "x", 0x100000000LL + T);
             t.File("r/f", "x", T);
         },
         nullptr, "! f|f 04,00"},
        {"sizes", sizes, nullptr, "! f|f 00,08"},
        {"sizes not compared", sizes, [](FolderSettings &s) { s.compareSize = false; }, "= f|f"},
        {"subfolders: date and deep content", subfolders,
         [](FolderSettings &s) { s.compareQuick = true; }, "! s|s 10,14"},
        {"subfolders: deep content only", subfolders,
         [](FolderSettings &s) {
             s.compareQuick = true;
             s.compareDate = false;
         },
         "! s|s 10,10"},
        {"subfolders not compared", subfolders,
         [](FolderSettings &s) {
             s.compareQuick = true;
             s.compareDate = false;
             s.compareSubfolders = false;
         },
         "= s|s"},
        {"subfolder with an extra file", extraFile, nullptr, "! s|s 10,10"},
        {"white space, full test", blanks, fullOnly, "! f|f 10,10"},
        {"white space ignored by the full test", blanks, fullOnly, "= f|f",
         ComparisonSettings{lmx::BlankRule::IgnoreAmount}},
        {"full test of a name that is not valid UTF-8",
         [](const FolderTree &t) {
             // The content mark 10 shows that both files were opened by their exact bytes; a
             // failed open would give 20 instead.
             t.File("l/f\xe9", "a\n", T);
             t.File("r/f\xe9", "b\n", T);
         },
         fullOnly, "! f\xe9|f\xe9 10,10"},
        {"subfolder with an extra file, missing entries ignored", extraFile,
         [](FolderSettings &s) { s.compareMissing = false; }, "= s|s"},
    };
    for (const Case &c : table)
        Check(c);
}

TEST(FolderComparisonJob, FollowsLinksToFilesButNeverRecursesThroughLinks)
{
    const Case table[] = {
        {"a link to a file is that file",
         [](const FolderTree &t) {
             // The target lies beside "l" and "r", and the link is resolved from the folder that
             // holds it. No date mark is expected, so the time compared is the target's, T, and
             // not that of the newly made link.
             t.File("target", "abc", T);
             t.Link("l/f", "../target");
             t.File("r/f", "abd", T);
         },
         [](FolderSettings &s) { s.compareQuick = true; }, "! f|f 10,10"},
        {"a link to a folder is a folder, its contents unread",
         [](const FolderTree &t) {
             // The right folder is empty, so reading through the link would find an extra file and
             // give 10,10. Equal rows prove the link was not entered.
             t.File("elsewhere/only-here", "", T);
             t.SetTime("elsewhere", T);
             t.Link("l/s", "../elsewhere");
             t.Folder("r/s", T);
         },
         nullptr, "= s|s"},
        {"links that loop end nowhere",
         [](const FolderTree &t) {
             // The link points to its own folder, so following it would give loop/loop/loop
             // without end. Dates are off because the two sides are made at different moments.
             t.Link("l/loop", ".");
             t.Link("r/loop", ".");
         },
         [](FolderSettings &s) { s.compareDate = false; }, "= loop|loop"},
        {"a dangling link is a file that cannot be read",
         [](const FolderTree &t) {
             t.Link("l/f", "nowhere");
             t.File("r/f", "x", T);
         },
         [](FolderSettings &s) { s.compareQuick = true; }, "! f|f 20,00"},
    };
    for (const Case &c : table)
        Check(c);
}

TEST(FolderComparisonJob, ContentsThatCannotBeReadAreNeverTheSame)
{
    const auto quick = [](FolderSettings &s) { s.compareQuick = true; };
    const auto full = [](FolderSettings &s) { s.compareFull = true; };
    const auto danglingPair = [](const FolderTree &t) {
        t.Link("l/f", "one");
        t.Link("r/f", "two");
    };
    const auto linkAndFile = [](const FolderTree &t) {
        t.File("l/f", "x", T);
        t.Link("r/f", "nowhere");
    };
    const auto pipes = [](const FolderTree &t) {
        // Opening a pipe that has no writer blocks, so a content test that simply opened these
        // would hang instead of failing.
        mkfifo(t.Path("l/f").c_str(), 0600);
        mkfifo(t.Path("r/f").c_str(), 0600);
        t.SetTime("l/f", T);
        t.SetTime("r/f", T);
    };
    const Case table[] = {
        {"two dangling links, quick", danglingPair, quick, "! f|f 20,20"},
        {"two dangling links, full", danglingPair, full, "! f|f 20,20"},
        {"a file and a dangling link, quick", linkAndFile, quick, "! f|f 00,20"},
        {"a file and a dangling link, full", linkAndFile, full, "! f|f 00,20"},
        {"two pipes", pipes, quick, "! f|f 20,20"},
        {"without a content test nothing is read", danglingPair, nullptr, "= f|f"},
    };
    for (const Case &c : table)
        Check(c);

    // Returns instead of skipping, since the cases above have already run and their results should
    // count.
    if (test::RunningAsRoot())
        return; // modes do not bind the superuser; the command-line test drops to another user
    const Case locked[] = {
        {"a file this user cannot read",
         [](const FolderTree &t) {
             t.File("l/f", "x", T);
             t.File("r/f", "y", T);
             chmod(t.Path("r/f").c_str(), 0);
         },
         quick, "! f|f 00,20"},
        {"a subfolder this user cannot list",
         [](const FolderTree &t) {
             t.File("l/s/f", "x", T);
             t.Folder("r/s", T);
             // The time is set after the file inside is made, and the mode is changed last; chmod
             // leaves the modification time alone, so both folders still carry T.
             t.SetTime("l/s", T);
             chmod(t.Path("r/s").c_str(), 0);
         },
         nullptr, "! s|s 00,20"},
    };
    for (const Case &c : locked)
        Check(c);
}

TEST(FolderComparisonJob, DeepTreesAreComparedToTheBottom)
{
    // 25 levels of 200 characters plus a slash make 5,025 bytes, beyond Linux's PATH_MAX of 4,096,
    // while each single name stays within the usual limit of 255. The 2,100 short levels also pass
    // it, at 4,200 bytes, and strain recursion depth as well.
    const std::string longName(200, 'n');
    struct Deep
    {
        const char *what;
        std::string name;
        int depth;
        const char *right; // the right file's text; the left one is "a"
        std::string rows;
    };
    // "a" and "bb" differ in size, so the default tests find the difference at the bottom without
    // reading contents. At the top folder it shows as 10,10, not as a size mark.
    const Deep table[] = {
        {"paths beyond PATH_MAX", longName, 25, "bb", "! " + longName + "|" + longName + " 10,10"},
        {"paths beyond PATH_MAX, the same", longName, 25, "a", "= " + longName + "|" + longName},
        {"2,100 levels", "d", 2100, "bb", "! d|d 10,10"},
        {"2,100 levels, the same", "d", 2100, "a", "= d|d"},
    };
    FolderSettings settings;
    settings.compareDate = false; // the folders are made at different moments
    for (const Deep &c : table) {
        FolderTree tree;
        tree.Folder("l");
        tree.Folder("r");
        lmxtest::MakeDeepFolders(tree.Path("l"), c.name, c.depth, "f", "a");
        lmxtest::MakeDeepFolders(tree.Path("r"), c.name, c.depth, "f", c.right);
        const Outcome outcome = Compare(tree.Path("l"), tree.Path("r"), settings);
        EXPECT_EQ(outcome.code, ResultCode::Done) << c.what;
        EXPECT_EQ(outcome.rows, c.rows) << c.what;
    }
}

TEST(FolderComparisonJob, ComparesReadOnlyAttributes)
{
    if (test::RunningAsRoot())
        GTEST_SKIP() << "modes do not bind the superuser";
    const Case c = {"read-only on the right alone",
                    [](const FolderTree &t) {
                        t.File("l/f", "x", T);
                        t.File("r/f", "x", T);
                        chmod(t.Path("r/f").c_str(), 0444);
                    },
                    [](FolderSettings &s) { s.compareAttribs = true; }, "! f|f 00,02"};
    Check(c);
}

TEST(FolderComparisonJob, SwapSidesReadsAsTheOtherWayRound)
{
    FolderTree tree;
    tree.File("l/only", "", T);
    tree.File("l/f", "x", T + 1);
    tree.File("r/f", "x", T);
    FolderComparisonJob job(String(tree.Path("l"), rare::CodePage::Utf8),
                            String(tree.Path("r"), rare::CodePage::Utf8), ComparisonSettings(),
                            FolderSettings());
    ASSERT_EQ(job.Run(), ResultCode::Done);
    // "f" sorts before "only", so item 0 is the pair. Its left flag is set by hand to see that
    // flags change sides along with names and marks.
    job.items[0]->flags[LeftSide] = RowFlag::OtherLine;
    // Turns the finished result around in place, with no second Run: the newer mark moves from
    // left to right, the left-only row becomes right-only, and the root paths trade places.
    job.SwapSides();
    EXPECT_EQ(Rows(job), "! f|f 00,04; > |only");
    EXPECT_EQ(job.FolderItemAt(1)->names[RightSide], String(u"only"));
    EXPECT_EQ(job.items[0]->flags[RightSide], RowFlag::OtherLine);
    EXPECT_EQ(job.paths[LeftSide], String(tree.Path("r"), rare::CodePage::Utf8));
}

TEST(FolderComparisonJob, RecordsIconKeys)
{
    // Hides the outer Case inside this test. An entry expects either a stock icon with an empty
    // typeKey, or -1 with a key to look the icon up by.
    struct Case
    {
        bool isFolder;
        const char16_t *path;
        int stock;
        const char16_t *typeKey;
    };
    // A folder gets the folder icon even when its name has an extension. A missing extension, a
    // bare final dot, or a dot only in a parent folder's name gives the document icon. Extensions
    // keep their case in the key, yet ".EXE" is recognized and uses the whole path, so two
    // programs do not share one key.
    const Case table[] = {
        {true, u"/x/dir.txt", StockFolderIcon, u""},
        {false, u"/x/a.txt", -1, u".txt"},
        {false, u"/x/a.TXT", -1, u".TXT"},
        {false, u"/x/README", StockDocumentIcon, u""},
        {false, u"/x/name.", StockDocumentIcon, u""},
        {false, u"/x.d/README", StockDocumentIcon, u""},
        {false, u"/x/setup.EXE", -1, u"/x/setup.EXE"},
    };
    for (const Case &c : table) {
        const IconKey key = IconKeyFor(c.isFolder, String(c.path));
        EXPECT_EQ(key.stock, c.stock) << String(c.path);
        EXPECT_EQ(key.typeKey, String(c.typeKey)) << String(c.path);
    }
}

} // namespace
} // namespace lmx
