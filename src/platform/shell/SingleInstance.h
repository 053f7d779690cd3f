#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

// One Korvani per user: the first start listens on a local socket in the user's runtime folder
// (which only that user can enter); a later start hands its addresses over and ends.
class TSingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit TSingleInstance(const QString &SocketPath, QObject *parent = nullptr);

    // "korvani.socket" in the user's runtime folder.
    static QString DefaultSocketPath();

    // Gives Addresses to the Korvani already running; true once it has taken them. Waits a
    // bounded time, so a running Korvani that does not answer never holds this start up. Only
    // what one message holds (see InstanceMessage) is sent: addresses past its limits are left
    // out.
    bool HandOff(const QStringList &Addresses);
    // Listens for later starts. A socket that no Korvani answers on (left by a crashed run) is
    // removed first. False when it cannot listen; the program then runs on alone.
    bool Listen();

Q_SIGNALS:
    // A later start asked for these pages (none: it was started without addresses).
    void AddressesReceived(const QStringList &Addresses);

private:
    void Accept();
    void Receive(QLocalSocket *Client);

    QString m_socketPath;
    QLocalServer *m_server = nullptr;
};
