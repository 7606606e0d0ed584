/*
 * Passes requests to open something or to show an error on to whichever service is installed,
 * through one atomic pointer shared by the threads. The free functions look the service up anew
 * for each call, so a replacement counts from the next call on. While none is installed, a
 * built-in service stands in: it makes a local path absolute, runs xdg-open, and turns the exit
 * status into the answer.
 */
#include "rare/DesktopServices.h"

#include "rare/FileSystem.h"
#include "rare/Process.h"
#include "rare/Report.h"

#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace rare {

namespace {

std::atomic<DesktopServices *> installedServices{nullptr};

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// "scheme:..." with a scheme of two or more characters (RFC 3986).
bool IsUrl(const String &target)
{
    const int colon = target.Find(u':');
    if (colon < 2 || !IsAsciiLetter(target.CharAt(0)))
        return false;
    for (int i = 1; i < colon; ++i) {
        const char16_t c = target.CharAt(i);
        if (!IsAsciiLetter(c) && !(c >= u'0' && c <= u'9') && c != u'+' && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

} // namespace

void SetDesktopServices(DesktopServices *services)
{
    installedServices.store(services);
}

DesktopServices &CurrentDesktopServices()
{
    // Built by the first call and kept until the program ends, so the returned reference stays
    // valid.
    static DefaultDesktopServices defaultServices;
    DesktopServices *services = installedServices.load();
    return services != nullptr ? *services : defaultServices;
}

bool DefaultDesktopServices::OpenDocument(const String &target)
{
    if (target.IsEmpty()) {
        LMX_WARNING("nothing to open");
        return false;
    }
    // A URL begins with a letter; a local path in absolute form begins with
    // "/": neither can be taken for an option of the opener.
    const String argument = IsUrl(target) ? target : FullPath(target);
    const String opener = FindProgram(u"xdg-open");
    if (opener.IsEmpty()) {
        LMX_WARNING("cannot open '%s': xdg-open is not installed", argument.ToUtf8().c_str());
        return false;
    }
    ProcessOptions options;
    // What the opener prints goes to standard error, so it does not mix with this program's own
    // output.
    options.outputFd = STDERR_FILENO;
    const ExitStatus status = RunProcess(opener, {argument}, options);
    if (status.ExitedWith(0))
        return true;
    LMX_WARNING("cannot open '%s': xdg-open %s %d", argument.ToUtf8().c_str(),
                status.Signaled() ? "ended by signal" : "failed with status", status.code);
    return false;
}

void DefaultDesktopServices::ShowError(const String &text)
{
    LMX_WARNING("%s", text.ToUtf8().c_str());
}

bool OpenDocument(const String &target)
{
    return CurrentDesktopServices().OpenDocument(target);
}

bool OpenHelpPage(const String &page, const String &address)
{
    const String file = InstallFile(page);
    if (!file.IsEmpty() && FileExists(file))
        return OpenDocument(FileUrl(FullPath(file)));
    return OpenDocument(address);
}

void ShowLastError()
{
    // Saved first, since the calls that follow may change errno.
    const int error = errno;
    CurrentDesktopServices().ShowError(ErrorText(error));
}

} // namespace rare
