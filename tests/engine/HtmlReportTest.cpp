#include "src/engine/report/HtmlReport.h"

#include "rare/CancelFlag.h"
#include "rare/Resources.h"
#include "src/engine/text/TextComparisonJob.h"
#include "tests/engine/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using lmx::ReportLayout;
using lmx::RowKind;

// One row of a hand-made comparison: its kind and its lines (with their line
// ends; null where the side has no line).
struct RowSpec
{
    RowKind kind;
    const char *left;
    const char *right;
};

// A finished comparison built from rows, without running diff: the lines go
// into the job's buffers and the rows point into them, as the model's do.
std::unique_ptr<lmx::TextComparisonJob> MakeJob(const std::vector<RowSpec> &rows)
{
    auto job = std::make_unique<lmx::TextComparisonJob>(u"/l/left.txt", u"/r/right.txt",
                                                        lmx::ComparisonSettings());
    for (int side : {lmx::LeftSide, lmx::RightSide}) {
        std::string all;
        for (const RowSpec &r : rows) {
            if (const char *line = side == lmx::LeftSide ? r.left : r.right)
                all += line;
        }
        job->size[side] = static_cast<std::int32_t>(all.size());
        job->buffer[side].reset(new char[all.size() + 1]);
        std::memcpy(job->buffer[side].get(), all.c_str(), all.size() + 1);
    }
    std::size_t offset[3] = {};
    for (const RowSpec &r : rows) {
        auto row = std::make_unique<lmx::TextRow>(r.kind);
        for (int side : {lmx::LeftSide, lmx::RightSide}) {
            const char *line = side == lmx::LeftSide ? r.left : r.right;
            if (!line)
                continue;
            const char *start = job->buffer[side].get() + offset[side];
            offset[side] += std::strlen(line);
            row->SetLine(side, start,
                         lmx::NextLine(start, job->buffer[side].get() + job->size[side]).length);
        }
        job->items.push_back(std::move(row));
    }
    job->NumberLines();
    return job;
}

// Rows of equal lines "same N\n".
std::vector<RowSpec> SameRows(int count, std::vector<std::string> &storage)
{
    std::vector<RowSpec> rows;
    storage.reserve(storage.size() + count);
    for (int i = 0; i < count; ++i) {
        storage.push_back("same " + std::to_string(i) + "\n");
        rows.push_back({RowKind::Same, storage.back().c_str(), storage.back().c_str()});
    }
    return rows;
}

class HtmlReportTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rare::SetResourceStrings({{2013, u"\\0 \\1"},
                                  {2015, u"difference"},
                                  {2016, u"differences"},
                                  {2129, u"made \\0"}});
        char pattern[] = "/tmp/lmx-report-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder_ = pattern;
        options_.time = 1; // a fixed moment; the test table shows only its date
    }
    void TearDown() override
    {
        ASSERT_EQ(std::system(("rm -rf '" + folder_ + "'").c_str()), 0);
        rare::SetResourceStrings({});
    }

    // The page of `layout`, or "" when it could not be written.
    std::string Report(const lmx::TextComparisonJob &job, ReportLayout layout,
                       const rare::String &left = u"/l/left.txt",
                       const rare::String &right = u"/r/right.txt")
    {
        const std::string path = folder_ + "/report.html";
        if (!lmx::WriteReport(layout, job, left, right, rare::String(path.c_str()), options_))
            return "";
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The page without its head and end.
    std::string Body(const lmx::TextComparisonJob &job, ReportLayout layout)
    {
        const std::string page = Report(job, layout);
        const std::size_t start = page.find("</TR>\n\n", page.find("right.txt</A>")) + 7;
        const std::size_t end = page.rfind("</TABLE>\n</BODY>");
        return start == std::string::npos + 7 || end == std::string::npos
                   ? "(no page)"
                   : page.substr(start, end - start);
    }

    // The chunks of a body and the row numbers of their rows: "| 1 2| 7 8".
    static std::string Outline(const std::string &body)
    {
        std::string outline;
        std::istringstream lines(body);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("<TR><TD><TABLE", 0) == 0) {
                outline += "|";
            } else if (line.rfind("<TR><TD VALIGN", 0) == 0) {
                std::size_t at = line.find("<CODE>") + 6;
                while (line.compare(at, 6, "&nbsp;") == 0)
                    at += 6;
                outline += " " + line.substr(at, line.find('&', at) - at);
            }
        }
        return outline;
    }

    static int Count(const std::string &text, const std::string &piece)
    {
        int n = 0;
        for (std::size_t at = text.find(piece); at != std::string::npos;
             at = text.find(piece, at + 1))
            ++n;
        return n;
    }

    std::string folder_;
    lmx::ReportOptions options_;
};

