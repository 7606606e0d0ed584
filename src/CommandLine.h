// The command line of the lorrimax executable.
//
// Switches begin with "-" ("--name", "--name=value", "--name value" for a
// switch that needs a value, and a few short forms); "--" ends the switches,
// so a path that begins with "-" is given after it.  Everything that is not a
// switch is a path, kept in the order given.  Parsing only reads the
// arguments: checking the paths and running the mode is the caller's work.
#pragma once

#include "src/engine/report/ReportLayout.h"

#include <optional>
#include <string>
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

// The --help text, ending with a line break.
std::string UsageText();

} // namespace lmx
