#include "support/LoopbackServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

LoopbackServer::LoopbackServer(QObject *parent) : QTcpServer(parent)
{
    if (!listen(QHostAddress::LocalHost))
        qFatal("the loopback server could not listen");
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LoopbackServer::AddRoute(const QString &path, const QByteArray &contentType,
                              const QByteArray &body, int delayMs)
{
    m_routes.insert(path, Route{contentType, body, delayMs});
}

QUrl LoopbackServer::Url(const QString &path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void LoopbackServer::Serve(QTcpSocket *socket)
{
    if (!socket->canReadLine())
        return;
    const QList<QByteArray> requestLine = socket->readLine().split(' ');
    socket->readAll();
    if (requestLine.size() < 2)
        return;
    const QString path = QString::fromLatin1(requestLine.at(1));
    m_requests.append(path);
    const Route route =
        m_routes.value(path, Route{"text/plain", QByteArrayLiteral("not found"), 0});
    QTimer::singleShot(route.DelayMs, socket, [socket = QPointer<QTcpSocket>(socket), route] {
        if (socket)
            Answer(socket, route);
    });
}

void LoopbackServer::Answer(QTcpSocket *socket, const Route &route)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + route.ContentType
                  + "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(route.Body.size()) + "\r\n\r\n" + route.Body);
    socket->disconnectFromHost();
}
