// The windows' program, started by lorrimax (which runs the headless modes
// itself) with the command line it was given.
#include "rare/FileSystem.h"
#include "rare/Report.h"
#include "src/CommandLine.h"
#include "src/ui/shell/Application.h"

#include <cstdio>
#include <utility>

int main(int argc, char **argv)
{
    rare::InstallOutOfMemoryHandler();
    rare::CaptureStartFolder();
    if (!lmx::IsWindowsCommandLine(argc, argv)) {
        std::fprintf(stderr, "lorrimax-windows: the modes are lorrimax's (see lorrimax --help)\n");
        return lmx::ExitTrouble;
    }
    lmx::WindowsCommandLine windows = lmx::ParseWindowsCommandLine(argc, argv);
    return lmx::RunWindows(argc, argv,
                           {std::move(windows.paths), std::move(windows.unknownSwitches),
                            std::move(windows.updateServer)});
}
