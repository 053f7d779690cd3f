#include "PageServer.h"

#include <QTcpSocket>

namespace {

void Reply(QTcpSocket *Socket, const QByteArray &Status, const QByteArray &Body)
{
    // Connection: close with an exact Content-Length lets the client take the body and end the
    // socket after this single reply.
    Socket->write("HTTP/1.1 " + Status
                  + "\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                    "Connection: close\r\nContent-Length: "
                  + QByteArray::number(Body.size()) + "\r\n\r\n" + Body);
    Socket->disconnectFromHost();
}

// The number after Prefix in Path, or -1.
int IndexAfter(const QByteArray &Path, const QByteArray &Prefix)
{
    if (!Path.startsWith(Prefix))
        return -1;
    bool ok = false;
    // toInt fails on trailing text, so "/page/5x" and a bare "/page/" both give -1, as do negative
    // numbers.
    const int index = Path.mid(Prefix.size()).toInt(&ok);
    return ok && index >= 0 ? index : -1;
}

} // namespace

PageServer::PageServer(QObject *parent) : QTcpServer(parent)
{
    // No port is given, so the system picks a free one, which PageUrl reads back through
    // serverPort.
    if (!listen(QHostAddress::LocalHost))
        qFatal("the page server could not listen on 127.0.0.1");
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QUrl PageServer::PageUrl(int Index) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/page/%2").arg(serverPort()).arg(Index));
}

void PageServer::Reset()
{
    m_loadedPages.clear();
}

void PageServer::Serve(QTcpSocket *Socket)
{
    // A request split over several packets stays unread here until the blank line ending its
    // headers arrives; anything after that line is read along but unused.
    if (!Socket->peek(Socket->bytesAvailable()).contains("\r\n\r\n"))
        return;
    const QByteArray request = Socket->readAll();
    // The second word of the request line is the path; a line with fewer words gives an empty path
    // and so a 404.
    const QList<QByteArray> requestLine = request.left(request.indexOf('\r')).split(' ');
    const QByteArray path = requestLine.size() > 1 ? requestLine.at(1) : QByteArray();
    if (const int index = IndexAfter(path, "/page/"); index >= 0) {
        Reply(Socket, "200 OK", Page(index));
        Q_EMIT Requested(index);
    } else if (const int loaded = IndexAfter(path, "/loaded/"); loaded >= 0) {
        Reply(Socket, "204 No Content", {});
        m_loadedPages.insert(loaded);
        Q_EMIT Loaded(loaded);
    } else if (const int painted = IndexAfter(path, "/painted/"); painted >= 0) {
        Reply(Socket, "204 No Content", {});
        Q_EMIT Painted(painted);
    } else {
        Reply(Socket, "404 Not Found", {});
    }
}

QByteArray PageServer::Page(int Index)
{
    const QByteArray number = QByteArray::number(Index);
    QByteArray paragraphs;
    for (int i = 0; i < 30; ++i)
        paragraphs += "<p>Paragraph " + QByteArray::number(i) + " of page " + number
            + ": plain text set in the default font, long enough to wrap over more "
              "than one line of a window of ordinary width, as articles do.</p>\n";
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Page " + number
        + "</title>\n<style>body{font-family:sans-serif;margin:2em}"
          "h1{background:linear-gradient(90deg,#36c,#9cf);color:#fff;padding:.5em}</style>"
          "</head>\n<body><h1>Page "
        + number + "</h1>\n" + paragraphs
        + "<script>\naddEventListener('load', () => {\n  fetch('/loaded/" + number
        + "');\n  requestAnimationFrame(() => requestAnimationFrame(() => fetch('/painted/" + number
        + "')));\n});\n</script>\n</body></html>\n";
}
