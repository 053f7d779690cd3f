// The yardstick: a plain Qt WebEngine window on a persistent profile on disk, as Korvani's is.
// With addresses on its command line it opens each in a tab of its own, the first in front and
// the rest behind it, and runs until it is ended. With none it opens about:blank and reports as
// soon as that has loaded.
#include "../support/BareWindow.h"
#include "StartupProbe.h"
#include "platform/shell/EngineEnvironment.h"

#include <QApplication>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    QApplication application(argc, argv);
    TBareWindow window(false);
    const QStringList addresses = application.arguments().mid(1);
    if (addresses.isEmpty()) {
        QWebEngineView *view = window.Add(QUrl(QStringLiteral("about:blank")));
        QObject::connect(view, &QWebEngineView::loadFinished,
                         [] { StartupProbe::ReportReadyAndExit(); });
    }
    for (const QString &address : addresses)
        window.Add(QUrl::fromUserInput(address));
    window.Show();
    return application.exec();
}
