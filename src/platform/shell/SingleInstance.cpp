#include "platform/shell/SingleInstance.h"

#include <QDataStream>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

constexpr int AnswerTimeoutMs = 3000;
constexpr char Taken = 'k';

QByteArray Message(const QStringList &Addresses)
{
    QByteArray body;
    QDataStream bodyStream(&body, QIODevice::WriteOnly);
    bodyStream << Addresses;
    QByteArray message;
    QDataStream messageStream(&message, QIODevice::WriteOnly);
    messageStream << quint32(body.size());
    return message + body;
}

// The addresses once Buffer holds a whole message; false while more is to come.
bool ReadMessage(const QByteArray &Buffer, QStringList &Addresses)
{
    QDataStream stream(Buffer);
    quint32 size = 0;
    stream >> size;
    if (stream.status() != QDataStream::Ok || Buffer.size() - qsizetype(sizeof size) < size)
        return false;
    stream >> Addresses;
    return stream.status() == QDataStream::Ok;
}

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
    socket.write(Message(Addresses));
    if (!socket.waitForBytesWritten(AnswerTimeoutMs))
        return false;
    while (socket.bytesAvailable() < 1) {
        if (!socket.waitForReadyRead(AnswerTimeoutMs))
            return false;
    }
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
    if (Client->bytesAvailable() > MaxMessageSize) {
        Client->abort();
        return;
    }
    QStringList addresses;
    if (!ReadMessage(Client->peek(MaxMessageSize + 1), addresses))
        return;
    Client->readAll();
    Client->write(&Taken, 1);
    Client->disconnectFromServer();
    Q_EMIT AddressesReceived(addresses);
}
