/*
 * Replaces this process with the windows' program that lies in the same folder, provided the
 * environment names a display. LaunchWindows checks the display first, so without one nothing is
 * started and the caller gets ExitTrouble after a line on standard error.
 */
#include "src/WindowsLauncher.h"

#include "src/CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace lmx {

namespace {

bool StartsWith(const char *text, const char *prefix)
{
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

bool IsSet(const char *value)
{
    return value && *value;
}

// The windows' program beside this one, by the bytes of this program's
// path (which need not be UTF-8); empty when it cannot be read.
std::string WindowsProgram()
{
    char self[PATH_MAX];
    // readlink adds no terminating null, so the string below is built from the returned length.
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return std::string();
    std::string path(self, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    return path.substr(0, slash + 1) + WindowsProgramName;
}

} // namespace

const char NoDisplayMessage[] =
    "lorrimax: no display (neither DISPLAY nor WAYLAND_DISPLAY is set) for the windows; "
    "without one, use --report or --folder-report (see lorrimax --help)";

bool DisplayAvailable(const char *platform, const char *display, const char *waylandDisplay)
{
    // A platform that is set decides alone: "xcb" with only WAYLAND_DISPLAY set answers false,
    // though the last line would answer true. The prefix test also takes longer names such as
    // "wayland-egl"; other platforms need neither variable.
    if (IsSet(platform)) {
        if (StartsWith(platform, "xcb"))
            return IsSet(display);
        if (StartsWith(platform, "wayland"))
            return IsSet(waylandDisplay);
        return true;
    }
    return IsSet(display) || IsSet(waylandDisplay);
}

int LaunchWindows(char **argv)
{
    if (!DisplayAvailable(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                          std::getenv("WAYLAND_DISPLAY"))) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage);
        return ExitTrouble;
    }
    const std::string program = WindowsProgram();
    // On success execv does not return, so the lines below run only after a failure.
    if (!program.empty())
        ::execv(program.c_str(), argv);
    std::fprintf(stderr, "lorrimax: cannot start the windows (%s): %s\n",
                 program.empty() ? WindowsProgramName : program.c_str(), std::strerror(errno));
    return ExitTrouble;
}

} // namespace lmx
