// The hand-over from the command line to the windows.  The windows live in
// their own program, lorrimax-windows beside lorrimax, so that the headless
// modes never load the window libraries: lorrimax replaces itself with it
// (same process, same arguments) once it knows the line is the windows'.
#pragma once

namespace lmx {

// The windows' program's file name, beside lorrimax.
inline constexpr char WindowsProgramName[] = "lorrimax-windows";

// Whether Qt can reach a display with this environment: a platform named by
// QT_QPA_PLATFORM is taken at its word, except that xcb needs DISPLAY and
// wayland WAYLAND_DISPLAY; without one, either display will do.  (Qt aborts
// with a core dump when it finds none.)  Null arguments are unset
// variables.
bool DisplayAvailable(const char *platform, const char *display, const char *waylandDisplay);

// What lorrimax says on standard error, in one line, without a display.
extern const char NoDisplayMessage[];

// Runs the windows' program with these arguments in place of this process.
// Returns only when it cannot: 2, after one line on standard error (no
// display, or the program cannot be started).
int LaunchWindows(char **argv);

} // namespace lmx
