// Arbitrary arguments through the command-line parsers: NUL bytes split the
// input into arguments.  A windows line must come out as paths and switches
// only; a headless failure must carry a one-line message, a success must
// name a mode with paths it can run and no switch of the other mode.
#include "fuzz/FuzzCheck.h"
#include "src/CommandLine.h"

#include <string>
#include <vector>

using namespace lmx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    std::vector<std::string> args;
    std::string current;
    for (std::size_t k = 0; k < size; ++k) {
        if (data[k] == 0)
            args.push_back(current), current.clear();
        else
            current += static_cast<char>(data[k]);
    }
    if (!current.empty())
        args.push_back(current);
    std::vector<const char *> argv;
    for (const std::string &a : args)
        argv.push_back(a.c_str());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(args.size());
    if (IsWindowsCommandLine(argc, argv.data())) {
        const WindowsCommandLine windows = ParseWindowsCommandLine(argc, argv.data());
        FUZZ_CHECK(windows.paths.size() + windows.unknownSwitches.size() <= args.size());
        for (const std::string &path : windows.paths)
            FUZZ_CHECK(!path.empty());
        for (const std::string &unknown : windows.unknownSwitches)
            FUZZ_CHECK(unknown.size() >= 2 && unknown[0] == '-');
        return 0;
    }
    CommandLine line;
    std::string error;
    if (!ParseCommandLine(argc, argv.data(), line, error)) {
        FUZZ_CHECK(!error.empty() && error.find('\n') == std::string::npos);
        return 0;
    }
    FUZZ_CHECK(line.mode != RunMode::Windows);
    if (line.mode == RunMode::Report || line.mode == RunMode::FolderReport)
        FUZZ_CHECK(line.paths.size() == 2);
    // Each report mode takes only the switches that are its own or shared.
    if (line.mode == RunMode::Report)
        FUZZ_CHECK(!line.recursive && !line.overrides.folderContent);
    if (line.mode == RunMode::FolderReport)
        FUZZ_CHECK(!line.overrides.tabStop && !line.overrides.showLineNumbers &&
                   !line.overrides.showWhiteSpace);
    if (line.overrides.tabStop)
        FUZZ_CHECK(*line.overrides.tabStop >= 1 && *line.overrides.tabStop <= 16);
    if (line.overrides.ignoreBlanks)
        FUZZ_CHECK(*line.overrides.ignoreBlanks >= 0 && *line.overrides.ignoreBlanks <= 2);
    if (line.overrides.showLineNumbers)
        FUZZ_CHECK(*line.overrides.showLineNumbers >= 0 && *line.overrides.showLineNumbers <= 2);
    if (line.overrides.folderContent)
        FUZZ_CHECK(*line.overrides.folderContent >= 0 && *line.overrides.folderContent <= 2);
    return 0;
}
