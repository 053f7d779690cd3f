#pragma once

#include <QObject>

#include <functional>

class QUrl;
class QWebEngineProfile;
class TDesktopNotifications;
class TPageList;

// Shows the notifications of one window's pages on the desktop, and brings the page of a clicked
// notification in front, with its window.
class TPageNotifications : public QObject
{
public:
    TPageNotifications(TDesktopNotifications &Service, QWebEngineProfile *Profile,
                       const TPageList &Pages, std::function<void()> BringWindowForward,
                       QObject *parent);

private:
    void ShowNotifyingPage(const QUrl &Origin);

    const TPageList &m_pages;
    std::function<void()> m_bringWindowForward;
};