constexpr char Same[] = "<TD VALIGN=\"top\" BGCOLOR=\"#FFFFFF\"><CODE>";
constexpr char Left[] = "<TD VALIGN=\"top\" BGCOLOR=\"#C0DCC0\"><CODE>";
constexpr char Right[] = "<TD VALIGN=\"top\" BGCOLOR=\"#A6CAF0\"><CODE>";
constexpr char Change[] = "<TD VALIGN=\"top\" BGCOLOR=\"#F0CAA6\"><CODE>";
constexpr char Empty[] = "<TD VALIGN=\"top\" BGCOLOR=\"#F4F4F4\"><CODE>";
constexpr char End[] = "</CODE></TD>";

TEST_F(HtmlReportTest, WholePageOfEveryRowKind)
{
    auto job = MakeJob({{RowKind::Same, "a<b&c\n", "a<b&c\n"},
                        {RowKind::LeftOnly, "gone\n", nullptr},
                        {RowKind::RightOnly, nullptr, "new\n"},
                        {RowKind::Different, "x\ty\n", "x  y"}});
    options_.showLineNumbers = 1;
    const std::string page = Report(*job, ReportLayout::All);
    const std::string expected =
        std::string("<HTML>\n<HEAD>\n"
                    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                    "<TITLE>/l/left.txt, /r/right.txt</TITLE>\n</HEAD>\n"
                    "<BODY BGCOLOR=\"#FFFFFF\">\n"
                    "<TABLE BORDER=\"0\" CELLSPACING=\"0\" CELLPADDING=\"0\">\n"
                    "<TR><TD ALIGN=\"center\" COLSPAN=\"2\"><B>3 differences</B> (made ") +
        page.substr(page.find("(made ") + 6, page.find(")</TD>") - page.find("(made ") - 6) +
        ")</TD></TR>\n\n"
        "<TR><TD WIDTH=\"50%\"><TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD ALIGN=\"center\">"
        "<A HREF=\"file:///l/left.txt\">/l/left.txt</A></TD></TR></TABLE></TD>\n"
        "<TD WIDTH=\"50%\"><TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD ALIGN=\"center\">"
        "<A HREF=\"file:///r/right.txt\">/r/right.txt</A></TD></TR></TABLE></TD></TR>\n\n" +
        "<TR>" + Same + "1&nbsp;a&lt;b&amp;c&nbsp;" + End + Same + "1&nbsp;a&lt;b&amp;c&nbsp;" +
        End + "</TR>\n" + "<TR>" + Left + "2&nbsp;gone&nbsp;" + End + Empty + "&nbsp;&nbsp;&nbsp;" +
        End + "</TR>\n" + "<TR>" + Empty + "&nbsp;&nbsp;&nbsp;" + End + Right + "2&nbsp;new&nbsp;" +
        End + "</TR>\n" + "<TR>" + Change + "3&nbsp;x&nbsp; &nbsp;y&nbsp;" + End + Change +
        "3&nbsp;x&nbsp; y" + End + "</TR>\n" + "</TABLE>\n</BODY>\n</HTML>\n";
    EXPECT_EQ(page, expected);
    EXPECT_EQ(page.find('\r'), std::string::npos);
}

TEST_F(HtmlReportTest, IdenticalFiles)
{
    std::vector<std::string> storage;
    auto job = MakeJob(SameRows(4, storage));
    const std::string all = Report(*job, ReportLayout::All);
    EXPECT_EQ(Count(all, Same), 8);
    EXPECT_NE(all.find("<B>0 differences</B>"), std::string::npos);
    for (ReportLayout layout : {ReportLayout::Differences, ReportLayout::Context})
        EXPECT_EQ(Body(*job, layout), "");
}

TEST_F(HtmlReportTest, OneDifferenceIsSingular)
{
    auto job = MakeJob({{RowKind::Different, "a\n", "b\n"}});
    EXPECT_NE(Report(*job, ReportLayout::All).find("<B>1 difference</B>"), std::string::npos);
}

