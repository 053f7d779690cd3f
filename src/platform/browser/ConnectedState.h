#pragma once

#include <QObject>

class QUrl;

// Whether the whole program works online or offline. It holds for every page, also for pages
// opened later: while offline, no page may reach the network, though what is already shown
// stays and local documents still open.
class ConnectedState : public QObject
{
    Q_OBJECT

public:
    static ConnectedState &Instance();

    bool IsOffline() const { return m_offline; }
    void SetOffline(bool Offline);
    // Whether a request for Url may go out in the present state.
    bool Allows(const QUrl &Url) const;
    // The page shown instead of Url while offline, with a button that leads to GoOnline.
    static QString RefusedPage(const QUrl &Url, const QUrl &GoOnline);

Q_SIGNALS:
    void Changed(bool Offline);

private:
    ConnectedState() = default;

    bool m_offline = false;
};
