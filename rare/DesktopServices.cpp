#include "rare/DesktopServices.h"

namespace rare {

// Placeholder bodies: the implementation follows.
void SetDesktopServices(DesktopServices *) {}
DesktopServices &CurrentDesktopServices()
{
    static DefaultDesktopServices services;
    return services;
}
bool DefaultDesktopServices::OpenDocument(const String &)
{
    return false;
}
void DefaultDesktopServices::ShowError(const String &) {}
bool OpenDocument(const String &target)
{
    return CurrentDesktopServices().OpenDocument(target);
}
bool OpenHelpPage(const String &, const String &address)
{
    return OpenDocument(address);
}
void ShowLastError() {}

} // namespace rare
