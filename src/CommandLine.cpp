#include "src/CommandLine.h"

#include "rare/Printable.h"

#include <cstring>
#include <string_view>
#include <vector>

namespace lmx {

namespace {

// How a switch takes its value: never; optionally, only as "--name=value";
// always, as "--name=value" or as the next argument.
enum class ValueRule { None, Optional, Required };

// The headless modes that take a switch; on a line of the other mode it is
// a usage error.  (A --help or --version line lets every switch pass.)
enum class Takes { Both, Report, FolderReport };

using Apply = bool (*)(CommandLine &line, std::string_view value, std::string &error);

struct Switch
{
    const char *name; // long name without "--"
    char shortName;   // 0 when none
    ValueRule value;
    // Chooses a headless mode.  Every other switch belongs to the headless
    // modes only: on a windows line it is unknown.
    bool choosesMode;
    Takes takes;
    const char *usage; // the switch as the help shows it
    const char *help;  // the help prefixes "with --report: " and the like
    Apply apply;
};

bool SetMode(CommandLine &line, RunMode mode, std::string &error)
{
    if (line.mode != RunMode::Windows && line.mode != mode) {
        error = "only one of --help, --version, --report and --folder-report may be given";
        return false;
    }
    line.mode = mode;
    return true;
}

// Reads a whole decimal number in [low, high].
bool ParseRange(std::string_view text, int low, int high, int &out)
{
    if (text.empty() || text.size() > 6)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high)
        return false;
    out = v;
    return true;
}

// A flag's optional value: absent means on.
bool ParseFlag(std::string_view text, bool &out)
{
    if (text.empty() || text == "1" || text == "true" || text == "yes") {
        out = true;
        return true;
    }
    if (text == "0" || text == "false" || text == "no") {
        out = false;
        return true;
    }
    return false;
}

template<std::size_t N>
bool ParseWord(std::string_view text, const char *const (&words)[N], int &out)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text == words[i]) {
            out = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool ApplyFlag(std::optional<bool> &target, std::string_view value)
{
    bool on;
    if (!ParseFlag(value, on))
        return false;
    target = on;
    return true;
}

bool ApplyRange(std::optional<int> &target, std::string_view value, int low, int high)
{
    int v;
    if (!ParseRange(value, low, high, v))
        return false;
    target = v;
    return true;
}

const char *const ReportWords[] = {"all", "differences", "context"};
const char *const LineNumberWords[] = {"rows", "lines", "none"};
const char *const ContentWords[] = {"none", "quick", "full"};

// The switches, in the order the help lists them.  A new switch is one row
// here; its Apply checks the value and fills CommandLine.
const Switch Switches[] = {
    {"help", 'h', ValueRule::None, true, Takes::Both, "-h, --help", "show this help and exit",
     [](CommandLine &l, std::string_view, std::string &e) { return SetMode(l, RunMode::Help, e); }},
    {"version", 0, ValueRule::None, true, Takes::Both, "--version", "show the version and exit",
     [](CommandLine &l, std::string_view, std::string &e) {
         return SetMode(l, RunMode::Version, e);
     }},
    {"report", 0, ValueRule::Required, true, Takes::Report, "--report=all|differences|context",
     "compare the two files without windows and write an HTML report of every row, of the "
     "differences, or of the differences with three rows of context",
     [](CommandLine &l, std::string_view v, std::string &e) {
         int layout;
         if (!ParseWord(v, ReportWords, layout))
             return false;
         l.report = static_cast<ReportLayout>(layout);
         return SetMode(l, RunMode::Report, e);
     }},
    {"folder-report", 0, ValueRule::None, true, Takes::FolderReport, "--folder-report",
     "compare the two folders without windows and write an HTML report of their entries",
     [](CommandLine &l, std::string_view, std::string &e) {
         return SetMode(l, RunMode::FolderReport, e);
     }},
    {"recursive", 'r', ValueRule::None, false, Takes::FolderReport, "-r, --recursive",
     "also list the contents of the differing subfolders",
     [](CommandLine &l, std::string_view, std::string &) {
         l.recursive = true;
         return true;
     }},
    {"content", 0, ValueRule::Required, false, Takes::FolderReport, "--content=none|quick|full",
     "compare file contents not at all, byte by byte, or with diff",
     [](CommandLine &l, std::string_view v, std::string &) {
         int content;
         if (!ParseWord(v, ContentWords, content))
             return false;
         l.overrides.folderContent = content;
         return true;
     }},
    {"output", 'o', ValueRule::Required, false, Takes::Both, "-o, --output=FILE",
     "the report file (needed by --report and --folder-report)",
     [](CommandLine &l, std::string_view v, std::string &) {
         l.output = v;
         return !v.empty();
     }},
    {"verbose", 0, ValueRule::None, false, Takes::Both, "--verbose",
     "also write the program's warning reports to standard error",
     [](CommandLine &l, std::string_view, std::string &) { return l.verbose = true; }},
    {"ignore-blanks", 0, ValueRule::Required, false, Takes::Both, "--ignore-blanks=0|1|2",
     "white space: 0 compare it, 1 ignore all of it, 2 ignore changes in its amount",
     [](CommandLine &l, std::string_view v, std::string &) {
         return ApplyRange(l.overrides.ignoreBlanks, v, 0, 2);
     }},
    {"ignore-empty-lines", 0, ValueRule::Optional, false, Takes::Both, "--ignore-empty-lines[=0|1]",
     "ignore differences that consist of empty lines",
     [](CommandLine &l, std::string_view v, std::string &) {
         return ApplyFlag(l.overrides.ignoreEmptyLines, v);
     }},
    {"ignore-case", 0, ValueRule::Optional, false, Takes::Both, "--ignore-case[=0|1]",
     "ignore case",
     [](CommandLine &l, std::string_view v, std::string &) {
         return ApplyFlag(l.overrides.ignoreCase, v);
     }},
    {"tab-stop", 0, ValueRule::Required, false, Takes::Report, "--tab-stop=N",
     "tab width in characters, 1 to 16",
     [](CommandLine &l, std::string_view v, std::string &) {
         return ApplyRange(l.overrides.tabStop, v, 1, 16);
     }},
    {"line-numbers", 0, ValueRule::Required, false, Takes::Report, "--line-numbers=rows|lines|none",
     "number the report's rows, number each file's lines, or show no numbers",
     [](CommandLine &l, std::string_view v, std::string &) {
         int mode;
         if (!ParseWord(v, LineNumberWords, mode))
             return false;
         l.overrides.showLineNumbers = mode;
         return true;
     }},
    {"show-white-space", 0, ValueRule::Optional, false, Takes::Report, "--show-white-space[=0|1]",
     "mark tabs, spaces and line ends",
     [](CommandLine &l, std::string_view v, std::string &) {
         return ApplyFlag(l.overrides.showWhiteSpace, v);
     }},
};

const Switch *FindLong(std::string_view name)
{
    for (const Switch &s : Switches) {
        if (name == s.name)
            return &s;
    }
    return nullptr;
}

const Switch *FindShort(char name)
{
    for (const Switch &s : Switches) {
        if (s.shortName != 0 && s.shortName == name)
            return &s;
    }
    return nullptr;
}

bool ApplySwitch(const Switch &s, std::string_view shown, std::string_view value, CommandLine &out,
                 std::string &error)
{
    if (s.apply(out, value, error))
        return true;
    if (error.empty())
        error = "invalid value " + rare::QuotedName(value) + " for " + std::string(shown);
    return false;
}

// The mode switch of a headless report mode, as messages name it.
const char *ModeName(Takes mode)
{
    return mode == Takes::Report ? "--report" : "--folder-report";
}

// A switch given on a headless line, as a message names it.
struct GivenSwitch
{
    const Switch *known;
    std::string shown;
};

// Checks the paths and switches that the chosen mode needs, and that every
// switch given is one the mode takes.
bool CheckMode(const CommandLine &line, const std::vector<GivenSwitch> &given, std::string &error)
{
    if (line.mode != RunMode::Report && line.mode != RunMode::FolderReport)
        return true;
    const bool folders = line.mode == RunMode::FolderReport;
    const Takes takes = folders ? Takes::FolderReport : Takes::Report;
    const std::string mode = ModeName(takes);
    for (const GivenSwitch &s : given) {
        if (s.known->takes != Takes::Both && s.known->takes != takes) {
            error = "option " + rare::QuotedName(s.shown) + " is for " + ModeName(s.known->takes) +
                    ", not " + mode;
            return false;
        }
    }
    if (line.paths.size() != 2) {
        error = mode + (folders ? " needs two folders" : " needs two files");
        return false;
    }
    if (line.output.empty()) {
        error = mode + " needs --output FILE";
        return false;
    }
    return true;
}

// One argument as every parse reads it.
struct Argument
{
    std::string_view text;         // the whole argument (a null one reads as empty)
    bool isPath = false;           // not a switch: after "--", "-" alone, or no leading "-"
    bool afterEnd = false;         // given after "--"
    const Switch *known = nullptr; // the switch, when it is one of the table
    std::string shown;             // "--name" or "-x", as a message names it
    std::string_view value;        // the attached value ("--name=value", "-xvalue")
    bool hasValue = false;
};

// Walks the arguments after the program path.  Every parse reads them
// through this, so that all agree on which argument is a switch, a path or
// a switch's value.
class ArgumentReader
{
public:
    ArgumentReader(int argc, const char *const *argv)
        : argc_(argc)
        , argv_(argv)
    {}

    // The next argument; false after the last.  "--" itself is skipped.
    bool Next(Argument &out)
    {
        while (next_ < argc_) {
            out = Argument();
            out.text = argv_[next_] ? argv_[next_] : "";
            ++next_;
            out.afterEnd = switchesEnded_;
            if (switchesEnded_ || out.text.size() < 2 || out.text[0] != '-') {
                out.isPath = true;
                return true;
            }
            if (out.text == "--") {
                switchesEnded_ = true;
                continue;
            }
            ReadSwitch(out);
            return true;
        }
        return false;
    }

    // A known switch that needs a value and has none attached takes the
    // next argument whatever it is; false when there is none.
    bool TakeValue(Argument &arg)
    {
        if (next_ >= argc_ || !argv_[next_])
            return false;
        arg.value = argv_[next_++];
        arg.hasValue = true;
        return true;
    }
    // The same test: whether `arg` waits for the next argument as its value.
    static bool NeedsNextValue(const Argument &arg)
    {
        return arg.known && arg.known->value == ValueRule::Required && !arg.hasValue;
    }

private:
    static void ReadSwitch(Argument &out)
    {
        const std::string_view arg = out.text;
        if (arg[1] == '-') {
            const std::string_view body = arg.substr(2);
            const std::size_t equals = body.find('=');
            out.shown = "--" + std::string(body.substr(0, equals));
            out.known = FindLong(body.substr(0, equals));
            if (equals != std::string_view::npos) {
                out.value = body.substr(equals + 1);
                out.hasValue = true;
            }
        } else {
            out.shown = std::string(arg.substr(0, 2));
            out.known = FindShort(arg[1]);
            if (arg.size() > 2) {
                out.value = arg.substr(2);
                out.hasValue = true;
            }
        }
    }

    int argc_;
    const char *const *argv_;
    int next_ = 1;
    bool switchesEnded_ = false;
};

// The update server argument of the windows ("srv=HOST[:PORT]").
constexpr std::string_view ServerPrefix = "srv=";

} // namespace

