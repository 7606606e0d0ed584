#include "rare/Report.h"

#include "rare/Printable.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unistd.h>

namespace rare {

namespace {

std::atomic<FatalHandler> fatalHandler{nullptr};
std::atomic<bool> warningsShown{true};
std::atomic<bool> fatalInProgress{false};
std::atomic<int> fatalExitStatus{1};

// The length of text[0, length) without a UTF-8 sequence that a cut at
// `length` left incomplete.
int CompleteUtf8Length(const char *text, int length)
{
    int start = length;
    while (start > 0 && length - start < 3 && (text[start - 1] & 0xC0) == 0x80)
        --start;
    if (start == 0)
        return length;
    const auto lead = static_cast<unsigned char>(text[start - 1]);
    const int needed = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length - (start - 1) < needed ? start - 1 : length;
}

// Formats "<name>(<line>) : <kind><message>\n" into `buffer`, the message
// with its control characters as escapes (a name in it may hold a line feed
// or an escape sequence), cutting an over-long message (between characters)
// so that the line still ends with its line feed.
int FormatReport(char *buffer, const char *file, int line, const char *kind, const char *format,
                 va_list args)
{
    char name[256];
    SourceName(file, name, sizeof name);
    int n = std::snprintf(buffer, ReportBufferSize, "%s(%d) : %s", name, line, kind);
    if (n < 0 || n >= ReportBufferSize - 1)
        n = ReportBufferSize - 2;
    char message[ReportBufferSize];
    const int m = std::vsnprintf(message, sizeof message, format, args);
    const std::size_t length =
        m < 0 ? 0 : std::min<std::size_t>(std::size_t(m), sizeof message - 1);
    const std::size_t room = std::size_t(ReportBufferSize - 2 - n);
    std::size_t used = 0;
    bool cut = m >= int(sizeof message);
    WritePrintable(std::string_view(message, length), [&](const char *piece, std::size_t size) {
        const std::size_t take = std::min(size, room - used);
        std::memcpy(buffer + n + used, piece, take);
        used += take;
        cut = cut || take < size;
    });
    n += cut ? CompleteUtf8Length(buffer + n, int(used)) : int(used);
    buffer[n++] = '\n';
    buffer[n] = '\0';
    return n;
}

// One write call per report, so that lines from several threads never
// interleave; a signal that interrupts it does not lose the line.
void WriteLine(const char *text, int length)
{
    while (length > 0) {
        const ssize_t written = ::write(STDERR_FILENO, text, static_cast<size_t>(length));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            break;
        text += written;
        length -= static_cast<int>(written);
    }
}

[[noreturn]] void Fatal(const char *file, int line, const char *format, va_list args)
{
    char buffer[ReportBufferSize];
    const int n = FormatReport(buffer, file, line, "FATAL ERROR! ", format, args);
    WriteLine(buffer, n);
    // Only the first fatal report reaches the handler: one raised while the
    // box is being shown (by the handler itself, say when it runs out of
    // memory, or by another thread) ends the process at once instead of
    // recursing or showing a second box.
    const FatalHandler handler = fatalHandler.load();
    if (handler != nullptr && !fatalInProgress.exchange(true)) {
        buffer[n - 1] = '\0';
        handler(buffer);
    }
    std::_Exit(fatalExitStatus.load());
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
    // The caller's errno is kept: a warning never changes what a later error
    // text (ShowLastError, ErrorReport) tells.
    const int savedErrno = errno;
    char buffer[ReportBufferSize];
    va_list args;
    va_start(args, format);
    const int n = FormatReport(buffer, file, line, "WARNING! ", format, args);
    va_end(args);
    WriteLine(buffer, n);
    errno = savedErrno;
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

void InstallOutOfMemoryHandler()
{
    std::set_new_handler([] { LMX_OUT_OF_MEMORY(); });
}

void SetFatalHandler(FatalHandler handler)
{
    fatalHandler.store(handler);
}

void SetFatalExitStatus(int status)
{
    fatalExitStatus.store(status);
}

} // namespace rare
