#pragma once

#include <QSet>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// A small HTTP server on 127.0.0.1 that serves numbered pages (/page/<n>) of some text, and says
// when each is asked for. Each page
// reports back to the server: once its load event fired (/loaded/<n>), and once it painted a
// frame after that (/painted/<n>, two animation frames after the load event; pages kept in the
// background paint nothing and never send it).
class PageServer : public QTcpServer
{
    Q_OBJECT

public:
    explicit PageServer(QObject *parent = nullptr);

    QUrl PageUrl(int Index) const;
    int LoadedCount() const { return int(m_loadedPages.size()); }
    // Whether page Index reported its load event.
    bool HasLoaded(int Index) const { return m_loadedPages.contains(Index); }
    // Forgets the pages reported so far, for the next program to measure.
    void Reset();

Q_SIGNALS:
    void Requested(int Index);
    void Loaded(int Index);
    void Painted(int Index);

private:
    void Serve(QTcpSocket *Socket);
    static QByteArray Page(int Index);

    QSet<int> m_loadedPages;
};
