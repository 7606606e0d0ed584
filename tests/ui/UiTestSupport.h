// What the window tests share: a scratch profile with the installation
// folder of the build (where the bundle is), and the application started
// on it.
#pragma once

#include "FakePrompts.h"

#include "src/platform/IniRegistry.h"
#include "src/ui/shell/Application.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace lmx {

// The folder of the built executable and its bundle.
inline QString BuiltBinFolder()
{
    return QStringLiteral(LMX_BIN_DIR);
}

// A scratch profile folder; the product key's InstallDir names
// `installFolder` (the build's, unless a test wants another).
class ScratchProfile
{
public:
    explicit ScratchProfile(const QString &installFolder = BuiltBinFolder())
    {
        QDir().mkpath(UserFolder() + QStringLiteral("/Brenholt"));
        QFile conf(ProfilePath());
        if (conf.open(QIODevice::WriteOnly))
            conf.write("[General]\nInstallDir=" + installFolder.toUtf8() + "\n");
    }
    QString UserFolder() const { return dir_.filePath(QStringLiteral("config")); }
    QString ProfilePath() const { return UserFolder() + QStringLiteral("/Brenholt/Lorrimax.conf"); }
    IniRegistry::Folders Folders() const { return {UserFolder(), {}}; }
    QString Path(const QString &name) const { return dir_.filePath(name); }

    QByteArray ProfileText() const
    {
        QFile conf(ProfilePath());
        return conf.open(QIODevice::ReadOnly) ? conf.readAll() : QByteArray();
    }

private:
    QTemporaryDir dir_;
};

// The application started on a scratch profile with `arguments`; its
// questions go to `prompts`.
class StartedApplication
{
public:
    explicit StartedApplication(const WindowsArguments &arguments = {})
        : application(std::make_unique<Application>(profile.Folders()))
    {
        started = !application->Start(arguments).has_value();
    }
    ~StartedApplication()
    {
        if (started)
            application->Shutdown(0);
    }

    FakePrompts prompts;
    ScratchProfile profile;
    std::unique_ptr<Application> application;
    bool started = false;
};

} // namespace lmx
