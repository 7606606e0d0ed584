#include "rare/Report.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace rare {

namespace {

std::atomic<FatalHandler> fatalHandler{nullptr};
std::atomic<bool> warningsShown{true};

// Formats "<name>(<line>) : <kind><message>\n" into `buffer`, cutting an
// over-long message so that the line still ends with its line feed.
int FormatReport(char *buffer, const char *file, int line, const char *kind, const char *format,
                 va_list args)
{
    char name[256];
    SourceName(file, name, sizeof name);
    int n = std::snprintf(buffer, ReportBufferSize, "%s(%d) : %s", name, line, kind);
    if (n < 0 || n >= ReportBufferSize - 1)
        n = ReportBufferSize - 2;
    const int m = std::vsnprintf(buffer + n, ReportBufferSize - 1 - n, format, args);
    if (m > 0)
        n += m < ReportBufferSize - 1 - n ? m : ReportBufferSize - 2 - n;
    buffer[n++] = '\n';
    buffer[n] = '\0';
    return n;
}

// One write call per report, so that lines from several threads never
// interleave.
void WriteLine(const char *text, int length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, static_cast<size_t>(length));
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<int>(written);
    }
}

[[noreturn]] void Fatal(const char *file, int line, const char *format, va_list args)
{
    char buffer[ReportBufferSize];
    const int n = FormatReport(buffer, file, line, "FATAL ERROR! ", format, args);
    WriteLine(buffer, n);
    if (const FatalHandler handler = fatalHandler.load()) {
        buffer[n - 1] = '\0';
        handler(buffer);
    }
    std::_Exit(1);
}

} // namespace

void SourceName(const char *file, char *out, int size)
{
    if (!file)
        file = "?";
#ifdef LMX_SOURCE_ROOT
    const std::size_t rootLength = std::strlen(LMX_SOURCE_ROOT);
    if (std::strncmp(file, LMX_SOURCE_ROOT, rootLength) == 0)
        file += rootLength;
#endif
    std::snprintf(out, static_cast<std::size_t>(size), "%s", file);
    char *slash = std::strrchr(out, '/');
    char *dot = std::strrchr(slash ? slash : out, '.');
    if (dot && dot != out && dot[-1] != '/')
        *dot = '\0';
}

void ReportWarning(const char *file, int line, const char *format, ...)
{
    if (!warningsShown.load())
        return;
    char buffer[ReportBufferSize];
    va_list args;
    va_start(args, format);
    const int n = FormatReport(buffer, file, line, "WARNING! ", format, args);
    va_end(args);
    WriteLine(buffer, n);
}

void SetWarningsShown(bool shown)
{
    warningsShown.store(shown);
}

void ReportFatal(const char *file, int line, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    Fatal(file, line, format, args);
}

void OutOfMemory(const char *file, int line)
{
    ReportFatal(file, line, "Out of memory");
}

void SetFatalHandler(FatalHandler handler)
{
    fatalHandler.store(handler);
}

} // namespace rare
