/*
 * Saves one side of a text comparison to disk and checks the bytes, the files left in the folder,
 * the error text and the stamp handed back. Small models are built from row lists, edited through
 * the same functions that change a comparison's rows, and numbered before being saved. The failure
 * tests provoke real errors from the system, with a tiny file system, a file size limit or
 * unusable paths, and check that the old content survives. Some of them change state of the whole
 * process, which they put back at the end.
 */
#include "src/engine/edit/SaveSide.h"

#include "src/engine/edit/MergeEdit.h"

#include "ScratchFolder.h"
#include "TextModelBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/mount.h>
#include <sys/resource.h>

namespace {

using namespace lmx;
using lmxtest::ReadText;
using lmxtest::ScratchFolder;
using lmxtest::WriteText;

// The names in a folder, sorted: to see that no temporary file is left.
std::vector<std::string> Entries(const std::string &folder)
{
    std::vector<std::string> names;
    // With an error code passed in, a folder that cannot be opened gives an empty list and does
    // not throw.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error))
        names.push_back(entry.path().filename().string());
    // The system lists a folder in no particular order, so sorting makes the result comparable
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

constexpr RowKind R = RowKind::RightOnly, L = RowKind::LeftOnly, D = RowKind::Different,
                  S = RowKind::Same;

// a/a, b CR LF against B, x on the left only, and a last line without a
// line end on both sides.
std::unique_ptr<TextComparisonJob> Model()
{
    // A null pointer means that the side has no line in that row, which is not the same as an
    // empty line.
    return test::BuildTextModel(
        {{S, "a\n", "a\n"}, {D, "b\r\n", "B\n"}, {L, "x\n", nullptr}, {S, "e", "e"}});
}

// The left file ends without a line feed and the right one has a line more.
std::unique_ptr<TextComparisonJob> ShortLeftModel()
{
    return test::BuildTextModel({{S, "a\n", "a\n"}, {D, "b", "b\n"}, {R, nullptr, "c\n"}});
}

void AppendRow(TextComparisonJob &job, std::unique_ptr<TextRow> row)
{
    // InsertRows takes a list, so the single row is wrapped in one. Inserting at ItemCount() puts
    // it after the last row, and its ownership passes to the job.
    std::vector<std::unique_ptr<ResultItem>> rows;
    rows.push_back(std::move(row));
    InsertRows(job, job.ItemCount(), std::move(rows));
}

// One save to try. `model` builds a fresh job for each case, since `edit` alters its rows. `side`
// is 0 for left, 1 for merge and 2 for right. Both function pointers are plain ones, so the
// lambdas given for them cannot capture anything.
struct SaveCase
{
    const char *name;
    std::unique_ptr<TextComparisonJob> (*model)();
    void (*edit)(TextComparisonJob &);
    int side;
    const char *bytes;
};

TEST(SaveSide, WritesTheLinesTheSideShows)
{
    const auto none = [](TextComparisonJob &) {};
    // Line ends are where these cases differ most. The left "b" of the short model has none and is
    // saved as "a\nb" while it comes last, but once "c\n" is shown after it the result is
    // "a\nb\nc\n". In the same way the unterminated "e" gains a line feed before an appended empty
    // line.
    const SaveCase cases[] = {
        {"unedited left", Model, none, 0, "a\nb\r\nx\ne"},
        {"unedited right", Model, none, 2, "a\nB\ne"},
        {"unedited merge side", Model, none, 1, ""},
        {"a last line keeps its missing line feed when only the other side goes on", ShortLeftModel,
         none, 0, "a\nb"},
        {"a line without a line feed gets one when a line of the side follows", ShortLeftModel,
         [](TextComparisonJob &job) { ShowOtherSide(*job.RowAt(2), LeftSide); }, 0, "a\nb\nc\n"},
        {"copied into the right: the left line with its own line end", Model,
         [](TextComparisonJob &job) { ShowOtherSide(*job.RowAt(1), RightSide); }, 2, "a\nb\r\ne"},
        {"both sides show the left line after copying back and forth", Model,
         [](TextComparisonJob &job) {
             // The first call makes the right show the left line. The second asks the left to show
             // the right's, which by now is its own, so "b\r\n" is saved unchanged.
             ShowOtherSide(*job.RowAt(1), RightSide);
             ShowOtherSide(*job.RowAt(1), LeftSide);
         },
         0, "a\nb\r\nx\ne"},
        {"a removed right-only line is skipped", ShortLeftModel,
         [](TextComparisonJob &job) { RemoveSideLine(*job.RowAt(2), RightSide); }, 2, "a\nb\n"},
        {"a removed row after the last line adds nothing", ShortLeftModel,
         [](TextComparisonJob &job) { RemoveSideLine(*job.RowAt(2), RightSide); }, 0, "a\nb"},
        {"an empty line after the last row, CR LF", Model,
         [](TextComparisonJob &job) { AppendRow(job, MakeEmptyLineRow(LeftSide, LineEnd::CrLf)); },
         0, "a\nb\r\nx\ne\n\r\n"},
        {"an empty line after the last row, LF", Model,
         [](TextComparisonJob &job) { AppendRow(job, MakeEmptyLineRow(LeftSide, LineEnd::Lf)); }, 0,
         "a\nb\r\nx\ne\n\n"},
        {"lines dropped on the merge side", Model,
         [](TextComparisonJob &job) {
             // The merge side starts without lines, so these two rows are all it saves: "B\n" from
             // the right, then "e" from the left, still without a line feed.
             AppendRow(job, MakeCopiedRow(*job.RowAt(1), RightSide, MergeSide));
             AppendRow(job, MakeCopiedRow(*job.RowAt(3), LeftSide, MergeSide));
         },
         1, "B\ne"},
    };
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    for (const SaveCase &c : cases) {
        SCOPED_TRACE(c.name);
        auto job = c.model();
        c.edit(*job);
        job->NumberLines();
        // All cases save to the same name, so each one after the first replaces an existing file.
        // The empty merge side follows a longer result, which shows that nothing of the old
        // content stays behind.
        const std::string path = folder / "saved.txt";
        ASSERT_EQ(SaveSide(*job, c.side, rare::String(path)), ResultCode::Done);
        EXPECT_EQ(ReadText(path), c.bytes);
    }
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"saved.txt"}) << "no temporary file";
}

