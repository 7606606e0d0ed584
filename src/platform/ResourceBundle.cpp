/*
 * Registers the bundle with Qt, parses the string table inside it and installs the strings, then
 * the locale. Each failed step returns at once through Missing, which logs the reason and supplies
 * the error status.
 */
#include "src/platform/ResourceBundle.h"

#include "rare/FileSystem.h"
#include "rare/Locale.h"
#include "rare/Report.h"
#include "rare/Resources.h"
#include "src/platform/QtString.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

#include <string>

namespace lmx {
namespace {

int Missing(const char *why)
{
    LMX_WARNING("%s (%s)", ResourcesMissingText, why);
    return rare::ResourcesMissing;
}

} // namespace

int LoadResourcesFrom(const QString &bundlePath)
{
    // A missing path or a folder stops here, before a bundle registered earlier is touched.
    if (bundlePath.isEmpty() || !QFileInfo(bundlePath).isFile())
        return Missing("no bundle");
    // A bundle registered before (a second call, a test) is replaced.
    QResource::unregisterResource(bundlePath);
    if (!QResource::registerResource(bundlePath))
        return Missing("unreadable bundle");
    // This path resolves only once the bundle is registered.
    QFile file(QStringLiteral(":/strings.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return Missing("no string table in the bundle");
    const QByteArray bytes = file.readAll();
    rare::StringTable table;
    std::string error;
    if (!rare::ParseStringTable(std::string_view(bytes.constData(), bytes.size()), table, error)) {
        LMX_WARNING("string table: %s", error.c_str());
        return Missing("bad string table");
    }
    // Reached only after a complete parse, so a failed load leaves the strings set earlier in
    // place.
    rare::SetResourceStrings(std::move(table));
    rare::SetUserLocale("");
    return 0;
}

int LoadResources()
{
    const rare::String path = rare::InstallFile(rare::String(ResourceBundleName));
    return LoadResourcesFrom(ToQString(path));
}

} // namespace lmx
