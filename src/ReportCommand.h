// The headless report mode: compares two files and writes the HTML report.
#pragma once

#include "rare/String.h"
#include "src/CommandLine.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/platform/IniRegistry.h"

#include <string>

namespace lmx {

// Runs the comparison of line.paths on a worker thread, writes the report of
// line.report to line.output and answers ExitSame, ExitDifferent or
// ExitTrouble; trouble is named in one line on standard error.  Reads the
// settings, applies line.overrides for this run and never writes the store.
int RunReportCommand(const CommandLine &line);

// Shared by the headless modes.

// What a headless mode runs with, made ready by PrepareHeadlessRun.
struct HeadlessRun
{
    IniRegistry registry{QStringLiteral("Brenholt"), QStringLiteral("Lorrimax")};
    AppSettings settings;
    Colours colours;
    rare::String left; // line.paths[0] and [1], made full
    rare::String right;
};
// The set-up of every headless mode: warning reports as --verbose says, the
// profile `run.registry` installed (read, never written), the resource
// bundle, then the settings and colours with the run's overrides, and the
// full paths.  False, after one line on standard error, when a path or the
// output is not valid UTF-8 or the bundle cannot be loaded.
bool PrepareHeadlessRun(const CommandLine &line, HeadlessRun &run);
// The user's settings and colours, read from the store and never written.
void LoadSettings(AppSettings &settings, Colours &colours);
// The settings replaced for this run only.
void ApplyOverrides(const SettingsOverrides &overrides, AppSettings &settings);
// One line on standard error, prefixed with the program's name.
void Complain(const std::string &message);
std::string Quoted(const rare::String &path);

} // namespace lmx
