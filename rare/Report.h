// Failure reports on the debug output channel (standard error here).  Each
// report is one whole line, written at once, from any thread.
#pragma once

namespace rare {

// Line buffer of a report; longer texts are cut to fit.
constexpr int ReportBufferSize = 1024;

// "%s(%d) : WARNING! <message>\n".  `file` may be a compiler path
// (__FILE__): it is shown relative to the source root without extension.
void ReportWarning(const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

// "%s(%d) : FATAL ERROR! <message>\n", then the fatal handler (the windows
// install one that shows a box), then the fatal exit status (1 unless
// SetFatalExitStatus said otherwise).
[[noreturn]] void ReportFatal(const char *file, int line, const char *format, ...)
    __attribute__((format(printf, 3, 4)));

[[noreturn]] void OutOfMemory(const char *file, int line);

// Makes every failed operator new (the containers' storage included) end the
// process through OutOfMemory instead of throwing std::bad_alloc.  Start-up
// calls it once.
void InstallOutOfMemoryHandler();

// Shows the fatal text to the user before the process ends; called on the
// reporting thread.  Without a handler the text goes to standard error only.
using FatalHandler = void (*)(const char *text);
void SetFatalHandler(FatalHandler handler);

// The status a fatal report ends the process with: 1 by default (the
// windows); the headless modes set 2, their status for trouble, as diff ends
// when it runs out of memory.
void SetFatalExitStatus(int status);

// Whether warning reports reach standard error (the default).  The headless
// command-line modes turn them off, so that a user sees only their one-line
// messages; fatal reports are always written.
void SetWarningsShown(bool shown);

// The report name of a source path: relative to the source root, without
// extension ("src/engine/TextComparator").  Writes into `out` (size > 0).
void SourceName(const char *file, char *out, int size);

} // namespace rare

#define LMX_WARNING(...) ::rare::ReportWarning(__FILE__, __LINE__, __VA_ARGS__)
#define LMX_FATAL(...) ::rare::ReportFatal(__FILE__, __LINE__, __VA_ARGS__)
#define LMX_OUT_OF_MEMORY() ::rare::OutOfMemory(__FILE__, __LINE__)
