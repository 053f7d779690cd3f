/*
 * Lets one Korvani hold a local socket. Listen claims it, and Accept wires each client to Receive,
 * which answers a whole message with one byte and emits its addresses. HandOff is the later
 * start's side: it sends its addresses and waits up to three seconds at each step for that byte.
 */
#include "platform/shell/SingleInstance.h"

#include "platform/shell/InstanceMessage.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int AnswerTimeoutMs = 3000;
// The single byte the running instance writes back once it has taken a whole message.
constexpr char Taken = 'k';

} // namespace

TSingleInstance::TSingleInstance(const QString &SocketPath, QObject *parent)
    : QObject(parent), m_socketPath(SocketPath)
{
}

QString TSingleInstance::DefaultSocketPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("korvani.socket"));
}

bool TSingleInstance::HandOff(const QStringList &Addresses)
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(AnswerTimeoutMs))
        return false;
    socket.write(InstanceMessage::Encode(InstanceMessage::Fitting(Addresses)));
    if (!socket.waitForBytesWritten(AnswerTimeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(AnswerTimeoutMs))
            return false;
    }
    // Any other byte, or none before the timeout, means the hand-off did not happen.
    return socket.read(1).at(0) == Taken;
}

bool TSingleInstance::Listen()
{
    // Listening with access options replaces whatever socket file is there, so a Korvani that
    // still answers on it is asked first; a file nobody answers on was left by a crash.
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(AnswerTimeoutMs))
        return false;
    QLocalServer::removeServer(m_socketPath);
    m_server = new QLocalServer(this);
    // Only the same user may connect.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &TSingleInstance::Accept);
    return m_server->listen(m_socketPath);
}

void TSingleInstance::Accept()
{
    while (QLocalSocket *client = m_server->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QLocalSocket::readyRead, this, [this, client] { Receive(client); });
    }
}

void TSingleInstance::Receive(QLocalSocket *Client)
{
    // One byte past the largest message is enough to tell that it is too large.
    constexpr qint64 enough = InstanceMessage::HeaderSize + InstanceMessage::MaxBodySize + 1;
    const InstanceMessage::Decoded message =
        InstanceMessage::Decode(Client->peek(qMin(Client->bytesAvailable(), enough)));
    switch (message.status) {
    case InstanceMessage::Status::NeedsMore:
        return;
    case InstanceMessage::Status::Malformed:
        // A message that cannot be one of ours drops the connection without an answer.
        Client->abort();
        return;
    case InstanceMessage::Status::Complete:
        Client->readAll();
        Client->write(&Taken, 1);
        Client->disconnectFromServer();
        Q_EMIT AddressesReceived(message.addresses);
        return;
    }
}
