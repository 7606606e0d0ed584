#include "src/platform/IniRegistry.h"

#include "rare/AtomicFile.h"
#include "rare/Locale.h"
#include "rare/Report.h"
#include "src/platform/QtString.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace lmx {
namespace {

// The settings file is UTF-8 text, which cannot hold an unpaired surrogate
// (a name's byte that is not UTF-8): such a unit is stored as U+FFFD.
QString StoredText(const rare::String &text)
{
    return ToQString(rare::DisplayText(text));
}

QString SectionKey(const rare::String &section, const rare::String &name)
{
    return StoredText(section) + QLatin1Char('/') + StoredText(name);
}

// The text of an INI value.  A hand-edited value with unquoted commas comes
// back from QSettings as a list: it is the text as written.
bool ValueText(const QVariant &value, QString &out)
{
    if (!value.isValid())
        return false;
    if (value.typeId() == QMetaType::QStringList)
        out = value.toStringList().join(QLatin1Char(','));
    else
        out = value.toString();
    return true;
}

QString XdgFolder(const char *variable, const QString &fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return QDir::isAbsolutePath(value) ? value : fallback;
}

} // namespace

IniRegistry::Folders IniRegistry::StandardFolders()
{
    Folders folders;
    folders.user = XdgFolder("XDG_CONFIG_HOME", QDir::homePath() + QStringLiteral("/.config"));
    for (const QString &folder :
         qEnvironmentVariable("XDG_CONFIG_DIRS").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (QDir::isAbsolutePath(folder))
            folders.machine.append(folder);
    }
    if (folders.machine.isEmpty())
        folders.machine.append(QStringLiteral("/etc/xdg"));
    return folders;
}

IniRegistry::IniRegistry(const QString &company, const QString &application, Folders folders)
    : folders_(std::move(folders))
    , profilePath_(folders_.user + QLatin1Char('/') + company + QLatin1Char('/') + application +
                   QStringLiteral(".conf"))
{}

IniRegistry::~IniRegistry() = default;

QString IniRegistry::ProfilePath() const
{
    return profilePath_;
}

QMap<QString, QString> &IniRegistry::Values()
{
    if (!loaded_) {
        loaded_ = true;
        const QFileInfo info(profilePath_);
        if (info.isFile()) {
            // Read only: this QSettings has no changes, so it writes nothing.
            const QSettings file(profilePath_, QSettings::IniFormat);
            if (!info.isReadable() || file.status() == QSettings::AccessError) {
                unreadable_ = true;
                LMX_WARNING("cannot read the settings file '%s'",
                            profilePath_.toUtf8().constData());
            }
            for (const QString &key : file.allKeys()) {
                QString text;
                if (ValueText(file.value(key), text))
                    values_.insert(key, text);
            }
        }
    }
    return values_;
}

int IniRegistry::ReadInt(const rare::String &section, const rare::String &name, int defaultValue)
{
    const auto found = Values().constFind(SectionKey(section, name));
    int value = 0;
    return found != values_.cend() && rare::ParseInt(FromQString(*found), value) ? value
                                                                                 : defaultValue;
}

rare::String IniRegistry::ReadString(const rare::String &section, const rare::String &name,
                                     const rare::String &defaultValue)
{
    const auto found = Values().constFind(SectionKey(section, name));
    return found != values_.cend() ? FromQString(*found) : defaultValue;
}

bool IniRegistry::WriteInt(const rare::String &section, const rare::String &name, int value)
{
    Values().insert(SectionKey(section, name), QString::number(value));
    return true;
}

bool IniRegistry::WriteString(const rare::String &section, const rare::String &name,
                              const rare::String &value)
{
    Values().insert(SectionKey(section, name), StoredText(value));
    return true;
}

namespace {

// Forces a folder's entries to the disc, so that the replaced profile is
// the one found after a crash.
bool SyncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// True when the file at path holds exactly `values`.
bool HoldsExactly(const QString &path, const QMap<QString, QString> &values)
{
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError || file.allKeys().size() != values.size())
        return false;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QString text;
        if (!ValueText(file.value(it.key()), text) || text != it.value())
            return false;
    }
    return true;
}

} // namespace

