// Opening documents and web pages with the user's default programs, and
// showing an error to the user.  These are services of the desktop: the
// windows install their own implementation at start-up; until then (command
// line, tests) a default one opens things with xdg-open and writes errors to
// standard error.
#pragma once

#include "rare/String.h"

namespace rare {

class DesktopServices
{
public:
    virtual ~DesktopServices() = default;
    // Opens a URL or a local path with its default program; answers success.
    virtual bool OpenDocument(const String &target) = 0;
    // Shows an error text to the user (a box with the error icon).
    virtual void ShowError(const String &text) = 0;
};

// Installs the implementation used by the functions below.  Borrowed: it must
// live until it is replaced; nullptr restores the default.  Set it before
// other threads use these functions.
void SetDesktopServices(DesktopServices *services);
DesktopServices &CurrentDesktopServices();

// The default implementation: xdg-open, found on PATH and started with an
// argument vector (never a shell); a local path is passed in absolute form so
// that it can never be read as an option.  Success means xdg-open exited with
// status 0.  Errors go to standard error as warnings.
class DefaultDesktopServices : public DesktopServices
{
public:
    bool OpenDocument(const String &target) override;
    void ShowError(const String &text) override;
};

// Opens target through the installed services; answers success.
bool OpenDocument(const String &target);
// Opens the file:// URL of InstallFile (page) when that is an existing file,
// else `address`.
bool OpenHelpPage(const String &page, const String &address);
// Shows the text of the calling thread's errno to the user.
void ShowLastError();

} // namespace rare