TEST(SaveSide, ANameThatIsNotUtf8IsSavedUnderItsOwnBytes)
{
    // "saved\xe9.txt" shows as its look-alike "saved\xef\xbf\xbd.txt".
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    // Both files exist beforehand, so a save that went by the displayed name would overwrite the
    // second and leave "old" in the first.
    WriteText(folder / "saved\xe9.txt", "old");
    WriteText(folder / "saved\xef\xbf\xbd.txt", "alike");
    const auto job = Model();
    job->NumberLines();
    ASSERT_EQ(SaveSide(*job, RightSide, rare::String(folder / "saved\xe9.txt")), ResultCode::Done);
    EXPECT_EQ(ReadText(folder / "saved\xe9.txt"), "a\nB\ne");
    EXPECT_EQ(ReadText(folder / "saved\xef\xbf\xbd.txt"), "alike");
}

// 2000 lines of 100 bytes: more than the small file systems below hold.
std::unique_ptr<TextComparisonJob> LargeModel(std::vector<std::string> &lines)
{
    // 99 letters and a line feed make 100 bytes, 200,000 in all, against the 65,536 that either
    // limit below allows. The caller owns the strings because the row specs point into them; the
    // vector must not change after those pointers are taken.
    lines.assign(2000, std::string(99, 'q') + "\n");
    std::vector<test::RowSpec> rows;
    for (const std::string &line : lines)
        rows.push_back({S, line.c_str(), line.c_str()});
    return test::BuildTextModel(rows);
}

// Saves the large model over `target`, which holds "old", and checks that
// the failure leaves the old file, no temporary file, and the warning.
void ExpectFailedSaveKeepsTheOldFile(const ScratchFolder &folder, const std::string &sub,
                                     const std::string &target, const char *systemText)
{
    // Declared before the job so that it is destroyed after it, and the text outlives the model
    // built from it.
    std::vector<std::string> lines;
    auto job = LargeModel(lines);
    testing::internal::CaptureStderr();
    std::string error;
    EXPECT_EQ(SaveSide(*job, LeftSide, rare::String(target), &error), ResultCode::SaveFailed);
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("WARNING! write error saving '" + target + "' (" + systemText + ")"),
              std::string::npos)
        << warning;
    // The caller gets the system's text alone, while the warning on standard error also names the
    // target.
    EXPECT_EQ(error, systemText);
    EXPECT_EQ(ReadText(target), "old");
    EXPECT_EQ(Entries(folder / sub), std::vector<std::string>{"target.txt"});
}

TEST(SaveSide, AFullFileSystemLeavesTheOldFile)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string mountPoint = folder / "small";
    ASSERT_EQ(mkdir(mountPoint.c_str(), 0700), 0);
    // Mounting needs privileges that an ordinary user lacks, so the test is skipped there and does
    // not fail.
    if (mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    const std::string target = mountPoint + "/target.txt";
    // The old file is tiny and goes in while there is still room; the large save is what fills the
    // file system.
    WriteText(target, "old");
    ExpectFailedSaveKeepsTheOldFile(folder, "small", target, "No space left on device");
    // A detaching unmount works even if something still holds the mount, and it has to come before
    // the scratch folder goes. The checks in the helper are not fatal, so this line is reached
    // after a failed one too.
    umount2(mountPoint.c_str(), MNT_DETACH);
}

