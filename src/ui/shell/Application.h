// The windows' run of the program: start-up, the event loop, shutdown, and
// the commands that belong to no window.
//
// Start-up, in order: the resource bundle and the user's locale (without
// them the fixed missing-bundle box and exit status 1, nothing else made),
// the profile, the colours and settings, the command icons, the main window
// (shown at once), the update checker, the shared icon cache, then the
// command line.  Shutdown the other way: every running comparison is
// cancelled, the settings are saved, the windows closed, the icon cache
// dropped, the update checker stopped and waited for, then the comparison
// workers are given a short while to end; any left then never run the
// static destructors.
#pragma once

#include "src/platform/StartUp.h"
#include "src/ui/shell/CommandResources.h"
#include "src/ui/shell/CommandTarget.h"
#include "src/ui/shell/MenuIcons.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lmx {

class Commands;
class CompletionRelay;
class IconCache;
class MainFrame;
class QtDesktopServices;
class TerminationSignals;
class UpdateCheckFlow;

// What the windows take from the command line: the path arguments in
// order, the switches they do not know (each told with message 2120), and
// the update server of a "srv=" argument.
struct WindowsArguments
{
    std::vector<std::string> paths;
    std::vector<std::string> unknownSwitches;
    std::optional<std::string> updateServer;
};

// The whole run of the windows (a display is there: lorrimax checked);
// answers the process's exit status.
int RunWindows(int argc, char **argv, const WindowsArguments &arguments);

// The folder windows' shared icon cache (user-interface thread only): made
// at start-up before the command line opens any window, gone once the
// windows are; null outside a run of the windows.
IconCache *SharedIconCache();

// The fixed text of the box shown when the resource bundle is missing (it
// cannot come from the bundle).
QString MissingBundleText();

class Application : public QObject, public CommandTarget
{
    Q_OBJECT
public:
    // The run of a QApplication that exists.  `folders` place the profile
    // and the product key (the user's XDG folders in production).
    explicit Application(IniRegistry::Folders folders = IniRegistry::StandardFolders());
    ~Application() override;

    // Start-up up to and with the command line.  An exit status when the
    // program must end at once: 1 after the missing-bundle box, or when the
    // main window's resources are broken.
    std::optional<int> Start(const WindowsArguments &arguments);
    // The event loop, then Shutdown; answers the exit status.
    int Run();
    // The shutdown steps after the event loop; answers `code`.  Does not
    // return when a comparison worker is still running after the wait.
    int Shutdown(int code);

    MainFrame *Frame() const { return frame_.get(); }
    Commands *CommandSet() const { return commands_.get(); }
    CompletionRelay &Relay() const { return *relay_; }

    bool Update(int id, CommandState &state) override;
    void Handle(int id) override;

private:
    StartUp startUp_;
    MenuIcons icons_;
    CommandResources resources_;
    std::unique_ptr<CompletionRelay> relay_;
    std::unique_ptr<QtDesktopServices> desktop_;
    std::unique_ptr<Commands> commands_;
    std::unique_ptr<MainFrame> frame_;
    std::unique_ptr<UpdateCheckFlow> updateCheck_;
    std::unique_ptr<IconCache> iconCache_;
    std::unique_ptr<TerminationSignals> signals_;
    bool started_ = false;
};

} // namespace lmx
