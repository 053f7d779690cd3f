#include "platform/shell/SingleInstance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// The running Korvani and a later start, over a real socket in a private folder. The running
// one answers from a thread of its own, as the window's event loop would, while the later
// start waits for its answer.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void laterStartHandsItsAddressesOver();
    void nothingRunningTakesNothing();
    void socketLeftByACrashIsReplaced();
    void secondListenerDoesNotStealTheSocket();
    void garbageFromAClientIsDropped();

private:
    // Starts a running instance in its own thread; returns whether it listens.
    bool StartRunning(TSingleInstance *&Running);
    QString SocketPath() const { return m_folder->filePath(QStringLiteral("korvani.socket")); }

    std::unique_ptr<QTemporaryDir> m_folder;
    QThread m_thread;
    QList<TSingleInstance *> m_running;
};

void TestSingleInstance::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_thread.start();
}

void TestSingleInstance::cleanup()
{
    for (TSingleInstance *running : std::as_const(m_running))
        running->deleteLater();
    m_running.clear();
    m_thread.quit();
    QVERIFY(m_thread.wait(5000));
}

bool TestSingleInstance::StartRunning(TSingleInstance *&Running)
{
    Running = new TSingleInstance(SocketPath());
    Running->moveToThread(&m_thread);
    m_running.append(Running);
    bool listening = false;
    QMetaObject::invokeMethod(
        Running, [&] { listening = Running->Listen(); }, Qt::BlockingQueuedConnection);
    return listening;
}

void TestSingleInstance::laterStartHandsItsAddressesOver()
{
    TSingleInstance *running = nullptr;
    QVERIFY(StartRunning(running));
    QSignalSpy received(running, &TSingleInstance::AddressesReceived);

    const QStringList addresses{QStringLiteral("127.0.0.1:8080/一"),
                                QStringLiteral("/tmp/两 行\n.html"), QString()};
    QVERIFY(TSingleInstance(SocketPath()).HandOff(addresses));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toStringList(), addresses);

    // Only its owner may connect.
    const QFileInfo socket(SocketPath());
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions()
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    QVERIFY(TSingleInstance(SocketPath()).HandOff({}));
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received.at(1).at(0).toStringList(), QStringList());
}

void TestSingleInstance::nothingRunningTakesNothing()
{
    QVERIFY(!TSingleInstance(SocketPath()).HandOff({QStringLiteral("example.com")}));
}

void TestSingleInstance::socketLeftByACrashIsReplaced()
{
    // A socket file that no process listens on any more.
    const QByteArray path = QFile::encodeName(SocketPath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(SocketPath()));

    QVERIFY(!TSingleInstance(SocketPath()).HandOff({QStringLiteral("a")}));
    TSingleInstance *running = nullptr;
    QVERIFY(StartRunning(running));
    QSignalSpy received(running, &TSingleInstance::AddressesReceived);
    QVERIFY(TSingleInstance(SocketPath()).HandOff({QStringLiteral("b")}));
    QTRY_COMPARE(received.size(), 1);
}

void TestSingleInstance::secondListenerDoesNotStealTheSocket()
{
    TSingleInstance *first = nullptr;
    QVERIFY(StartRunning(first));
    TSingleInstance *second = nullptr;
    QVERIFY(!StartRunning(second));
    QSignalSpy received(first, &TSingleInstance::AddressesReceived);
    QVERIFY(TSingleInstance(SocketPath()).HandOff({QStringLiteral("c")}));
    QTRY_COMPARE(received.size(), 1);
}

void TestSingleInstance::garbageFromAClientIsDropped()
{
    TSingleInstance *running = nullptr;
    QVERIFY(StartRunning(running));
    QSignalSpy received(running, &TSingleInstance::AddressesReceived);
    {
        QLocalSocket client;
        client.connectToServer(SocketPath());
        QVERIFY(client.waitForConnected(3000));
        client.write(QByteArray(TSingleInstance::MaxMessageSize + 16, '\xff'));
        client.waitForDisconnected(3000);
    }
    QVERIFY(TSingleInstance(SocketPath()).HandOff({QStringLiteral("d")}));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("d")});
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