TEST_F(HtmlReportTest, RowNumbersArePaddedToTheRowCountsWidth)
{
    std::vector<std::string> storage;
    auto job = MakeJob(SameRows(100, storage));
    options_.showLineNumbers = 0;
    const std::string body = Body(*job, ReportLayout::All);
    EXPECT_NE(body.find(std::string(Same) + "&nbsp;&nbsp;7&nbsp;same 6&nbsp;"), std::string::npos);
    EXPECT_NE(body.find(std::string(Same) + "100&nbsp;same 99&nbsp;"), std::string::npos);
    options_.showLineNumbers = 2;
    EXPECT_NE(Body(*job, ReportLayout::All).find(std::string(Same) + "same 6&nbsp;"),
              std::string::npos);
}

TEST_F(HtmlReportTest, MergeFlagsChooseTheShownText)
{
    auto job = MakeJob({{RowKind::Different, "left\n", "right\n"}});
    job->RowAt(0)->flags[lmx::LeftSide] = lmx::RowFlag::Removed;
    job->RowAt(0)->flags[lmx::RightSide] = lmx::RowFlag::OtherLine;
    EXPECT_EQ(Body(*job, ReportLayout::All), std::string("<TR>") + Change + "&nbsp;" + End +
                                                 Change + "left&nbsp;" + End + "</TR>\n");

    // A row that edits took out shows empty cells on both sides.
    job->RowAt(0)->kind = RowKind::Removed;
    job->RowAt(0)->flags = {};
    for (const int side : {lmx::LeftSide, lmx::RightSide})
        job->RowAt(0)->SetLine(side, nullptr, 0);
    EXPECT_EQ(Body(*job, ReportLayout::All),
              std::string("<TR>") + Empty + "&nbsp;" + End + Empty + "&nbsp;" + End + "</TR>\n");
}

TEST_F(HtmlReportTest, DifferencesLayoutHeadsEachBlock)
{
    auto job = MakeJob({{RowKind::Same, "s\n", "s\n"},
                        {RowKind::LeftOnly, "l1\n", nullptr},
                        {RowKind::LeftOnly, "l2\n", nullptr},
                        {RowKind::RightOnly, nullptr, "r\n"},
                        {RowKind::Same, "t\n", "t\n"}});
    const std::string body = Body(*job, ReportLayout::Differences);
    const std::string headLeft2 = "<TR><TD><TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD "
                                  "ALIGN=\"center\"><B>Line 2</B></TD></TR></TABLE></TD>\n";
    const std::string noLineRight =
        "<TD><TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD>&nbsp;</TD></TR></TABLE></TD></TR>\n";
    const std::string noLineLeft =
        "<TR><TD><TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD>&nbsp;</TD></TR></TABLE></TD>\n";
    const std::string headRight2 = "<TD><TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD "
                                   "ALIGN=\"center\"><B>Line 2</B></TD></TR></TABLE></TD></TR>\n";
    EXPECT_EQ(body.find(headLeft2 + noLineRight), 0u) << body;
    EXPECT_NE(body.find(noLineLeft + headRight2), std::string::npos) << body;
    EXPECT_EQ(Count(body, "<B>Line"), 2);
    EXPECT_EQ(Count(body, "</TR>\n"), 2 + 3);
}

TEST_F(HtmlReportTest, ContextLayoutChunks)
{
    // Rows as a string of kinds: s Same, d Different, r Removed.
    struct Case
    {
        const char *rows;
        std::vector<std::pair<int, int>> chunks; // first and last row of each chunk
    } cases[] = {
        {"ssssssssssdssssssssssssssssssss", {{7, 13}}},
        {"sdsssssds", {{0, 8}}},          // five unchanged rows between: one chunk
        {"sdssssssds", {{0, 4}, {5, 9}}}, // six: two chunks
        {"dsssssssss", {{0, 3}}},
        {"ssssssssd", {{5, 8}}},
        {"ssssrrrrrrssd", {{7, 12}}}, // a long Removed block is context too
        {"sssssss", {}},
    };
    for (const Case &c : cases) {
        std::vector<RowSpec> rows;
        std::vector<std::string> storage(std::strlen(c.rows));
        for (std::size_t i = 0; c.rows[i]; ++i) {
            storage[i] = std::to_string(i) + "\n";
            const char *line = storage[i].c_str();
            rows.push_back(c.rows[i] == 'd'   ? RowSpec{RowKind::Different, line, "x\n"}
                           : c.rows[i] == 'r' ? RowSpec{RowKind::Removed, nullptr, nullptr}
                                              : RowSpec{RowKind::Same, line, line});
        }
        auto job = MakeJob(rows);
        options_.showLineNumbers = 0;
        std::string expected;
        for (auto [first, last] : c.chunks) {
            expected += "|";
            for (int row = first; row <= last; ++row)
                expected += " " + std::to_string(row + 1);
        }
        EXPECT_EQ(Outline(Body(*job, ReportLayout::Context)), expected) << c.rows;
    }
}

