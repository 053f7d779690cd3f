#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslConfiguration>
#include <QStringList>
#include <QTcpServer>

// A small HTTP server on 127.0.0.1 for pages that must load slowly or whose requests a test
// must see. Each route answers with a fixed body, after an optional delay.
class LoopbackServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit LoopbackServer(QObject *parent = nullptr);

    void AddRoute(const QString &path, const QByteArray &contentType, const QByteArray &body,
                  int delayMs = 0);
    // The route answers 401 with this realm unless the request logs in with User and Password.
    void RequireLogin(const QString &path, const QByteArray &realm, const QByteArray &user,
                      const QByteArray &password);
    // One more header line ("Name: value") in the route's answer; after AddRoute, which sets
    // the route afresh.
    void AddHeader(const QString &path, const QByteArray &header);
    // The route sends its head and the first Bytes of its body, then holds the connection open
    // without a word more, until the server goes: a download that stays running.
    void StallAfter(const QString &path, qsizetype bytes);
    // Serves over TLS with this certificate and key from now on (addresses become https).
    void UseTls(const QSslConfiguration &configuration);
    QUrl Url(const QString &path) const;
    // The paths asked for so far, in order.
    QStringList Requests() const { return m_requests; }
    // The connections that the other side has not closed yet.
    int OpenConnections() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    struct Route
    {
        QByteArray ContentType;
        QByteArray Body;
        int DelayMs;
        QByteArray Realm;
        QByteArray Credentials; // base64 of "user:password", when the route requires a login
        QByteArray Headers; // extra header lines, each ended by CR LF
        qsizetype StallAt = -1; // how much of the body is sent before it stalls, -1 for all
    };
    void Serve(QTcpSocket *socket);
    static void Answer(QTcpSocket *socket, const Route &route, const QByteArray &request);

    QHash<QString, Route> m_routes;
    QSslConfiguration m_tls;
    bool m_usesTls = false;
    QStringList m_requests;
};
