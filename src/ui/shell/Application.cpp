#include "src/ui/shell/Application.h"

#include "gui/IconCache.h"
#include "rare/DesktopServices.h"
#include "rare/Registry.h"
#include "rare/Report.h"
#include "rare/Resources.h"
#include "src/engine/job/ComparisonJob.h"
#include "src/engine/settings/AppSettings.h"
#include "src/engine/settings/Colours.h"
#include "src/platform/QtString.h"
#include "src/platform/ResourceBundle.h"
#include "src/ui/shell/AboutBox.h"
#include "src/ui/shell/CommandId.h"
#include "src/ui/shell/Commands.h"
#include "src/ui/shell/CompletionRelay.h"
#include "src/ui/shell/HelpPages.h"
#include "src/ui/shell/MainFrame.h"
#include "src/ui/shell/OpenRequest.h"
#include "src/ui/shell/Prompts.h"
#include "src/ui/shell/QtDesktopServices.h"
#include "src/ui/shell/TerminationSignals.h"
#include "src/ui/update/UpdateCheckFlow.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <cstdlib>

namespace lmx {

namespace {

// The cache of the running Application, for SharedIconCache.
IconCache *sharedIconCache = nullptr;

// How long the comparison workers still running at exit may take to end.
constexpr int WorkerExitWaitMs = 2000;

// The fatal report's box; on another thread the report stays on standard
// error alone, since a box belongs to the user-interface thread.
void ShowFatalBox(const char *text)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (app && QThread::currentThread() == app->thread())
        ThePrompts().Inform(nullptr, QString::fromUtf8(text), Prompts::Icon::Error);
}

// While the QApplication is being made, Qt ends the process with a core dump
// when its platform cannot start (a DISPLAY that no server answers, a
// display that refuses the connection).  This handler turns that into the
// same one line and status as a missing display.
void DisplayFailureHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtFatalMsg) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    std::fprintf(stderr,
                 "lorrimax: cannot open the display for the windows (%s); without one, use "
                 "--report or --folder-report (see lorrimax --help)\n",
                 message.simplified().toLocal8Bit().constData());
    std::fflush(stderr);
    std::_Exit(2);
}

} // namespace

IconCache *SharedIconCache()
{
    return sharedIconCache;
}

QString MissingBundleText()
{
    return QStringLiteral("Could not find \"%1\"\n"
                          "\n"
                          "Your installation of Lorrimax is probably damaged.\n"
                          "Please re-install Lorrimax and try again. \n"
                          "\n"
                          "If you keep having this problem then please send an email to\n"
                          "<%2>\n"
                          "\n"
                          "Sorry for the inconvenience.")
        .arg(QLatin1String(ResourceBundleName), QLatin1String(SupportAddress));
}

int RunWindows(int argc, char **argv, const WindowsArguments &arguments)
{
    const QtMessageHandler previous = qInstallMessageHandler(DisplayFailureHandler);
    QApplication qt(argc, argv);
    qInstallMessageHandler(previous);
    QApplication::setOrganizationName(QLatin1String(CompanyName));
    QApplication::setApplicationName(QLatin1String(ProductName));
    Application application;
    if (const std::optional<int> code = application.Start(arguments))
        return *code;
    return application.Run();
}

Application::Application(IniRegistry::Folders folders)
    : startUp_(std::move(folders))
    , relay_(std::make_unique<CompletionRelay>())
{}

Application::~Application()
{
    if (started_) {
        rare::SetFatalHandler(nullptr);
        rare::SetDesktopServices(nullptr);
    }
}

