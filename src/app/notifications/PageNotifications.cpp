/*
 * Registers the desktop notification service for the window's web profile and, when a notification
 * is clicked, activates the page showing its origin and brings the window forward.
 */
#include "app/notifications/PageNotifications.h"

#include "app/pages/PageList.h"
#include "platform/notifications/DesktopNotifications.h"

TPageNotifications::TPageNotifications(TDesktopNotifications &Service, QWebEngineProfile *Profile,
                                       const TPageList &Pages,
                                       std::function<void()> BringWindowForward, QObject *parent)
    : QObject(parent), m_pages(Pages), m_bringWindowForward(std::move(BringWindowForward))
{
    Service.PresentFor(Profile);
    connect(&Service, &TDesktopNotifications::Clicked, this,
            &TPageNotifications::ShowNotifyingPage);
}

void TPageNotifications::ShowNotifyingPage(const QUrl &Origin)
{
    if (TFrmWeb *page = m_pages.PageOfOrigin(Origin))
        page->ActivatePage();
    // The window comes forward even when no open page matches the origin.
    m_bringWindowForward();
}