bool ParseCommandLine(int argc, const char *const *argv, CommandLine &out, std::string &error)
{
    out = CommandLine();
    error.clear();
    ArgumentReader reader(argc, argv);
    Argument arg;
    std::vector<GivenSwitch> given;
    while (reader.Next(arg)) {
        if (arg.isPath) {
            out.paths.emplace_back(arg.text);
            continue;
        }
        if (!arg.known) {
            error = "unknown option " + rare::QuotedName(arg.shown);
            return false;
        }
        if (arg.known->value == ValueRule::None && arg.hasValue) {
            error = "option " + rare::QuotedName(arg.shown) + " takes no value";
            return false;
        }
        if (ArgumentReader::NeedsNextValue(arg) && !reader.TakeValue(arg)) {
            error = "option " + rare::QuotedName(arg.shown) + " needs a value";
            return false;
        }
        if (!ApplySwitch(*arg.known, arg.shown, arg.value, out, error))
            return false;
        given.push_back({arg.known, arg.shown});
    }
    return CheckMode(out, given, error);
}

bool IsWindowsCommandLine(int argc, const char *const *argv)
{
    ArgumentReader reader(argc, argv);
    Argument arg;
    while (reader.Next(arg)) {
        if (arg.known && arg.known->choosesMode)
            return false;
        if (ArgumentReader::NeedsNextValue(arg))
            reader.TakeValue(arg);
    }
    return true;
}

