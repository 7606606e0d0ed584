/*
 * Checks the two steps the windows take with a command line: IsWindowsCommandLine decides whether
 * the line is theirs at all, and ParseWindowsCommandLine sorts its arguments into paths, unknown
 * switches and an update server. Each table row passes through Argv, which gives plain strings the
 * shape of main's parameters.
 */
#include "src/CommandLine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using lmx::WindowsCommandLine;
using Strings = std::vector<std::string>;

namespace {

// The arguments with a program path in front, as main receives them.
class Argv
{
public:
    // The pointers are taken from the member copy, not from the parameter, so they stay valid as
    // long as this object does, even when it was built from a temporary list.
    explicit Argv(const Strings &args)
        : args_(args)
    {
        pointers_.push_back("lorrimax");
        for (const std::string &a : args_)
            pointers_.push_back(a.c_str());
        pointers_.push_back(nullptr);
    }
    // Leaves out the closing null pointer, as argc does: for {"a", "b"} there are four pointers
    // and the count is 3.
    int Count() const { return static_cast<int>(pointers_.size()) - 1; }
    const char *const *Values() const { return pointers_.data(); }

private:
    Strings args_;
    std::vector<const char *> pointers_;
};

// Brackets show where each argument begins and ends in a failure message: {"-o", "a b"} becomes
// "[-o] [a b]".
std::string Joined(const Strings &args)
{
    std::string text;
    for (const std::string &a : args)
        text += (text.empty() ? "" : " ") + ("[" + a + "]");
    return text;
}

} // namespace

// A headless mode counts only where it stands as a switch. "--frobnicate --version" is headless
// because an unknown switch takes no value, while "-o" and "--tab-stop" swallow the next argument,
// so a mode after them is just their value. After "--" everything is a path.
TEST(CommandLine, WhichLinesAreTheWindows)
{
    const struct
    {
        Strings args;
        bool windows;
    } cases[] = {
        {{}, true},
        {{"a", "b"}, true},
        {{"--frobnicate", "-x", "a", "b"}, true},
        {{"--tab-stop=4", "a", "b"}, true},
        {{"--help"}, false},
        {{"-h"}, false},
        {{"--version"}, false},
        {{"--report=all", "-o", "o", "a", "b"}, false},
        {{"--folder-report"}, false},
        {{"--report=bogus", "a", "b"}, false}, // a bad mode is the headless parse's error
        {{"--help=yes"}, false},
        {{"--frobnicate", "--version"}, false},
        {{"-o", "--report=all", "a", "b"}, true}, // the value of -o, not a switch
        {{"--tab-stop", "--help"}, true},
        {{"-o--help"}, true},
        {{"--", "--help"}, true}, // a path
    };
    for (const auto &c : cases) {
        const Argv argv(c.args);
        EXPECT_EQ(lmx::IsWindowsCommandLine(argv.Count(), argv.Values()), c.windows)
            << Joined(c.args);
    }
}

// The rows fix which switches consume the argument after them. "-o out.html" and "--content full"
// lose their values and only the switch is listed, whereas "--frob a" leaves "a" as a path. A
// value joined to its switch stays with it, so "--output=x" is listed whole. Repeated switches are
// listed again, not merged.
TEST(CommandLine, WindowsLineKeepsPathsAndListsEverySwitch)
{
    const struct
    {
        const char *name;
        Strings args;
        Strings paths;
        Strings unknown;
        // Optional, so that a line without "srv=" can be told from one that names a server.
        std::optional<std::string> server;
    } cases[] = {
        {"two paths", {"a", "b"}, {"a", "b"}, {}, {}},
        {"every path, in order", {"c", "a", "b"}, {"c", "a", "b"}, {}, {}},
        {"unknown switches once per argument, in order",
         {"-x", "a", "--frobnicate", "b", "-x"},
         {"a", "b"},
         {"-x", "--frobnicate", "-x"},
         {}},
        {"an unknown switch takes no value along", {"--frob", "a"}, {"a"}, {"--frob"}, {}},
        {"settings switches are unknown, good values or bad",
         {"--tab-stop=4", "--ignore-case", "--ignore-blanks", "1", "--tab-stop=99", "a", "b"},
         {"a", "b"},
         {"--tab-stop=4", "--ignore-case", "--ignore-blanks", "--tab-stop=99"},
         {}},
        {"headless switches take their value along",
         {"-o", "out.html", "--output=x", "-r", "--verbose", "--content", "full", "-ofile", "a"},
         {"a"},
         {"-o", "--output=x", "-r", "--verbose", "--content", "-ofile"},
         {}},
        {"a value missing at the end", {"a", "--line-numbers"}, {"a"}, {"--line-numbers"}, {}},
        {"the server is no path, the last one wins",
         {"srv=host:8080", "a", "srv=other", "b"},
         {"a", "b"},
         {},
         "other"},
        {"an empty server", {"srv=", "a"}, {"a"}, {}, ""},
        {"after -- everything is a path",
         {"srv=x", "--", "srv=y", "-z", "--"},
         {"srv=y", "-z", "--"},
         {},
         "x"},
        {"empty arguments are skipped", {"", "a", "", "b"}, {"a", "b"}, {}, {}},
        {"a lone dash is a path", {"-", "a"}, {"-", "a"}, {}, {}},
        {"a path that begins with srv is a path",
         {"srvx", "server=1"},
         {"srvx", "server=1"},
         {},
         {}},
    };
    for (const auto &c : cases) {
        const Argv argv(c.args);
        const WindowsCommandLine line = lmx::ParseWindowsCommandLine(argv.Count(), argv.Values());
        EXPECT_EQ(line.paths, c.paths) << c.name;
        EXPECT_EQ(line.unknownSwitches, c.unknown) << c.name;
        EXPECT_EQ(line.updateServer, c.server) << c.name;
    }
}

TEST(CommandLine, NullArgumentsAreSkippedByTheWindows)
{
    // The count passed below is 5, so the nulls at positions 1 and 3 lie among the arguments and
    // must be stepped over; the last one is the usual terminator outside the count.
    const char *const argv[] = {"lorrimax", nullptr, "a", nullptr, "b", nullptr};
    const WindowsCommandLine line = lmx::ParseWindowsCommandLine(5, argv);
    EXPECT_EQ(line.paths, (Strings{"a", "b"}));
    EXPECT_TRUE(line.unknownSwitches.empty());
}