TEST(SaveSide, AFileSizeLimitLeavesTheOldFile)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_EQ(mkdir((folder / "sub").c_str(), 0700), 0);
    const std::string target = folder / "sub/target.txt";
    WriteText(target, "old");
    rlimit old;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit limited = old;
    // Just the soft limit is lowered. An ordinary process may raise that again up to the hard
    // limit, which the restoring call below depends on.
    limited.rlim_cur = 64 * 1024;
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN); // fail the write, not the process
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    ExpectFailedSaveKeepsTheOldFile(folder, "sub", target, "File too large");
    // The limit is lifted before the signal's handler comes back. In the other order there would
    // be a moment in which a long write could end the test process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

TEST(SaveSide, UnusableTargetsAreNotOpened)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    ASSERT_EQ(mkdir((folder / "folder").c_str(), 0700), 0);
    // Mode 0500 lets the owner list and enter the folder but not create files in it, so a save
    // there is refused while the listing at the end still works.
    ASSERT_EQ(mkdir((folder / "locked").c_str(), 0500), 0);
    struct Case
    {
        const char *name;
        bool byPermission; // root passes permission checks
        const char *error; // the system's text the caller gets
    };
    auto job = Model();
    for (const Case c : {Case{"folder", false, "Is a directory"},
                         Case{"missing/saved.txt", false, "No such file or directory"},
                         Case{"locked/saved.txt", true, "Permission denied"}}) {
        if (c.byPermission && lmxtest::RunningAsRoot())
            continue;
        SCOPED_TRACE(c.name);
        const std::string target = folder / c.name;
        testing::internal::CaptureStderr();
        std::string error;
        rare::FileStamp stamp;
        EXPECT_EQ(SaveSide(*job, LeftSide, rare::String(target), &error, &stamp),
                  ResultCode::SaveFailed);
        const std::string warning = testing::internal::GetCapturedStderr();
        EXPECT_NE(warning.find("WARNING! could not open '" + target + "'"), std::string::npos)
            << warning;
        EXPECT_EQ(error, c.error);
        // A failed save leaves the stamp unknown, so a caller cannot take it for that of a written
        // file.
        EXPECT_FALSE(stamp.IsKnown());
    }
    EXPECT_TRUE(Entries(folder / "locked").empty());
}

TEST(SaveSide, ThroughALinkTheLinkAndThePermissionsStay)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string real = folder / "real.txt", link = folder / "link.txt";
    WriteText(real, "old");
    // Has to be set explicitly: a replacement file created with default permissions would usually
    // show another mode, so 0640 afterwards means that the old mode was carried over.
    ASSERT_EQ(chmod(real.c_str(), 0640), 0);
    // The link's target is relative and is resolved from the folder that holds the link, not from
    // the current one.
    ASSERT_EQ(symlink("real.txt", link.c_str()), 0);
    auto job = Model();
    ASSERT_EQ(SaveSide(*job, RightSide, rare::String(link)), ResultCode::Done);
    struct stat info;
    // lstat looks at the link itself. With stat the link would be followed, and a link replaced by
    // a regular file could not be told from one that stayed.
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(real.c_str(), &info), 0);
    // The mask drops the bits for the file type, which st_mode holds along with the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadText(real), "a\nB\ne");
}

// The stamp a save answers is that of the file it left at the target, be
// it a new file renamed over the old one or the old file rewritten in place
// (a target with a second hard link): a later look finds it unchanged until
// someone else writes it.
TEST(SaveSide, AnswersTheStampOfTheFileItWrote)
{
    ScratchFolder folder;
    ASSERT_TRUE(folder.IsValid());
    const std::string renamed = folder / "renamed.txt", inPlace = folder / "in-place.txt";
    WriteText(renamed, "old");
    WriteText(inPlace, "old");
    // The second name is what makes this target a different case: renaming a new file over it
    // would leave second-name.txt with the old content.
    ASSERT_EQ(link(inPlace.c_str(), (folder / "second-name.txt").c_str()), 0);
    auto job = Model();
    for (const std::string &target : {renamed, inPlace, folder / "new.txt"}) {
        SCOPED_TRACE(target);
        // For new.txt there is no file yet, so here the later inequality compares the stamp with
        // that of a missing path.
        const rare::FileStamp before = rare::StampOfPath(rare::String(target));
        rare::FileStamp stamp;
        ASSERT_EQ(SaveSide(*job, LeftSide, rare::String(target), nullptr, &stamp),
                  ResultCode::Done);
        EXPECT_EQ(stamp, rare::StampOfPath(rare::String(target)));
        EXPECT_NE(stamp, before);
        EXPECT_FALSE(rare::FileChangedSince(rare::String(target), stamp));
        // The foreign text has 14 bytes and the saved left side 8, so the two contents differ in
        // length as well as in time of writing.
        WriteText(target, "someone else's");
        EXPECT_TRUE(rare::FileChangedSince(rare::String(target), stamp));
    }
}

} // namespace
