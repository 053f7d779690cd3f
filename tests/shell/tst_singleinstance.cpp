/*
 * Checks that an instance listening on a local socket in a private temporary folder receives the
 * addresses a later start hands it, and checks the message decoder on raw bytes. init gives each
 * test a fresh folder and starts m_thread. StartRunning moves each listener onto that thread and
 * runs Listen there, so the test thread can block in HandOff while the listener answers. What
 * arrives is seen through the AddressesReceived signal, recorded by QSignalSpy and awaited with
 * QTRY_COMPARE. The helpers in the anonymous namespace build frames by hand: a big-endian 32-bit
 * body size, then a string count and QDataStream-style strings.
 */
#include "platform/shell/InstanceMessage.h"
#include "platform/shell/SingleInstance.h"

#include <QFileInfo>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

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
    void aHandOffKeepsWithinWhatTheWindowTakes();
    void nothingRunningTakesNothing();
    void socketLeftByACrashIsReplaced();
    void secondListenerDoesNotStealTheSocket();
    void hostileClientIsDropped_data();
    void hostileClientIsDropped();
    void decodesOnlyWhatAKorvaniSends_data();
    void decodesOnlyWhatAKorvaniSends();

private:
    // Starts a running instance in its own thread; returns whether it listens.
    bool StartRunning(TSingleInstance *&Running);
    // Lies inside the folder init creates, so each test starts with no socket file at this path.
    QString SocketPath() const { return m_folder->filePath(QStringLiteral("korvani.socket")); }

    // Replaced in each init; the previous folder, and any socket file left in it, goes when the
    // old object is destroyed.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Hosts the listeners' event handling. It must be running before StartRunning, since a
    // blocking queued call to an object on a thread with no event loop would never return.
    QThread m_thread;
    // Every listener StartRunning made, including ones whose Listen failed, so cleanup frees all
    // of them.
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
    // Fails the test rather than hanging when the thread's loop does not end within five seconds.
    QVERIFY(m_thread.wait(5000));
}

bool TestSingleInstance::StartRunning(TSingleInstance *&Running)
{
    // Assigned before listening, so the caller gets the object and cleanup frees it even when
    // Listen returns false.
    Running = new TSingleInstance(SocketPath());
    Running->moveToThread(&m_thread);
    m_running.append(Running);
    bool listening = false;
    // Runs Listen on m_thread and waits for it to return, so capturing the local flag by reference
    // stays valid; the listening socket is thus made on the thread that serves it.
    QMetaObject::invokeMethod(
        Running, [&] { listening = Running->Listen(); }, Qt::BlockingQueuedConnection);
    return listening;
}

void TestSingleInstance::laterStartHandsItsAddressesOver()
{
    TSingleInstance *running = nullptr;
    QVERIFY(StartRunning(running));
    QSignalSpy received(running, &TSingleInstance::AddressesReceived);

    // A non-ASCII host, a path holding a space and a newline, and a null QString: the comparison
    // below proves each comes back unchanged, the null one still null.
    const QStringList addresses{QStringLiteral("127.0.0.1:8080/一"),
                                QStringLiteral("/tmp/两 行\n.html"), QString()};
    // A temporary that never listens plays the later start; HandOff returning true means the
    // running one has taken the list.
    QVERIFY(TSingleInstance(SocketPath()).HandOff(addresses));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toStringList(), addresses);

    // Only its owner may connect.
    const QFileInfo socket(SocketPath());
    QVERIFY(socket.exists());
    // Any group or other read or write bit would leave a non-empty mask here.
    QCOMPARE(socket.permissions()
                 & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());

    // An empty list is still a hand-off, and a second connection to the same listener is served.
    QVERIFY(TSingleInstance(SocketPath()).HandOff({}));
    QTRY_COMPARE(received.size(), 2);
    QCOMPARE(received.at(1).at(0).toStringList(), QStringList());
}

void TestSingleInstance::aHandOffKeepsWithinWhatTheWindowTakes()
{
    // A later start whose addresses overflow one message hands over what fits, rather than be
    // refused and run a second window on the same profile.
    TSingleInstance *running = nullptr;
    QVERIFY(StartRunning(running));
    QSignalSpy received(running, &TSingleInstance::AddressesReceived);
    QStringList addresses;
    // With a limit of 1000, which the check on /999 below assumes, this adds 1001 short addresses,
    // /0 to /1000, then one too long at index 1; the long one is dropped and only the first 1000
    // of the rest are kept, so /1000 goes as well.
    for (int i = 0; i <= InstanceMessage::MaxAddresses; ++i)
        addresses.append(QStringLiteral("127.0.0.1/%1").arg(i));
    addresses.insert(1, QString(InstanceMessage::MaxAddressLength + 1, QLatin1Char('a')));

    QVERIFY(TSingleInstance(SocketPath()).HandOff(addresses));
    QTRY_COMPARE(received.size(), 1);
    const QStringList taken = received.at(0).at(0).toStringList();
    QCOMPARE(taken.size(), InstanceMessage::MaxAddresses);
    QCOMPARE(taken.first(), QStringLiteral("127.0.0.1/0"));
    QCOMPARE(taken.last(), QStringLiteral("127.0.0.1/999"));
}

