// The headless report mode: compares two files and writes the HTML report.
#pragma once

#include "src/CommandLine.h"

namespace lmx {

// Runs the comparison of line.paths on a worker thread, writes the report of
// line.report to line.output and answers ExitSame, ExitDifferent or
// ExitTrouble; trouble is named in one line on standard error.  Reads the
// settings, applies line.overrides for this run and never writes the store.
int RunReportCommand(const CommandLine &line);

} // namespace lmx
