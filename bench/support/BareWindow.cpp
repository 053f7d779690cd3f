/*
 * Builds a main window whose central tab widget holds one web view per page, all on one named
 * profile; closing a tab schedules the view's deletion and, when handing back, tells the
 * freed-memory helper that a page closed.
 */
#include "BareWindow.h"

#include "app/window/ShellServices.h"
#include "app/window/U_FrmMain.h"

#include <QTabWidget>
#include <QWebEngineView>

TBareWindow::TBareWindow(bool HandingBack)
    : m_profile(QStringLiteral("Bare")),
      m_tabs(new QTabWidget(&m_window)),
      m_handingBack(HandingBack),
      m_freedMemory(TShellDelays().freedMemoryMs)
{
    m_window.setCentralWidget(m_tabs);
}

QWebEngineView *TBareWindow::Add(const QUrl &Url)
{
    auto *view = new QWebEngineView(&m_profile, m_tabs);
    m_tabs->addTab(view, Url.toDisplayString());
    view->load(Url);
    return view;
}

void TBareWindow::Close(QWebEngineView *View)
{
    m_tabs->removeTab(m_tabs->indexOf(View));
    View->deleteLater();
    if (m_handingBack)
        m_freedMemory.PageClosed();
}

void TBareWindow::Show()
{
    // The normal geometry is set first so that a window left unmaximized keeps that size.
    m_window.setGeometry(TFrmMain::NormalGeometry);
    m_window.showMaximized();
}
