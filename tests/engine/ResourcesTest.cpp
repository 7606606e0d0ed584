/*
 * Checks how resource strings are looked up and filled in, how the text format of the string table
 * is parsed, and whether the real table covers the ids in use. The lookup tests install small
 * tables in process-wide state, which the fixture empties afterwards. The table tests parse text
 * into a local table and leave that state alone. Two of them read resources/strings.txt from the
 * source tree: one compares it with the list of named ids, the other scans the source folders line
 * by line for ids written as numbers.
 */
#include "rare/Resources.h"
#include "src/engine/StringIds.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

using rare::String;
using rare::StringTable;

namespace {

// Installs a small table for one test and empties it afterwards.
class ResourcesTest : public ::testing::Test
{
protected:
    void TearDown() override { rare::SetResourceStrings({}); }
};

// The two parts are joined as plain strings, so the root must end with a separator. A file that
// cannot be opened gives an empty string, not an error. Binary mode hands the parser the bytes as
// they are on disk.
std::string ReadSourceFile(const char *relative)
{
    std::ifstream in(std::string(LMX_SOURCE_ROOT) + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::size_t SkipSpaces(const std::string &line, std::size_t at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t'))
        ++at;
    return at;
}

// The decimal number at `at` (after blanks), or -1.
int NumberAt(const std::string &line, std::size_t at)
{
    at = SkipSpaces(line, at);
    // -1 doubles as "no digit seen yet", which keeps a real 0 apart from no number. For "12" the
    // value goes -1, 1, 12.
    int value = -1;
    while (at < line.size() && line[at] >= '0' && line[at] <= '9')
        value = (value < 0 ? 0 : value * 10) + (line[at++] - '0');
    return value;
}

bool IsWordChar(char c)
{
    // The cast is needed because isalnum is undefined for negative values, which a byte of a UTF-8
    // character has where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Ids a source line names by number: "LoadResString...(N" and
// "constexpr int ...Id = N".
std::vector<int> NumberedIds(const std::string &line)
{
    std::vector<int> ids;
    for (std::size_t at = line.find("LoadResString"); at != std::string::npos;
         at = line.find("LoadResString", at + 1)) {
        // Runs on to the end of the identifier, so longer names count too:
        // "LoadResStringFormatted(2, x)" gives 2. A call whose argument is a name gives -1 from
        // NumberAt and is left out.
        std::size_t end = at;
        while (end < line.size() && IsWordChar(line[end]))
            ++end;
        end = SkipSpaces(line, end);
        if (end < line.size() && line[end] == '(') {
            if (const int id = NumberAt(line, end + 1); id >= 0)
                ids.push_back(id);
        }
    }
    const std::size_t declaration = line.find("constexpr int ");
    if (declaration != std::string::npos) {
        // 14 is the length of "constexpr int ", so `end` starts at the first character of the
        // declared name.
        std::size_t end = declaration + 14;
        while (end < line.size() && IsWordChar(line[end]))
            ++end;
        const std::size_t equals = SkipSpaces(line, end);
        // The name must end in "Id" and be followed by "=": "constexpr int TitleId = 7;" gives 7,
        // while a constant named Width is ignored. The test for 2 comes first so that the
        // subtraction cannot wrap around.
        if (end >= 2 && line.compare(end - 2, 2, "Id") == 0 && equals < line.size() &&
            line[equals] == '=') {
            if (const int id = NumberAt(line, equals + 1); id >= 0)
                ids.push_back(id);
        }
    }
    return ids;
}

} // namespace

TEST_F(ResourcesTest, MissingIdGivesQuestionMarks)
{
    rare::SetResourceStrings({{1, u"one"}});
    EXPECT_EQ(rare::LoadResString(1), String(u"one"));
    EXPECT_EQ(rare::LoadResString(2), String(u"???"));
    EXPECT_EQ(rare::LoadResStringFormatted(2, String(u"x")), String(u"???"));
    EXPECT_FALSE(rare::HasResString(2));
}

TEST_F(ResourcesTest, InsertionMarksAreReplacedOnceAndInOrder)
{
    // Each doubled backslash is one backslash in the text, so the marks are \0, \1 and so on.
    rare::SetResourceStrings({
        {1, u"Found \\0 \\1"},
        {2, u"\\0 and \\0"},
        {3, u"\\0 gap \\2"},
        {4, u"\\1 before \\0"},
        {5, u"no marks"},
    });
    struct Case
    {
        int id;
        std::vector<String> args;
        const char16_t *expected;
    };
    // Id 2 shows that an argument fills the first of two equal marks and the second stays. In id 3
    // there is no \1, and \2 then stays unfilled although a third argument is given. Id 4 shows
    // that arguments go by the mark's number, not by its place in the text.
    const Case cases[] = {
        {1, {u"3", u"files"}, u"Found 3 files"},
        {2, {u"a", u"b"}, u"a and \\0"},
        {3, {u"a", u"b", u"c"}, u"a gap \\2"},
        {4, {u"first", u"second"}, u"second before first"},
        {5, {u"x"}, u"no marks"},
        // An argument that holds a mark is inserted as it stands.
        {1, {u"C:\\1", u"files"}, u"Found C:\\1 files"},
        {1, {u"only"}, u"Found only \\1"},
    };
    for (const Case &c : cases) {
        String actual;
        // The arguments are separate parameters, so their number is fixed in each call and the
        // list has to be spread out by hand.
        if (c.args.size() == 1)
            actual = rare::LoadResStringFormatted(c.id, c.args[0]);
        else if (c.args.size() == 2)
            actual = rare::LoadResStringFormatted(c.id, c.args[0], c.args[1]);
        else
            actual = rare::LoadResStringFormatted(c.id, c.args[0], c.args[1], c.args[2]);
        EXPECT_EQ(actual, String(c.expected)) << "id " << c.id;
    }
}

TEST(StringTableFormat, EntriesEscapesAndComments)
{
    // Begins with a byte order mark and mixes CR LF with LF; the last line has no line end. The
    // literal is split before "e" because a hex escape takes in every hex digit that follows, and
    // e is one.
    const std::string source = "\xEF\xBB\xBF# comment\r\n"
                               "\n"
                               "10\tplain text\r\n"
                               "11\ttab\\there\\nnew line \\\\ backslash\n"
                               "12\tmark \\0 and \\q stay\n"
                               "13\t\n"
                               "14\tGr\xC3\xBC\xC3\x9F"
                               "e";
    StringTable table;
    std::string error;
    ASSERT_TRUE(rare::ParseStringTable(source, table, error)) << error;
    // The comment and the blank line make no entry, but id 13 with its empty text does.
    EXPECT_EQ(table.size(), 5u);
    EXPECT_EQ(table[10], String(u"plain text"));
    EXPECT_EQ(table[11], String(u"tab\there\nnew line \\ backslash"));
    EXPECT_EQ(table[12], String(u"mark \\0 and \\q stay"));
    EXPECT_EQ(table[13], String(u""));
    EXPECT_EQ(table[14], String(u"Grüße"));
}

TEST(StringTableFormat, MalformedLinesAreRejected)
{
    // In turn: no tab after the number, an id that is not a number, the same id twice, a negative
    // id, and no id at all.
    const char *const bad[] = {"10 no tab\n", "x1\ttext\n", "10\ta\n10\tb\n", "-5\ttext\n",
                               "\ttext\n"};
    for (const char *source : bad) {
        StringTable table;
        std::string error;
        EXPECT_FALSE(rare::ParseStringTable(source, table, error)) << source;
        EXPECT_FALSE(error.empty()) << source;
    }
}

// Every string the program asks for has its text in the bundle's table, and
// the texts keep the insertion marks their callers fill.
TEST(StringTableFormat, BundleTableHoldsEveryIdTheProgramUses)
{
    StringTable table;
    std::string error;
    ASSERT_TRUE(rare::ParseStringTable(ReadSourceFile("resources/strings.txt"), table, error))
        << error;
    for (const int id : lmx::AllStringIds)
        EXPECT_TRUE(table.count(id)) << "string " << id << " is missing";
    // `marks` is a count and the marks are numbered from 0, so 2 demands both \0 and \1 in the
    // text.
    const struct
    {
        int id;
        int marks;
    } marked[] = {
        {lmx::StrTwoSidesTitle, 2},       {lmx::StrThreeSidesTitle, 3},
        {lmx::StrDifferenceCount, 2},     {lmx::StrUndoAction, 1},
        {lmx::StrRedoAction, 1},          {lmx::StrNotFileOrFolder, 1},
        {lmx::StrSaveChangesQuestion, 1}, {lmx::StrPrintPageNumber, 2},
        {lmx::StrReportDateTime, 2},      {lmx::StrPrintHeader, 2},
        {lmx::StrUpdateSizeKilobytes, 1}, {lmx::StrUpdateSizeMegabytes, 1},
        {lmx::StrPrintingPageNumber, 1},
    };
    for (const auto &m : marked) {
        for (int i = 0; i < m.marks; ++i) {
            const String mark = String(u"\\") + String(std::to_string(i));
            EXPECT_GE(table[m.id].Find(mark), 0) << "string " << m.id << " lacks " << mark;
        }
    }
}

// Code that names a string id by number (a local "constexpr int ...Id = N"
// or a literal passed to LoadResString) must find it in the table too.
TEST(StringTableFormat, NumberedIdsInTheSourcesExist)
{
    StringTable table;
    std::string error;
    ASSERT_TRUE(rare::ParseStringTable(ReadSourceFile("resources/strings.txt"), table, error));
    int seen = 0;
    for (const char *folder : {"src", "gui", "rare"}) {
        const std::filesystem::path root = std::filesystem::path(LMX_SOURCE_ROOT) / folder;
        // A folder that is not there is passed over; iterating over it would throw.
        if (!std::filesystem::is_directory(root))
            continue;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(root)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h")
                continue;
            std::ifstream in(entry.path());
            std::string line;
            for (int lineNo = 1; std::getline(in, line); ++lineNo) {
                for (const int id : NumberedIds(line)) {
                    ++seen;
                    EXPECT_TRUE(table.count(id))
                        << entry.path().string() << ":" << lineNo << " asks for string " << id;
                }
            }
        }
    }
    // The number of ids found goes into the test's report and is not checked, so sources without
    // any numbered id pass.
    RecordProperty("numberedIds", seen);
}
