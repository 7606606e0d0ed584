#include "src/platform/StartUp.h"

#include "rare/FileSystem.h"
#include "rare/Registry.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/platform/ResourceBundle.h"

namespace lmx {

rare::String ProductKeyPath()
{
    return rare::String(std::string("SOFTWARE\\") + CompanyName + "\\" + ProductName);
}

StartUp::StartUp(IniRegistry::Folders folders)
    : registry_(QString::fromLatin1(CompanyName), QString::fromLatin1(ProductName),
                std::move(folders))
{}

StartUp::~StartUp()
{
    if (&rare::Profile() == &registry_)
        rare::SetProfileStore(nullptr);
    if (&rare::Registry() == &registry_) {
        rare::SetInstallDirProvider(nullptr);
        rare::SetRegistryReader(nullptr);
    }
}

bool StartUp::LoadBundle()
{
    // The installation folder comes from the product key, which the reader
    // answers without the profile.
    rare::SetRegistryReader(&registry_);
    rare::SetInstallDirProvider([] { return rare::InstallDirFromRegistry(ProductKeyPath()); });
    return LoadResources() == 0;
}

void StartUp::InstallProfile()
{
    rare::SetProfileStore(&registry_);
}

void StartUp::LoadSettings(AppSettings &settings, Colours &colours)
{
    rare::ProfileStore &store = rare::Profile();
    colours.Load(store);
    settings.Load(store);
}

bool StartUp::SaveSettings(const AppSettings &settings, const Colours &colours)
{
    rare::ProfileStore &store = rare::Profile();
    // The settings' save flushes the store, so the colours go first.
    colours.Save(store);
    return settings.Save(store);
}

} // namespace lmx
