#include "app/TApplication.h"
#include "app/U_FrmMain.h"
#include "page/U_UserConfig.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/history/THistoryStore.h"
#include "platform/shell/EngineEnvironment.h"
#include "platform/shell/InternetSettings.h"

#include <QStandardPaths>

#include <cstdio>

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    if (!EngineEnvironment::HasDisplay()) {
        std::fputs("korvani: no display to show its window on (DISPLAY is not set).\n"
                   "Start it inside a desktop session, or under a virtual display:\n"
                   "    xvfb-run -a korvani\n",
                   stderr);
        return 1;
    }
    TApplication application(argc, argv);
    BrowserProfile profile;
    InternetSettings settings(InternetSettings::DefaultFilePath());
    THistoryStore history(THistoryStore::DefaultPath(), settings.HistoryDays());
    TFrmMain FrmMain({profile.Profile(), &UserConfig, &settings, FavoritesFolder::DefaultPath(),
                      QStandardPaths::writableLocation(QStandardPaths::DesktopLocation), &history});
    FrmMain.showMaximized();
    return application.exec();
}
