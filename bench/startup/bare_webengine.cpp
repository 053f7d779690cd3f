// The yardstick: a QMainWindow with one QWebEngineView on about:blank.
#include "StartupProbe.h"
#include "platform/shell/EngineEnvironment.h"

#include <QApplication>
#include <QMainWindow>
#include <QWebEngineView>

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    QApplication application(argc, argv);
    QMainWindow window;
    auto *view = new QWebEngineView(&window);
    window.setCentralWidget(view);
    QObject::connect(view, &QWebEngineView::loadFinished,
                     [] { StartupProbe::ReportReadyAndExit(); });
    window.showMaximized();
    view->load(QUrl(QStringLiteral("about:blank")));
    return application.exec();
}