bool IniRegistry::Flush()
{
    const QMap<QString, QString> &values = Values();
    const QString folder = QFileInfo(profilePath_).path();
    const auto fail = [this](const char *why) {
        LMX_WARNING("cannot write the settings file '%s': %s", profilePath_.toUtf8().constData(),
                    why);
        return false;
    };
    if (unreadable_)
        return fail("it could not be read, and saving over it would lose its settings");
    if (!QDir().mkpath(folder))
        return fail("no folder");
    // Unique empty files beside the profile: QSettings fills the first; the
    // second, a name QSettings has never seen, receives it for the check, so
    // that the check reads the disc and not QSettings' cache of what it
    // meant to write.
    QTemporaryFile written(profilePath_ + QStringLiteral(".XXXXXX"));
    QTemporaryFile checked(profilePath_ + QStringLiteral(".XXXXXX"));
    if (!written.open() || !checked.open())
        return fail("cannot create a temporary file");
    written.close();
    checked.close();
    {
        QSettings file(written.fileName(), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            file.setValue(it.key(), it.value());
        file.sync();
        if (file.status() != QSettings::NoError)
            return fail("write failed");
    }
    const QString temporaryPath = checked.fileName();
    if (::rename(QFile::encodeName(written.fileName()).constData(),
                 QFile::encodeName(temporaryPath).constData()) != 0)
        return fail("cannot move the temporary file");
    if (!HoldsExactly(temporaryPath, values))
        return fail("the written file is incomplete");
    // The checked bytes replace the profile as a whole; a profile that is a
    // symbolic link stays one (the file it points to is replaced).
    QFile checkedFile(temporaryPath);
    if (!checkedFile.open(QIODevice::ReadOnly))
        return fail("cannot read the temporary file back");
    const QByteArray bytes = checkedFile.readAll();
    if (bytes.size() != checkedFile.size())
        return fail("cannot read the temporary file back");
    rare::AtomicFile profile;
    if (!profile.Open(QFile::encodeName(profilePath_).toStdString()) ||
        !profile.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) ||
        !profile.Commit())
        return fail("cannot replace the previous file");
    SyncFile(folder);
    return true;
}

bool IniRegistry::QueryValue(rare::RegistryRoot root, const rare::String &path,
                             const rare::String &name, rare::RegistryValue &out) const
{
    QStringList parts = ToQString(path).split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    if (!parts.isEmpty() &&
        parts.front().compare(QStringLiteral("Software"), Qt::CaseInsensitive) == 0)
        parts.removeFirst();
    if (parts.size() < 2)
        return false;
    QStringList folders;
    switch (root) {
    case rare::RegistryRoot::CurrentUser:
        folders.append(folders_.user);
        break;
    case rare::RegistryRoot::LocalMachine:
        folders = folders_.machine;
        break;
    case rare::RegistryRoot::ClassesRoot:
        return false;
    }
    const QString file = parts[0] + QLatin1Char('/') + parts[1] + QStringLiteral(".conf");
    QString key = parts.mid(2).join(QLatin1Char('/'));
    const QString valueName = name.IsEmpty() ? QStringLiteral("Default") : ToQString(name);
    key = key.isEmpty() ? valueName : key + QLatin1Char('/') + valueName;
    for (const QString &folder : folders) {
        const QString filePath = folder + QLatin1Char('/') + file;
        // Checked first so that reading never creates a file or folder.
        if (!QFileInfo(filePath).isFile())
            continue;
        // A fresh, read-only QSettings per query: safe from any thread.
        const QSettings settings(filePath, QSettings::IniFormat);
        QString text;
        if (!ValueText(settings.value(key), text))
            return false;
        out.type = rare::RegString;
        out.data = text.toStdString();
        return true;
    }
    return false;
}

} // namespace lmx
