// Korvani's own start-up, exactly as the program's entry runs it, ready once the first blank
// page has loaded with the keyboard focus in the address box.
#include "StartupProbe.h"
#include "app/TApplication.h"
#include "app/U_FrmMain.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/controls/TIEAddress.h"
#include "platform/shell/EngineEnvironment.h"

#include <QTimer>

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    TApplication application(argc, argv);
    BrowserProfile profile;
    TFrmMain FrmMain(profile.Profile());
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
        static int n = 0; if (++n % 500 == 0) qWarning("focus %s progress %d", focus ? focus->metaObject()->className() : "none", first->Progress());
        if (focused && first->Progress() == -1)
            StartupProbe::ReportReadyAndExit();
    });
    QObject::connect(&application, &QApplication::focusChanged, [](QWidget *o, QWidget *n) { qWarning("focus %s -> %s", o ? o->metaObject()->className() : "-", n ? n->metaObject()->className() : "-"); });
    poll.start(1);
    return application.exec();
}
