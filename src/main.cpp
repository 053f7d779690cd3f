#include "app/commandline/CommandLine.h"
#include "app/window/TApplication.h"
#include "app/window/U_FrmMain.h"
#include "app/windows/BrowserWindows.h"
#include "core/FileModes.h"
#include "page/userconfig/U_UserConfig.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/history/THistoryStore.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/shell/EngineEnvironment.h"
#include "platform/shell/InternetSettings.h"
#include "platform/shell/SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

namespace {

QStringList RawArguments(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Prints what the command line asked to print; true when the program ends there.
bool Finish(const CommandLine::Request &Request)
{
    std::fputs(Request.output.toLocal8Bit().constData(), stdout);
    std::fputs(Request.errors.toLocal8Bit().constData(), stderr);
    return Request.finished;
}

// Qt's own options (-style, -platform, ...) are read by the application object, so a start that
// gives one goes the long way.
bool GivesQtOption(const QStringList &Arguments)
{
    for (const QString &argument : Arguments) {
        if (argument == QLatin1String("--"))
            return false;
        const bool ours = argument.startsWith(QLatin1String("--"))
            || argument == QLatin1String("-h") || argument == QLatin1String("-v");
        if (argument.startsWith(QLatin1Char('-')) && !ours)
            return true;
    }
    return false;
}

// A later start only hands its addresses to the Korvani already running: it asks before a
// display, a window or the engine is loaded, none of which it needs. True when it has handed
// them over.
bool HandedToTheRunningKorvani(int argc, char *argv[])
{
    const QStringList arguments = RawArguments(argc, argv);
    if (GivesQtOption(arguments))
        return false;
    const CommandLine::Request request = CommandLine::Parse(arguments, QDir::currentPath());
    return !request.finished
        && TSingleInstance(TSingleInstance::DefaultSocketPath())
               .HandOff(CommandLine::HandOffMessage(request));
}

// The running Korvani comes to the front with the pages a later start asked for, or opens them
// in a private window.
void ShowRequestedPages(TFrmMain &Window, TBrowserWindows &Windows, const QStringList &Message)
{
    const CommandLine::Request handed = CommandLine::HandedRequest(Message);
    if (handed.privateWindow) {
        Windows.OpenPrivateWindow(handed.addresses);
        return;
    }
    Window.OpenRequestedPages(handed.addresses);
    Window.BringToFront();
}

} // namespace

int main(int argc, char *argv[])
{
    if (HandedToTheRunningKorvani(argc, argv))
        return 0;
    EngineEnvironment::Prepare();
    if (!EngineEnvironment::HasDisplay()) {
        // --help and --version need no window.
        const CommandLine::Request request =
            CommandLine::Parse(RawArguments(argc, argv), QDir::currentPath());
        if (Finish(request))
            return request.exitStatus;
        std::fputs("korvani: no display to show its window on (DISPLAY is not set).\n"
                   "Start it inside a desktop session, or under a virtual display:\n"
                   "    xvfb-run -a korvani\n",
                   stderr);
        return 1;
    }
    TApplication application(argc, argv);
    // Read after Qt took its own options (-style, -platform, ...) off the command line.
    const CommandLine::Request request =
        CommandLine::Parse(application.arguments().mid(1), QDir::currentPath());
    if (Finish(request))
        return request.exitStatus;
    if (const QString refusal = EngineEnvironment::RootWithoutSandboxRefusal();
        !refusal.isEmpty()) {
        std::fputs(refusal.toLocal8Bit().constData(), stderr);
        return 1;
    }
    TSingleInstance instance(TSingleInstance::DefaultSocketPath());
    if (instance.HandOff(CommandLine::HandOffMessage(request)))
        return 0;
    instance.Listen();

    // The profile, the history, the open pages and the settings go in here: closed to others
    // before anything is written.
    FileModes::MakeProgramFoldersPrivate();
    BrowserProfile profile;
    InternetSettings settings(InternetSettings::DefaultFilePath());
    THistoryStore history(THistoryStore::DefaultPath(), settings.HistoryDays());
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    TDesktopNotifications notifications(QDBusConnection::sessionBus());
    const TShellServices services{profile.Profile(),
                                  &UserConfig,
                                  &settings,
                                  FavoritesFolder::DefaultPath(),
                                  QStandardPaths::writableLocation(QStandardPaths::DesktopLocation),
                                  &history,
                                  data + QStringLiteral("/open-pages"),
                                  &notifications,
                                  TShellDelays()};
    TFrmMain FrmMain(services);
    // Made after the program's window, so that its private windows go first.
    TBrowserWindows windows(FrmMain, services);
    if (!request.privateWindow)
        FrmMain.SetStartPages(request.addresses);
    QObject::connect(&instance, &TSingleInstance::AddressesReceived, &FrmMain,
                     [&FrmMain, &windows](const QStringList &Addresses) {
                         ShowRequestedPages(FrmMain, windows, Addresses);
                     });
    FrmMain.showMaximized();
    if (request.privateWindow)
        windows.OpenPrivateWindow(request.addresses);
    return application.exec();
}
