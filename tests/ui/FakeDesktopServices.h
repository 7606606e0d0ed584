// Stands in for the desktop's opener: records what the windows ask it to
// open (and the errors they would show) instead of starting a browser.
// Installed for its lifetime.
#pragma once

#include "rare/DesktopServices.h"
#include "src/platform/QtString.h"

#include <QStringList>

namespace lmx {

class FakeDesktopServices : public rare::DesktopServices
{
public:
    FakeDesktopServices() { rare::SetDesktopServices(this); }
    ~FakeDesktopServices() override { rare::SetDesktopServices(nullptr); }

    bool OpenDocument(const rare::String &target) override
    {
        opened.append(ToQString(target));
        return result;
    }
    void ShowError(const rare::String &text) override { errors.append(ToQString(text)); }

    QStringList opened;
    QStringList errors;
    bool result = true; // what OpenDocument answers
};

} // namespace lmx
