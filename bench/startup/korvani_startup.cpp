// Korvani's own start-up, exactly as the program's entry runs it, ready once the first blank
// page has loaded with the keyboard focus in the address box.
#include "../support/KorvaniWindow.h"
#include "StartupProbe.h"
#include "app/window/TApplication.h"
#include "page/U_WebForm.h"
#include "platform/controls/TIEAddress.h"
#include "platform/shell/EngineEnvironment.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    TApplication application(argc, argv);
    TKorvaniWindow korvani;
    TFrmMain &FrmMain = korvani.Window();
    FrmMain.showMaximized();

    auto *addressBox = FrmMain.findChild<TIEAddress *>(QStringLiteral("cobAddress"));
    TFrmWeb *first = FrmMain.ActivePage();
    if (!first || !addressBox)
        return 1;
    // The engine may finish about:blank before a signal could be connected: look each
    // millisecond instead.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *focus = FrmMain.focusWidget();
        const bool focused = focus && (focus == addressBox || addressBox->isAncestorOf(focus));
        if (focused && first->Progress() == -1)
            StartupProbe::ReportReadyAndExit();
    });
    poll.start(1);
    return application.exec();
}
