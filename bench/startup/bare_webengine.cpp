// The yardstick: a plain Qt WebEngine window on a persistent profile on disk, as Korvani's is.
// With addresses on its command line it opens each in a tab of its own, the first in front and
// the rest behind it, and runs until it is ended. With none it opens about:blank and reports as
// soon as that has loaded.
#include "StartupProbe.h"
#include "app/window/U_FrmMain.h"
#include "platform/shell/EngineEnvironment.h"

#include <QApplication>
#include <QMainWindow>
#include <QTabWidget>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

QWebEngineView *AddView(QTabWidget &Tabs, QWebEngineProfile &Profile, const QUrl &Url)
{
    auto *view = new QWebEngineView(&Profile, &Tabs);
    Tabs.addTab(view, Url.toDisplayString());
    view->load(Url);
    return view;
}

} // namespace

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    QApplication application(argc, argv);
    // Named, so that cookies, cache and site data are kept on disk; it outlives the views.
    QWebEngineProfile profile(QStringLiteral("Bare"));
    QMainWindow window;
    auto *tabs = new QTabWidget(&window);
    window.setCentralWidget(tabs);
    const QStringList addresses = application.arguments().mid(1);
    if (addresses.isEmpty()) {
        QWebEngineView *view = AddView(*tabs, profile, QUrl(QStringLiteral("about:blank")));
        QObject::connect(view, &QWebEngineView::loadFinished,
                         [] { StartupProbe::ReportReadyAndExit(); });
    }
    for (const QString &address : addresses)
        AddView(*tabs, profile, QUrl::fromUserInput(address));
    // Korvani's size before it is maximized: where no window manager maximizes windows, both
    // keep it, and compose, lay out and draw the same area.
    window.setGeometry(TFrmMain::NormalGeometry);
    window.showMaximized();
    return application.exec();
}
