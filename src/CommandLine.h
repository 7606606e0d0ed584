// The command line of the lorrimax executable.
//
// Switches begin with "-" ("--name", "--name=value", "--name value" for a
// switch that needs a value, and a few short forms); "--" ends the switches,
// so a path that begins with "-" is given after it.  Everything that is not a
// switch is a path, kept in the order given.  Parsing only reads the
// arguments: checking the paths and running the mode is the caller's work.
//
// A line that names a mode switch (--help, --version, --report,
// --folder-report) is a headless line, read strictly by ParseCommandLine;
// any other line is the windows', read by ParseWindowsCommandLine, which
// never fails.  IsWindowsCommandLine tells which.
#pragma once

#include "src/engine/report/ReportLayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lmx {

// What the process does.  Windows is the default when no mode switch is
// given; every other mode runs headless and ends the process.
enum class RunMode { Windows, Help, Version, Report, FolderReport };

// Settings replaced for this run only; an unset member keeps the stored
// value.  Ranges are those of the settings store.
struct SettingsOverrides
{
    std::optional<int> ignoreBlanks; // 0, 1, 2
    std::optional<bool> ignoreEmptyLines;
    std::optional<bool> ignoreCase;
    std::optional<int> tabStop;         // 1..16
    std::optional<int> showLineNumbers; // 0 rows, 1 file lines, 2 none
    std::optional<bool> showWhiteSpace;
    std::optional<int> folderContent; // 0 none, 1 CompareQuick, 2 CompareFull
};

struct CommandLine
{
    RunMode mode = RunMode::Windows;
    ReportLayout report = ReportLayout::All;
    std::string output;     // --output, empty when not given
    bool recursive = false; // --recursive: the folder report goes into differing subfolders
    std::vector<std::string> paths;
    SettingsOverrides overrides;
    bool verbose = false; // --verbose: warning reports too, on standard error
};

// Exit codes of the headless modes, those of diff: no difference, some
// difference, trouble (including a usage error).
constexpr int ExitSame = 0;
constexpr int ExitDifferent = 1;
constexpr int ExitTrouble = 2;

// Fills `out` from the arguments after the program path.  A usage error
// (unknown switch, missing or bad value, a mode given twice, a mode with the
// wrong number of paths) answers false with a one-line `error`.
bool ParseCommandLine(int argc, const char *const *argv, CommandLine &out, std::string &error);

// True when no argument is a mode switch (an argument taken as a switch's
// value or given after "--" is none): the windows run, and their reading
// of the line is ParseWindowsCommandLine.
bool IsWindowsCommandLine(int argc, const char *const *argv);

// What the windows take from their command line.  Only the mode switches
// choose anything here: every other switch is unknown to the windows, the
// settings switches of the report modes included (the windows save the
// settings at exit, so a one-run change would become permanent).
struct WindowsCommandLine
{
    // Every path argument in the order given, empty ones left out; which of
    // them name existing files or folders, which two are compared and which
    // are reported (2121) is the windows' work.
    std::vector<std::string> paths;
    // Every switch argument as given ("--tab-stop=4", "-x"), in order, one
    // entry per argument: the windows show message 2120 for each with the
    // argument inserted, then go on.  A switch of the headless modes that
    // needs a value takes the next argument along ("--output FILE"), so its
    // value is no path.
    std::vector<std::string> unknownSwitches;
    // HOST or HOST:PORT of the last "srv=" argument before "--" (such an
    // argument is never a path); unset without one.
    std::optional<std::string> updateServer;
};

// The windows' reading of a line for which IsWindowsCommandLine holds.
WindowsCommandLine ParseWindowsCommandLine(int argc, const char *const *argv);

// The --help text, ending with a line break.
std::string UsageText();

} // namespace lmx
