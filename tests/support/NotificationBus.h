#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <utility>

namespace TestSupport {

// What the service was asked to show, and the id it answered with.
struct TNotified
{
    QString appName;
    uint replacesId;
    QString appIcon;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
    int expireTimeout;
    uint id;
};

// The desktop's notification service, as much of it as a browser uses: it records what it is
// asked and answers with ids of its own; the test plays the person through its signals.
class TNotificationService : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit TNotificationService(const QDBusConnection &Bus) : m_bus(Bus) { }

    void SetCapabilities(const QStringList &Capabilities) { m_capabilities = Capabilities; }
    // Notify's answers wait for LetAnswersGo.
    void HoldAnswers() { m_holdsAnswers = true; }
    void LetAnswersGo()
    {
        for (const QDBusMessage &answer : std::exchange(m_heldAnswers, {}))
            m_bus.send(answer);
    }
    // Notify answers with an error.
    void Refuse(bool Refuses) { m_refuses = Refuses; }
    const QList<TNotified> &Notified() const { return m_notified; }
    // What CloseNotification was given.
    const QList<uint> &Closed() const { return m_closed; }

    void Choose(uint Id, const QString &Action) { Q_EMIT ActionInvoked(Id, Action); }
    void Dismiss(uint Id) { Q_EMIT NotificationClosed(Id, DismissedByUser); }

public Q_SLOTS:
    QStringList GetCapabilities() { return m_capabilities; }
    uint Notify(const QString &AppName, uint ReplacesId, const QString &AppIcon,
                const QString &Summary, const QString &Body, const QStringList &Actions,
                const QVariantMap &Hints, int ExpireTimeout)
    {
        const uint id = ReplacesId ? ReplacesId : ++m_lastId;
        m_notified.append(TNotified{AppName, ReplacesId, AppIcon, Summary, Body, Actions, Hints,
                                    ExpireTimeout, id});
        if (m_refuses) {
            sendErrorReply(QDBusError::Failed, QStringLiteral("not now"));
        } else if (m_holdsAnswers) {
            setDelayedReply(true);
            m_heldAnswers.append(message().createReply(QVariant::fromValue(id)));
        }
        return id;
    }
    void CloseNotification(uint Id)
    {
        m_closed.append(Id);
        // As desktop services do: the closing is signalled, whoever asked for it.
        Q_EMIT NotificationClosed(Id, ClosedByCall);
    }

Q_SIGNALS:
    void ActionInvoked(uint Id, const QString &Action);
    void NotificationClosed(uint Id, uint Reason);

private:
    static constexpr uint DismissedByUser = 2;
    static constexpr uint ClosedByCall = 3;

    QDBusConnection m_bus;
    QStringList m_capabilities{QStringLiteral("body"), QStringLiteral("body-markup"),
                               QStringLiteral("actions")};
    bool m_holdsAnswers = false;
    bool m_refuses = false;
    QList<QDBusMessage> m_heldAnswers;
    QList<TNotified> m_notified;
    QList<uint> m_closed;
    uint m_lastId = 0;
};

// A session bus of the test's own: a dbus-daemon in a temporary folder that nothing but the test
// uses. Anything in the process that looks for the session bus finds this one.
class TPrivateBus
{
public:
    TPrivateBus() = default;
    ~TPrivateBus();
    TPrivateBus(const TPrivateBus &) = delete;
    TPrivateBus &operator=(const TPrivateBus &) = delete;

    // Starts the daemon; false, with Problem() telling why, when it could not.
    bool Start();
    QDBusConnection Connect(const QString &Name);
    QString Problem() const { return m_daemon.errorString(); }

private:
    QTemporaryDir m_folder;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

// A desktop of the test's own: the private bus, the connection the program's side shows its
// notifications through, and the test's notification service on a connection of its own.
class TNotificationDesktop
{
public:
    // False, with Problem() telling why, when the bus could not be started or reached.
    bool Start();
    QString Problem() const { return m_bus.Problem(); }
    QDBusConnection PresenterBus() const { return m_presenterBus; }

    // A new service on the bus, in the place of any before it.
    bool PutService();
    void TakeServiceAway();
    TNotificationService &Service() { return *m_service; }
    // The service's name on the bus, given up or taken again, its object staying.
    bool ServiceOnBus(bool On);
    // Returns once the presenter's side has handled all that the service has sent it: the
    // service's answer to a call on the presenter's connection comes after them.
    bool CatchUp();

private:
    TPrivateBus m_bus;
    QDBusConnection m_presenterBus{QString()};
    QDBusConnection m_serviceBus{QString()};
    std::unique_ptr<TNotificationService> m_service;
};

} // namespace TestSupport
