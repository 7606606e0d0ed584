// Lorrimax entry point: reads the command line and runs the chosen mode.
// The headless modes never create a window and never need a display; a
// line for the windows goes on to the windows' program.
#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "src/CommandLine.h"
#include "src/FolderReportCommand.h"
#include "src/ReportCommand.h"
#include "src/WindowsLauncher.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The exit code of a mode that printed to standard output: a text that did
// not arrive (a full disc, a closed pipe) is trouble, as for diff.
int PrintedToStdout()
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "lorrimax: cannot write to standard output: %s\n", std::strerror(errno));
    return lmx::ExitTrouble;
}

} // namespace

int main(int argc, char **argv)
{
    rare::InstallOutOfMemoryHandler();
    rare::CaptureStartFolder();
    if (lmx::IsWindowsCommandLine(argc, argv))
        return lmx::LaunchWindows(argv);
    // Headless from here on: running out of memory or threads is trouble,
    // like any other, and ends with its status.
    rare::SetFatalExitStatus(lmx::ExitTrouble);
    lmx::CommandLine line;
    std::string error;
    if (!lmx::ParseCommandLine(argc, argv, line, error)) {
        std::fprintf(stderr, "lorrimax: %s\n%s", error.c_str(), lmx::UsageText().c_str());
        return lmx::ExitTrouble;
    }
    switch (line.mode) {
    case lmx::RunMode::Help:
        std::fputs(lmx::UsageText().c_str(), stdout);
        return PrintedToStdout();
    case lmx::RunMode::Version:
        std::printf("lorrimax %s\n", LMX_VERSION);
        return PrintedToStdout();
    case lmx::RunMode::Report:
        return lmx::RunReportCommand(line);
    case lmx::RunMode::FolderReport:
        return lmx::RunFolderReportCommand(line);
    case lmx::RunMode::Windows:
        break; // a headless line always names its mode
    }
    return lmx::ExitTrouble;
}
