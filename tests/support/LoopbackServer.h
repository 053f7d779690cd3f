#pragma once

#include <QByteArray>
#include <QHash>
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
    QUrl Url(const QString &path) const;
    // The paths asked for so far, in order.
    QStringList Requests() const { return m_requests; }

private:
    struct Route
    {
        QByteArray ContentType;
        QByteArray Body;
        int DelayMs;
    };
    void Serve(QTcpSocket *socket);
    static void Answer(QTcpSocket *socket, const Route &route);

    QHash<QString, Route> m_routes;
    QStringList m_requests;
};
