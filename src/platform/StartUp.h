// The process's set-up, shared by the windows and the headless modes: the
// resource bundle and the user's locale, the profile, the settings; and the
// maker's and the product's names, which place the profile and the product
// key.
#pragma once

#include "rare/String.h"
#include "src/platform/IniRegistry.h"

namespace lmx {

class AppSettings;
class Colours;

// The maker and the product.  They name the profile
// ($XDG_CONFIG_HOME/Brenholt/Lorrimax.conf) and the product key, and they
// never change with the translation.
inline constexpr char CompanyName[] = "Brenholt";
inline constexpr char ProductName[] = "Lorrimax";
// Where users write to the maker (the About box, the missing-bundle box).
inline constexpr char SupportAddress[] = "support@brenholt.example";

// The product key "SOFTWARE\Brenholt\Lorrimax", which holds InstallDir.
rare::String ProductKeyPath();

// The steps of start-up, called in this order, each once:
//
//   StartUp startUp;
//   if (!startUp.LoadBundle()) { tell the user; end the process }
//   startUp.InstallProfile();
//   startUp.LoadSettings(settings, colours);
//   ... run ...
//   startUp.SaveSettings(settings, colours);   // the windows, at exit
//
// The bundle comes first because nothing can be said to the user without
// it; the caller words its failure (the windows a message box with a text
// of their own, the headless modes one line on standard error), since the
// bundle's texts are exactly what is missing.  What a step installs is
// process-wide and borrowed from this object, so it must live until the
// process ends; the destructor uninstalls it (a test's StartUp leaves
// nothing behind).  User-interface thread (or the headless main thread)
// only.
class StartUp
{
public:
    explicit StartUp(IniRegistry::Folders folders = IniRegistry::StandardFolders());
    StartUp(const StartUp &) = delete;
    StartUp &operator=(const StartUp &) = delete;
    ~StartUp();

    // Installs the registry reader and with it the installation folder (the
    // product key's InstallDir, machine-wide first; else the installed
    // layout's folder beside the executable; else the executable's folder),
    // then loads the bundle from there and sets the user's locale.  False,
    // after a warning report, when the bundle is missing, unreadable or holds
    // no string table.
    bool LoadBundle();
    // Makes the profile the process-wide store: read by LoadSettings and
    // every later reader, written only by SaveSettings.
    void InstallProfile();
    // The colours, then the settings, read from the profile.
    void LoadSettings(AppSettings &settings, Colours &colours);
    // Writes the colours and the settings to the profile and makes them
    // permanent; false when the profile could not be written (the previous
    // file stays whole).  The headless modes never call it.
    bool SaveSettings(const AppSettings &settings, const Colours &colours);

    IniRegistry &Registry() { return registry_; }

private:
    IniRegistry registry_;
};

} // namespace lmx
