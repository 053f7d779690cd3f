#include "app/window/PrivateWindow.h"

#include "app/window/U_FrmMain.h"

TPrivateWindow::TPrivateWindow(TFrmMain &Home, const TShellServices &Shared,
                               const QStringList &Addresses)
    : QObject(&Home),
      m_window(std::make_unique<TFrmMain>(PrivateServices(Shared, m_profile.Profile())))
{
    connect(m_window.get(), &TFrmMain::Closed, this, &QObject::deleteLater);
    // Asked for in this window, another private window still belongs to the home window.
    connect(m_window.get(), &TFrmMain::PrivateWindowRequested, &Home, &TFrmMain::OpenPrivateWindow);
    // Quitting from here quits the program, so it asks the pages of every window.
    m_window->SetQuitPages([&Home] { return Home.PagesOfEveryWindow(); });
    m_window->SetStartPages(Addresses);
    m_window->showMaximized();
    m_window->BringToFront();
}

TPrivateWindow::~TPrivateWindow() = default;

TShellServices TPrivateWindow::PrivateServices(const TShellServices &Shared,
                                               QWebEngineProfile *Profile)
{
    TShellServices services = Shared;
    services.profile = Profile;
    services.history = nullptr;
    services.openPagesRecord.clear();
    services.notifications = nullptr;
    return services;
}
