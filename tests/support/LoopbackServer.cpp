#include "support/LoopbackServer.h"

#include <QPointer>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

LoopbackServer::LoopbackServer(QObject *parent) : QTcpServer(parent)
{
    if (!listen(QHostAddress::LocalHost))
        qFatal("the loopback server could not listen");
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            // readyRead may arrive several times before the head is complete. Serve only peeks
            // until then, so the partial data stays buffered.
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            // The sockets are children of the server, which OpenConnections counts. Deleting them
            // on disconnect drops them from that count.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void LoopbackServer::AddRoute(const QString &path, const QByteArray &contentType,
                              const QByteArray &body, int delayMs)
{
    // The empty realm, credentials and headers and the -1 stall reset any earlier settings for
    // this path.
    m_routes.insert(path, Route{contentType, body, delayMs, {}, {}, {}, -1});
}

void LoopbackServer::RequireLogin(const QString &path, const QByteArray &realm,
                                  const QByteArray &user, const QByteArray &password)
{
    // A path with no route yet gets a value-initialised one: empty content type and body, and no
    // delay.
    Route &route = m_routes[path];
    route.Realm = realm;
    // For example, user "a" and password "b" give "a:b", which encodes to "YTpi".
    route.Credentials = QByteArray(user + ':' + password).toBase64();
}

void LoopbackServer::AddHeader(const QString &path, const QByteArray &header)
{
    m_routes[path].Headers += header + "\r\n";
}

void LoopbackServer::StallAfter(const QString &path, qsizetype bytes)
{
    m_routes[path].StallAt = bytes;
}

void LoopbackServer::UseTls(const QSslConfiguration &configuration)
{
    m_tls = configuration;
    m_usesTls = true;
}

void LoopbackServer::incomingConnection(qintptr descriptor)
{
    if (!m_usesTls) {
        // Without TLS, the base class makes the plain QTcpSocket that nextPendingConnection
        // returns.
        QTcpServer::incomingConnection(descriptor);
        return;
    }
    auto *socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setSslConfiguration(m_tls);
    socket->startServerEncryption();
    // Queuing the socket emits newConnection, so the constructor's handler wires it like a plain
    // one. Reads then give decrypted bytes.
    addPendingConnection(socket);
}

int LoopbackServer::OpenConnections() const
{
    int open = 0;
    for (const QTcpSocket *socket : findChildren<QTcpSocket *>())
        open += socket->state() == QAbstractSocket::ConnectedState ? 1 : 0;
    return open;
}

QUrl LoopbackServer::Url(const QString &path) const
{
    const QString scheme = m_usesTls ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://127.0.0.1:%2%3").arg(scheme).arg(serverPort()).arg(path));
}

void LoopbackServer::Serve(QTcpSocket *socket)
{
    // The whole head of the request, so that its login is seen.
    if (!socket->peek(socket->bytesAvailable()).contains("\r\n\r\n"))
        return;
    const QByteArray request = socket->readAll();
    // "GET /a?x=1 HTTP/1.1" gives "/a?x=1" as the path: a query string is part of the key that has
    // to match a route.
    const QList<QByteArray> requestLine = request.left(request.indexOf('\n')).split(' ');
    if (requestLine.size() < 2)
        return;
    const QString path = QString::fromLatin1(requestLine.at(1));
    m_requests.append(path);
    const Route route = m_routes.value(
        path, Route{"text/plain", QByteArrayLiteral("not found"), 0, {}, {}, {}, -1});
    // With the socket as context, the timer is dropped if the socket is deleted. The QPointer also
    // catches a socket deleted before the lambda runs.
    QTimer::singleShot(route.DelayMs, socket,
                       [socket = QPointer<QTcpSocket>(socket), route, request] {
                           if (socket)
                               Answer(socket, route, request);
                       });
}

void LoopbackServer::Answer(QTcpSocket *socket, const Route &route, const QByteArray &request)
{
    // The header must appear exactly as "Authorization: Basic <credentials>" between line ends,
    // with case and spacing matching.
    if (!route.Credentials.isEmpty()
        && !request.contains(
            QByteArray("\r\nAuthorization: Basic " + route.Credentials + "\r\n"))) {
        const QByteArray refusal = "<title>Refused</title>";
        socket->write("HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"" + route.Realm
                      + "\"\r\nContent-Type: text/html\r\nConnection: close\r\n"
                      + "Content-Length: " + QByteArray::number(refusal.size()) + "\r\n\r\n"
                      + refusal);
        socket->disconnectFromHost();
        return;
    }
    const bool stalls = route.StallAt >= 0;
    // Content-Length always gives the full body size, so a client given only part of it keeps
    // waiting.
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + route.ContentType + "\r\n" + route.Headers
                  + "Cache-Control: no-store\r\nConnection: close\r\nContent-Length: "
                  + QByteArray::number(route.Body.size()) + "\r\n\r\n"
                  + (stalls ? route.Body.left(route.StallAt) : route.Body));
    if (!stalls)
        socket->disconnectFromHost();
}