void TestSingleInstance::nothingRunningTakesNothing()
{
    // The fresh folder has no socket, so there is nothing to connect to and HandOff reports false.
    QVERIFY(!TSingleInstance(SocketPath()).HandOff({QStringLiteral("example.com")}));
}

void TestSingleInstance::socketLeftByACrashIsReplaced()
{
    // A socket file that no process listens on any more.
    const QByteArray path = QFile::encodeName(SocketPath());
    // Binding a Unix socket creates its file; closing it without listening leaves the file with
    // nobody behind it, as a crash would.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(fd >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // qstrncpy stops at the size of sun_path and always ends the copy with a zero byte.
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFileInfo::exists(SocketPath()));

    // Connecting to the leftover file fails, so the later start is not fooled into handing off.
    QVERIFY(!TSingleInstance(SocketPath()).HandOff({QStringLiteral("a")}));
    TSingleInstance *running = nullptr;
    // Listen must take the path over although the file is already there.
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
    // While the first listens, a second Listen on the same path fails, and hand-offs still reach
    // the first.
    QVERIFY(!StartRunning(second));
    QSignalSpy received(first, &TSingleInstance::AddressesReceived);
    QVERIFY(TSingleInstance(SocketPath()).HandOff({QStringLiteral("c")}));
    QTRY_COMPARE(received.size(), 1);
}

namespace {

// Four bytes, most significant first: 1 becomes 00 00 00 01.
QByteArray BigEndian(quint32 number)
{
    QByteArray bytes(sizeof number, Qt::Uninitialized);
    qToBigEndian(number, bytes.data());
    return bytes;
}

// A body behind its size, as a later start frames it.
QByteArray Framed(const QByteArray &body)
{
    // The size counts only the body, not the four size bytes themselves.
    return BigEndian(quint32(body.size())) + body;
}

// A string as QDataStream writes one: its byte length, then big-endian UTF-16.
QByteArray StringBytes(const QString &text)
{
    // The length is in bytes, two per UTF-16 unit: "a" gives 2, and a character outside the BMP,
    // stored as a surrogate pair, gives 4.
    QByteArray bytes = BigEndian(quint32(text.size() * 2));
    for (const QChar c : text)
        bytes += BigEndian(c.unicode()).sliced(2);
    return bytes;
}

// A body of count strings, each of length units of "a".
QByteArray ListOf(quint32 count, qsizetype length)
{
    // A length of 0 writes strings with a zero byte length, which decode as empty, not null.
    return BigEndian(count) + StringBytes(QString(length, u'a')).repeated(count);
}

} // namespace

void TestSingleInstance::hostileClientIsDropped_data()
{
    QTest::addColumn<QByteArray>("message");

    // Eight bytes that ask for billions of strings: QDataStream would reserve room for them all.
    QTest::newRow("billions of strings") << Framed(BigEndian(0xFFFFFFFE));
    // Its first four bytes, all 0xff, read as a body size far above MaxBodySize, and the whole
    // message is 16 bytes longer than that limit.
    QTest::newRow("a mebibyte of garbage") << QByteArray(InstanceMessage::MaxBodySize + 16, '\xff');
}

// The running Korvani drops the connection without a word to its window, and serves the next
// start as before.
void TestSingleInstance::hostileClientIsDropped()
{
    QFETCH(QByteArray, message);

    TSingleInstance *running = nullptr;
    QVERIFY(StartRunning(running));
    QSignalSpy received(running, &TSingleInstance::AddressesReceived);
    QLocalSocket client;
    client.connectToServer(SocketPath());
    QVERIFY(client.waitForConnected(3000));
    client.write(message);
    // waitForDisconnected returns false on a socket that is already unconnected, so the state is
    // checked first for a listener that dropped it before this line.
    QVERIFY(client.state() == QLocalSocket::UnconnectedState || client.waitForDisconnected(3000));
    // The listener wrote no reply before dropping the connection.
    QVERIFY(client.readAll().isEmpty());

    // A proper hand-off after the bad client proves the listener still serves and that no address
    // came from the bad bytes.
    QVERIFY(TSingleInstance(SocketPath()).HandOff({QStringLiteral("e")}));
    QTRY_COMPARE(received.size(), 1);
    QCOMPARE(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("e")});
}