TEST_F(HtmlReportTest, ContextChunkHeadNamesItsFirstRowsLines)
{
    std::vector<std::string> storage;
    std::vector<RowSpec> rows = SameRows(10, storage);
    rows.push_back({RowKind::LeftOnly, "only\n", nullptr});
    std::vector<std::string> more;
    for (const RowSpec &r : SameRows(20, more))
        rows.push_back(r);
    auto job = MakeJob(rows);
    const std::string body = Body(*job, ReportLayout::Context);
    EXPECT_EQ(body.find("<TR><TD><TABLE BORDER=\"1\" WIDTH=\"100%\"><TR><TD ALIGN=\"center\"><B>"
                        "Line 8</B>"),
              0u)
        << body;
    EXPECT_NE(body.find("<B>Line 8</B></TD></TR></TABLE></TD></TR>\n"), std::string::npos);
    EXPECT_EQ(Count(body, "<TR><TD VALIGN"), 7);
}

TEST_F(HtmlReportTest, PathsNeverBecomeMarkup)
{
    auto job = MakeJob({{RowKind::Same, "a\n", "a\n"}});
    const std::string page =
        Report(*job, ReportLayout::All, u"/t/<script>a&b.txt", u"/t/\"q\" \u00e9.txt");
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find("<TITLE>/t/&lt;script&gt;a&amp;b.txt, /t/&quot;q&quot; \xC3\xA9.txt"),
              std::string::npos);
    EXPECT_NE(page.find("<A HREF=\"file:///t/%3Cscript%3Ea%26b.txt\">/t/&lt;script&gt;a&amp;b.txt"),
              std::string::npos);
    EXPECT_NE(page.find("<A HREF=\"file:///t/%22q%22%20%C3%A9.txt\">"), std::string::npos);
}

TEST_F(HtmlReportTest, UnwritableTargetKeepsTheOldReport)
{
    auto job = MakeJob({{RowKind::Same, "a\n", "a\n"}});
    const std::string target = folder_ + "/missing/report.html";
    std::string error;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lmx::WriteReport(ReportLayout::All, *job, u"/a", u"/b",
                                  rare::String(target.c_str()), options_, &error));
    const std::string warning = testing::internal::GetCapturedStderr();
    EXPECT_NE(warning.find("could not open '" + target + "'"), std::string::npos) << warning;
    EXPECT_EQ(error, "No such file or directory");
}

// A run told to stop (a termination signal in the headless modes) drops the
// page it was making: the old report stays, and no temporary file does.
TEST_F(HtmlReportTest, StopRequestKeepsTheOldReport)
{
    auto job = MakeJob({{RowKind::Different, "a\n", "b\n"}});
    const std::string target = folder_ + "/report.html";
    lmxtest::WriteText(target, "old report");
    rare::CancelFlag stop;
    stop.Request();
    lmx::ReportOptions options = options_;
    options.stop = &stop;
    EXPECT_FALSE(lmx::WriteReport(ReportLayout::All, *job, u"/a", u"/b",
                                  rare::String(target.c_str()), options));
    EXPECT_EQ(lmxtest::ReadText(target), "old report");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);
}

// Long pages are made on several threads: the rows still come in order.
TEST_F(HtmlReportTest, LongPagesKeepTheRowOrder)
{
    std::vector<std::string> storage;
    std::vector<RowSpec> rows = SameRows(40000, storage);
    for (int i = 100; i < 40000; i += 997)
        rows[static_cast<std::size_t>(i)].kind = RowKind::Different;
    auto job = MakeJob(rows);
    options_.showLineNumbers = 0;
    std::string expected;
    for (int row = 1; row <= 40000; ++row)
        expected += " " + std::to_string(row);
    EXPECT_EQ(Outline(Body(*job, ReportLayout::All)), expected);
}

} // namespace
