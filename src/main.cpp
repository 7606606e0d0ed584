// Lorrimax entry point: reads the command line and runs the chosen mode.
// The headless modes never create a window and never need a display.
#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "src/CommandLine.h"
#include "src/FolderReportCommand.h"
#include "src/ReportCommand.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    rare::InstallOutOfMemoryHandler();
    rare::CaptureStartFolder();
    lmx::CommandLine line;
    std::string error;
    if (!lmx::ParseCommandLine(argc, argv, line, error)) {
        std::fprintf(stderr, "lorrimax: %s\n%s", error.c_str(), lmx::UsageText().c_str());
        return lmx::ExitTrouble;
    }
    switch (line.mode) {
    case lmx::RunMode::Help:
        std::fputs(lmx::UsageText().c_str(), stdout);
        return 0;
    case lmx::RunMode::Version:
        std::printf("lorrimax %s\n", LMX_VERSION);
        return 0;
    case lmx::RunMode::Report:
        return lmx::RunReportCommand(line);
    case lmx::RunMode::FolderReport:
        return lmx::RunFolderReportCommand(line);
    case lmx::RunMode::Windows:
        break;
    }
    std::fprintf(stderr, "lorrimax: the windows are not part of this build yet; see --help\n");
    return lmx::ExitTrouble;
}
