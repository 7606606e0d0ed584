#include "src/ui/shell/QtDesktopServices.h"

#include "src/platform/QtString.h"
#include "src/ui/shell/Prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

namespace lmx {

bool QtDesktopServices::OpenDocument(const rare::String &target)
{
    // Qt cannot name a file whose name is not UTF-8; the foundation's opener
    // hands xdg-open the very bytes.
    if (rare::HasLoneSurrogates(target))
        return rare::DefaultDesktopServices().OpenDocument(target);
    const QString text = ToQString(target);
    const QUrl url = text.startsWith(QLatin1Char('/')) ? QUrl::fromLocalFile(text)
                                                       : QUrl(text, QUrl::StrictMode);
    return url.isValid() && QDesktopServices::openUrl(url);
}

void QtDesktopServices::ShowError(const rare::String &text)
{
    ThePrompts().Inform(QApplication::activeWindow(), ToQString(text), Prompts::Icon::Error);
}

} // namespace lmx
