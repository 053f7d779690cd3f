/*
 * Builds a private main window from the shared services, putting in its own off-the-record profile
 * and clearing history, crash record and notifications. m_profile is declared before m_window, so
 * the profile exists when the window is constructed with it.
 */
#include "app/windows/PrivateWindow.h"

#include "app/window/U_FrmMain.h"

TPrivateWindow::TPrivateWindow(const TShellServices &Shared, const QStringList &Addresses,
                               QObject *parent)
    : QObject(parent),
      m_window(std::make_unique<TFrmMain>(PrivateServices(Shared, m_profile.Profile())))
{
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
