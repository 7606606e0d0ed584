/*
 * Takes the URL's path in its fully encoded form, which is plain ASCII, and undoes the percent
 * encoding on bytes, so that no text decoding comes between the URL and the rare::String.
 */
#include "gui/DroppedNames.h"

#include <QByteArray>
#include <QUrl>

#include <string_view>

namespace lmx {

rare::String LocalPathOf(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return rare::String(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace lmx
