#include "app/TApplication.h"
#include "app/U_FrmMain.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/shell/EngineEnvironment.h"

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
    TFrmMain FrmMain(profile.Profile());
    FrmMain.showMaximized();
    return application.exec();
}
