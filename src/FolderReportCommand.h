// The headless folder report mode: compares two folders and writes the HTML
// folder report.
#pragma once

#include "src/CommandLine.h"

namespace lmx {

// Compares the folders line.paths with the stored folder settings (and
// line.overrides), writes the report to line.output (with line.recursive,
// the differing subfolders' contents too) and answers ExitSame,
// ExitDifferent or ExitTrouble; trouble is named in one line on standard
// error.  Never writes the settings store.
int RunFolderReportCommand(const CommandLine &line);

} // namespace lmx
