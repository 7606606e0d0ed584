// The headless report mode: compares two files and writes the HTML report.
#pragma once

#include "rare/String.h"
#include "src/CommandLine.h"
#include "src/TerminationWatch.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/platform/StartUp.h"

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
    // First, so that the signals are blocked before any thread starts.
    TerminationWatch terminations;
    StartUp startUp;
    AppSettings settings;
    Colours colours;
    rare::String left; // line.paths[0] and [1], made full
    rare::String right;
};
// The set-up of every headless mode: warning reports as --verbose says, the
// start-up steps (the resource bundle, the profile, read and never written,
// the settings and colours), the run's overrides, and the full paths; then
// the output's checks (src/HeadlessOutput.h).  False, after one line on
// standard error, when the bundle cannot be loaded or the output is one of
// the inputs.
bool PrepareHeadlessRun(const CommandLine &line, HeadlessRun &run);
// The settings replaced for this run only.
void ApplyOverrides(const SettingsOverrides &overrides, AppSettings &settings);
// One line on standard error, prefixed with the program's name.
void Complain(const std::string &message);

} // namespace lmx
