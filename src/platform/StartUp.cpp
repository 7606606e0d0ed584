#include "src/platform/StartUp.h"

#include "rare/FileSystem.h"
#include "rare/Registry.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/platform/ResourceBundle.h"

namespace lmx {

namespace {

// The installation folder of an installed program relative to its
// executable's folder ("../share/lorrimax"), as the build's install rules lay
// it out.
constexpr char InstalledLayoutFolder[] = LMX_INSTALLED_LAYOUT;

} // namespace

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
        rare::SetInstalledLayout(rare::String());
        rare::SetRegistryReader(nullptr);
    }
}

bool StartUp::LoadBundle()
{
    // The installation folder comes from the product key, which the reader
    // answers without the profile.
    rare::SetRegistryReader(&registry_);
    rare::SetInstallDirProvider([] { return rare::InstallDirFromRegistry(ProductKeyPath()); });
    // Without one, an installed program finds its files where the install
    // put them relative to the executable; a build tree keeps them beside it.
    rare::SetInstalledLayout(rare::String(InstalledLayoutFolder));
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