WindowsCommandLine ParseWindowsCommandLine(int argc, const char *const *argv)
{
    WindowsCommandLine out;
    ArgumentReader reader(argc, argv);
    Argument arg;
    while (reader.Next(arg)) {
        if (arg.text.empty())
            continue;
        if (arg.isPath) {
            // Before "--" only: after it every argument is a path, and a
            // file may well be named "srv=...".
            if (!arg.afterEnd && arg.text.substr(0, ServerPrefix.size()) == ServerPrefix)
                out.updateServer = std::string(arg.text.substr(ServerPrefix.size()));
            else
                out.paths.emplace_back(arg.text);
            continue;
        }
        // A switch of the headless modes still takes its value with it, so
        // that "--output FILE" does not leave FILE behind as a path.
        if (ArgumentReader::NeedsNextValue(arg))
            reader.TakeValue(arg);
        out.unknownSwitches.emplace_back(arg.text);
    }
    return out;
}

std::string UsageText()
{
    std::string text = "Usage: lorrimax [LEFT RIGHT]\n"
                       "       lorrimax --report=LAYOUT --output FILE [OPTION]... [--] LEFT RIGHT\n"
                       "       lorrimax --folder-report --output FILE [OPTION]... [--] LEFT RIGHT\n"
                       "Compare two text files or two folders.  Without a mode switch the "
                       "windows open:\ntwo files or two folders side by side, anything else an "
                       "empty file comparison.\nThe report modes run without a display and exit "
                       "with 0 when there is no\ndifference, 1 when there are differences and 2 "
                       "on trouble.\n\n";
    for (const Switch &s : Switches) {
        text += "  ";
        text += s.usage;
        text += "\n      ";
        if (!s.choosesMode && s.takes != Takes::Both)
            text += std::string("with ") + ModeName(s.takes) + ": ";
        text += s.help;
        text += '\n';
    }
    text += "  --\n      end of options: every later argument is a path\n";
    return text;
}

} // namespace lmx