std::optional<int> Application::Start(const WindowsArguments &arguments)
{
    if (!startUp_.LoadBundle()) {
        ThePrompts().Inform(nullptr, MissingBundleText(), Prompts::Icon::Error);
        return 1;
    }
    started_ = true;
    rare::SetFatalHandler(ShowFatalBox);
    desktop_ = std::make_unique<QtDesktopServices>();
    rare::SetDesktopServices(desktop_.get());
    startUp_.InstallProfile();
    startUp_.LoadSettings(LiveSettings(), TheColours());
    QApplication::setWindowIcon(ApplicationIcon());
    icons_.Load();

    QString error;
    if (!LoadCommandResources(resources_, error)) {
        LMX_WARNING("%s", error.toUtf8().constData());
        return 1;
    }
    commands_ = std::make_unique<Commands>();
    frame_ = std::make_unique<MainFrame>(*commands_, icons_);
    frame_->SetCompletionRelay(relay_.get());
    if (!frame_->Create(resources_))
        return 1;
    // The chain starts at the focused widget: a focus change may change
    // every action's owner.
    connect(qApp, &QApplication::focusChanged, commands_.get(), &Commands::RequestUpdate);
    commands_->SetChain([this] {
        std::vector<CommandTarget *> chain = frame_->CommandChain();
        chain.push_back(this);
        return chain;
    });
    frame_->show();
    frame_->repaint();

    updateCheck_ = std::make_unique<UpdateCheckFlow>();
    updateCheck_->Start(arguments.updateServer ? rare::String(*arguments.updateServer)
                                               : LiveSettings().UpdateServer());
    iconCache_ = std::make_unique<IconCache>();
    sharedIconCache = iconCache_.get();

    const OpenRequest request =
        ClassifyCommandLine(arguments.unknownSwitches, arguments.paths, ThePrompts(), frame_.get());
    LiveSettings().SetCloseWhenIdentical(request.kind == OpenRequest::Files ||
                                         request.kind == OpenRequest::Folders);
    frame_->Open(request);

    signals_ = std::make_unique<TerminationSignals>();
    connect(signals_.get(), &TerminationSignals::Requested, frame_.get(), &MainFrame::PostClose);
    commands_->UpdateNow();
    return std::nullopt;
}

int Application::Run()
{
    return Shutdown(QApplication::exec());
}

int Application::Shutdown(int code)
{
    // Every comparison still running is asked to stop now, also one whose
    // window is already gone, so that the wait below is short.
    CancelAllComparisons();
    if (!startUp_.SaveSettings(LiveSettings(), TheColours()))
        std::fprintf(stderr,
                     "lorrimax: the settings could not be saved to %s; the profile keeps its "
                     "previous settings\n",
                     startUp_.Registry().ProfilePath().toLocal8Bit().constData());
    signals_.reset();
    frame_.reset();
    sharedIconCache = nullptr;
    iconCache_.reset();
    if (updateCheck_)
        updateCheck_->Stop();
    if (!WaitForComparisons(WorkerExitWaitMs)) {
        // A worker still holds its job: the static objects it may use must
        // not be destroyed under it.  Everything to keep is saved.
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    return code;
}

bool Application::Update(int id, CommandState &state)
{
    switch (id) {
    case ID_NEW_FILE_COMPARISON:
    case ID_NEW_FOLDER_COMPARISON:
    case ID_APP_EXIT:
    case ID_HELP_CONTENTS:
    case ID_HELP_SUPPORT:
    case ID_HELP_FEEDBACK:
    case ID_PRODUCT_WEB_PAGE:
    case ID_MAKER_WEB_SITE:
    case ID_CHECK_FOR_UPDATES:
    case ID_APP_ABOUT:
        state.enabled = true;
        return true;
    default:
        return false;
    }
}

void Application::Handle(int id)
{
    switch (id) {
    case ID_NEW_FILE_COMPARISON:
        frame_->NewFileComparison();
        break;
    case ID_NEW_FOLDER_COMPARISON:
        frame_->NewFolderComparison();
        break;
    case ID_APP_EXIT:
        frame_->close();
        break;
    case ID_HELP_CONTENTS:
    case ID_HELP_SUPPORT:
    case ID_HELP_FEEDBACK:
        OpenHelp(HelpPageOf(id));
        break;
    case ID_PRODUCT_WEB_PAGE:
        rare::OpenDocument(rare::LoadResString(StrProductHomeUrl));
        break;
    case ID_MAKER_WEB_SITE:
        rare::OpenDocument(rare::LoadResString(StrMakerHomeUrl));
        break;
    case ID_CHECK_FOR_UPDATES:
        updateCheck_->CheckNow(frame_.get());
        break;
    case ID_APP_ABOUT: {
        AboutBox about(frame_.get());
        about.exec();
        break;
    }
    default:
        break;
    }
}

} // namespace lmx
