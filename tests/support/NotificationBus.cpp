/*
 * Runs a dbus-daemon of the test's own and a notification service on it. Start writes a daemon
 * configuration into the temporary folder and launches the daemon. It reads the address the daemon
 * prints and exports it as the session bus. Connect opens named connections to that address, which
 * the destructor closes before killing the daemon. TNotificationDesktop starts the bus, then opens
 * a presenter connection and a service connection. PutService must follow Start: it exports a
 * fresh service object on the service connection and then takes the well-known name.
 */
#include "support/NotificationBus.h"

#include "support/EventWait.h"

#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QSignalSpy>

namespace TestSupport {

namespace {
const QString ServiceName = QStringLiteral("org.freedesktop.Notifications");
const QString ServicePath = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

TPrivateBus::~TPrivateBus()
{
    // Connections are closed by name before the daemon goes, so none is left talking to a dead
    // bus.
    for (const QString &name : std::as_const(m_connections))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.kill();
    m_daemon.waitForFinished();
}

bool TPrivateBus::Start()
{
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly))
        return false;
    // No service folders: nothing is started on the bus but what the test puts there. Without
    // the rule to receive, this daemon denies every reply.
    file.write(QStringLiteral("<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                              "<auth>EXTERNAL</auth><policy context=\"default\">"
                              "<allow send_destination=\"*\"/><allow receive_sender=\"*\"/>"
                              "<allow own=\"*\"/>"
                              "</policy></busconfig>")
                   .arg(m_folder.path())
                   .toUtf8());
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                    QStringLiteral("--print-address")});
    // With --print-address the daemon prints its address once it listens. No line within 10
    // seconds counts as a failure.
    if (!WaitUntil([this] { return m_daemon.canReadLine(); }, 10000))
        return false;
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    // Set after the address is known, so anything that looks up the session bus later in this
    // process reaches this daemon.
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    return true;
}

QDBusConnection TPrivateBus::Connect(const QString &Name)
{
    m_connections.append(Name);
    return QDBusConnection::connectToBus(m_address, Name);
}

bool TNotificationDesktop::Start()
{
    if (!m_bus.Start())
        return false;
    m_presenterBus = m_bus.Connect(QStringLiteral("presenter"));
    m_serviceBus = m_bus.Connect(QStringLiteral("service"));
    return m_presenterBus.isConnected() && m_serviceBus.isConnected();
}

bool TNotificationDesktop::PutService()
{
    // Freeing the name and the object path first lets registerObject take the path again.
    TakeServiceAway();
    m_service = std::make_unique<TNotificationService>(m_serviceBus);
    // The object is exported before the name is taken, so a caller that finds the name also finds
    // the object.
    return m_serviceBus.registerObject(ServicePath, m_service.get(),
                                       QDBusConnection::ExportAllSlots
                                           | QDBusConnection::ExportAllSignals)
        && ServiceOnBus(true);
}

void TNotificationDesktop::TakeServiceAway()
{
    m_serviceBus.unregisterService(ServiceName);
    m_serviceBus.unregisterObject(ServicePath);
    m_service.reset();
}

bool TNotificationDesktop::ServiceOnBus(bool On)
{
    return On ? m_serviceBus.registerService(ServiceName)
              : m_serviceBus.unregisterService(ServiceName);
}

bool TNotificationDesktop::CatchUp()
{
    QDBusPendingCallWatcher answer(m_presenterBus.asyncCall(QDBusMessage::createMethodCall(
        ServiceName, ServicePath, ServiceName, QStringLiteral("GetCapabilities"))));
    QSignalSpy answered(&answer, &QDBusPendingCallWatcher::finished);
    // An error reply also finishes the watcher, so this is false only when no answer at all
    // arrives within 10 seconds.
    return answered.wait(10000);
}

} // namespace TestSupport