void TestSingleInstance::decodesOnlyWhatAKorvaniSends_data()
{
    using InstanceMessage::MaxAddresses;
    using InstanceMessage::MaxAddressLength;
    using InstanceMessage::MaxBodySize;
    using InstanceMessage::Status;
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<Status>("status");
    QTest::addColumn<QStringList>("addresses");

    // One address "a", framed whole; the trailing and still-coming rows below reuse it.
    const QByteArray one = Framed(BigEndian(1) + StringBytes(QStringLiteral("a")));
    QTest::newRow("huge count") << Framed(BigEndian(0x7FFFFFFF)) << Status::Malformed
                                << QStringList();
    QTest::newRow("one address too many")
        << Framed(ListOf(MaxAddresses + 1, 0)) << Status::Malformed << QStringList();
    // A single string claiming nearly 4 GiB, inside a body of eight bytes.
    QTest::newRow("huge string length")
        << Framed(BigEndian(1) + BigEndian(0xFFFFFFFE)) << Status::Malformed << QStringList();
    // Three bytes cannot hold whole two-byte UTF-16 units.
    QTest::newRow("odd string length")
        << Framed(BigEndian(1) + BigEndian(3) + "abc") << Status::Malformed << QStringList();
    QTest::newRow("address one unit over the limit")
        << Framed(ListOf(1, MaxAddressLength + 1)) << Status::Malformed << QStringList();
    QTest::newRow("body ends before the last address")
        << Framed(BigEndian(2) + StringBytes(QStringLiteral("a"))) << Status::Malformed
        << QStringList();
    // The length says 8 bytes, four units, but only two bytes follow.
    QTest::newRow("body ends inside an address")
        << Framed(BigEndian(1) + BigEndian(8) + "ab") << Status::Malformed << QStringList();
    // The body is only the first two of the count's four bytes.
    QTest::newRow("body ends inside the count")
        << Framed(BigEndian(0).first(2)) << Status::Malformed << QStringList();
    QTest::newRow("trailing bytes inside the body")
        << Framed(BigEndian(1) + StringBytes(QStringLiteral("a")) + "x") << Status::Malformed
        << QStringList();
    // The frame is complete but one byte follows it: the message must be exactly one frame.
    QTest::newRow("trailing bytes after the body")
        << one + "x" << Status::Malformed << QStringList();
    // Refused at once, before any of it arrives.
    QTest::newRow("declared body over the limit")
        << BigEndian(MaxBodySize + 1) << Status::Malformed << QStringList();

    // Without all four size bytes nothing can be judged, so empty and cut-short input both ask for
    // more.
    QTest::newRow("nothing yet") << QByteArray() << Status::NeedsMore << QStringList();
    QTest::newRow("size cut short") << BigEndian(4).first(3) << Status::NeedsMore << QStringList();
    // One byte short of the complete frame above.
    QTest::newRow("body still coming") << one.chopped(1) << Status::NeedsMore << QStringList();
    // A size equal to MaxBodySize is accepted, so that limit is inclusive, and the body is
    // awaited.
    QTest::newRow("largest body, still coming")
        << BigEndian(MaxBodySize) << Status::NeedsMore << QStringList();

    QTest::newRow("empty list") << Framed(BigEndian(0)) << Status::Complete << QStringList();
    // QDataStream writes a null QString's length as 0xFFFFFFFF and an empty one's as 0; "中😀" is
    // three UTF-16 units, six bytes, the emoji being a surrogate pair.
    QTest::newRow("null and empty strings")
        << Framed(BigEndian(3) + BigEndian(0xFFFFFFFF) + BigEndian(0)
                  + StringBytes(QStringLiteral("中😀")))
        << Status::Complete << QStringList{QString(), QStringLiteral(""), QStringLiteral("中😀")};
    // Exactly MaxAddresses, and below exactly MaxAddressLength units, are accepted: the Malformed
    // rows above exceed each limit by one.
    QTest::newRow("most addresses") << Framed(ListOf(MaxAddresses, 1)) << Status::Complete
                                    << QStringList(MaxAddresses, QStringLiteral("a"));
    QTest::newRow("longest address") << Framed(ListOf(1, MaxAddressLength)) << Status::Complete
                                     << QStringList{QString(MaxAddressLength, u'a')};
}

// What decodes is exactly what a later start encodes, and the bytes it came from, null strings
// included.
void TestSingleInstance::decodesOnlyWhatAKorvaniSends()
{
    QFETCH(QByteArray, message);
    QFETCH(InstanceMessage::Status, status);
    QFETCH(QStringList, addresses);

    // For complete messages, Encode of the decoded list must rebuild the same bytes, so encoder
    // and decoder agree even on null strings.
    const InstanceMessage::Decoded decoded = InstanceMessage::Decode(message);
    QCOMPARE(decoded.status, status);
    QCOMPARE(decoded.addresses, addresses);
    if (status == InstanceMessage::Status::Complete)
        QCOMPARE(InstanceMessage::Encode(decoded.addresses), message);
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
