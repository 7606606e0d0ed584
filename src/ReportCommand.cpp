#include "src/ReportCommand.h"

#include <cstdio>

namespace lmx {

int RunReportCommand(const CommandLine &)
{
    std::fprintf(stderr, "lorrimax: the report mode is not available yet\n");
    return ExitTrouble;
}

} // namespace lmx
