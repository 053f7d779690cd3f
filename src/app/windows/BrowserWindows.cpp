/*
 * Ties the program's window and the private windows together: each adopted window sends its
 * private-window requests here and, on quit, asks for the pages of every window. The private
 * windows are this object's direct children, found with findChildren instead of kept in a list, so
 * one deleted after closing drops out by itself.
 */
#include "app/windows/BrowserWindows.h"

#include "app/window/U_FrmMain.h"
#include "app/windows/PrivateWindow.h"

TBrowserWindows::TBrowserWindows(TFrmMain &Main, const TShellServices &Services)
    : m_main(Main), m_services(Services)
{
    Adopt(Main);
}

TBrowserWindows::~TBrowserWindows()
{
    // While the program's window is whole: a private window may wait for the engine.
    qDeleteAll(PrivateWindows());
}

void TBrowserWindows::OpenPrivateWindow(const QStringList &Addresses)
{
    auto *window = new TPrivateWindow(m_services, Addresses, this);
    // Closing the window deletes its wrapper later, taking the window and then its profile.
    connect(&window->Window(), &TFrmMain::Closed, window, &QObject::deleteLater);
    Adopt(window->Window());
}

QList<TFrmWeb *> TBrowserWindows::PagesOfEveryWindow() const
{
    QList<TFrmWeb *> pages = m_main.PagesInClosingOrder();
    for (const TPrivateWindow *window : PrivateWindows())
        pages += window->Window().PagesInClosingOrder();
    return pages;
}

void TBrowserWindows::Adopt(TFrmMain &Window)
{
    connect(&Window, &TFrmMain::PrivateWindowRequested, this, &TBrowserWindows::OpenPrivateWindow);
    Window.SetQuitPages([this] { return PagesOfEveryWindow(); });
}

QList<TPrivateWindow *> TBrowserWindows::PrivateWindows() const
{
    return findChildren<TPrivateWindow *>(Qt::FindDirectChildrenOnly);
}
