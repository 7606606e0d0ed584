// The registry of this platform: INI files read and written through
// QSettings.
//
// - The profile (the application's per-user key) is
//   $XDG_CONFIG_HOME/<company>/<application>.conf; a profile section is an
//   INI section ([Settings]).
// - A RegistryKey path "SOFTWARE\<company>\<application>[\sub\keys]" names
//   the file <folder>/<company>/<application>.conf and, below it, the group
//   sub/keys (top-level values sit in [General], as QSettings keeps them).
//   The current-user root looks in $XDG_CONFIG_HOME, the machine-wide root
//   in the system XDG config folders ($XDG_CONFIG_DIRS, else /etc/xdg), the
//   first folder holding the file winning; the classes root is empty.  The
//   key's default value (empty name) is the entry "Default".
// - INI values are texts: every value reads as RegString, and integers are
//   written as decimal texts.
#pragma once

#include "rare/Registry.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace lmx {

class IniRegistry : public rare::ProfileStore, public rare::RegistryReader
{
public:
    struct Folders
    {
        QString user;        // holds the per-user files
        QStringList machine; // the machine-wide folders, most important first
    };
    // The XDG folders of the environment.
    static Folders StandardFolders();

    IniRegistry(const QString &company, const QString &application,
                Folders folders = StandardFolders());
    ~IniRegistry() override;

    // The profile's file.
    QString ProfilePath() const;

    int ReadInt(const rare::String &section, const rare::String &name, int defaultValue) override;
    rare::String ReadString(const rare::String &section, const rare::String &name,
                            const rare::String &defaultValue) override;
    bool WriteInt(const rare::String &section, const rare::String &name, int value) override;
    bool WriteString(const rare::String &section, const rare::String &name,
                     const rare::String &value) override;
    // Writes the whole profile to a temporary file beside the profile, reads
    // it back to check that every value arrived, and only then replaces the
    // profile with it as a whole (a profile that is a symbolic link stays
    // one: the file it points to is replaced).  A failed or short write
    // (full disc, read-only folder) leaves the previous file whole and
    // answers false; so does a profile that exists but could not be read
    // (its settings are not lost to a save of defaults).
    bool Flush() override;

    bool QueryValue(rare::RegistryRoot root, const rare::String &path, const rare::String &name,
                    rare::RegistryValue &out) const override;

private:
    // The profile's values by "section/name", read from the file on first
    // use.  The file itself is only ever written by Flush: QSettings reports
    // success for a write that a full disc cut short, so it never gets to
    // write the profile in place.
    QMap<QString, QString> &Values();

    Folders folders_;
    QString profilePath_;
    QMap<QString, QString> values_;
    bool loaded_ = false;
    bool unreadable_ = false; // the file exists but could not be read
};

} // namespace lmx
