#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QUrl>
#include <QWebEngineNotification>

#include <map>
#include <memory>
#include <optional>

class QDBusError;
class QDBusPendingCall;
class QWebEngineProfile;

// Shows web pages' notifications on the desktop through the freedesktop notification service,
// and brings the person's answers back to the pages: a click runs the page's onclick, closing it
// on the desktop runs its onclose, and one the page closes leaves the desktop. Nothing here waits
// for the service; without one, notifications are dropped with a note in the log.
class TDesktopNotifications : public QObject
{
    Q_OBJECT

public:
    explicit TDesktopNotifications(const QDBusConnection &Bus, QObject *parent = nullptr);
    // Takes the notifications still shown off the desktop: no page would hear of their clicks.
    ~TDesktopNotifications() override;

    // Shows Profile's notifications from now on. The profile may go first: its notifications
    // then leave the desktop.
    void PresentFor(QWebEngineProfile *Profile);

Q_SIGNALS:
    // The person clicked a notification of a page at Origin, which expects to come to the front.
    void Clicked(const QUrl &Origin);

private Q_SLOTS:
    // The service's signals, which reach every program on the bus: ids not ours are passed over.
    void TakeAction(uint Id, const QString &Action);
    void TakeClosing(uint Id, uint Reason);
    // The service went or another took its place: its ids mean nothing now.
    void ForgetShown();

private:
    struct TShown
    {
        std::unique_ptr<QWebEngineNotification> notification;
        const QWebEngineProfile *profile; // only compared: the profile may be gone
        uint replacesId = 0;
        std::optional<uint> id; // the service's, once it has answered
    };
    using TShownMap = std::map<quint64, TShown>;

    void Present(const QWebEngineProfile *Profile,
                 std::unique_ptr<QWebEngineNotification> Notification);
    uint TakeReplaced(const QWebEngineProfile *Profile, const QWebEngineNotification &Notification);
    void Send(quint64 Key, const QDBusPendingCall &Capabilities);
    void Record(quint64 Key, const QDBusPendingCall &Answer);
    void DropUnshown(quint64 Key, const QDBusError &Error);
    void CloseFromPage(quint64 Key);
    void ForgetProfile(const QWebEngineProfile *Profile);
    void CloseInService(uint Id);
    TShownMap::iterator FindById(uint Id);

    QDBusConnection m_bus;
    QDBusServiceWatcher m_serviceWatcher;
    // Keyed by a count that is never used again, as the address of a deleted notification is.
    TShownMap m_shown;
    quint64 m_nextKey = 0;
};
