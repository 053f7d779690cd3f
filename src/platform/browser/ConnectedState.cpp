/*
 * Keeps one program-wide offline switch and builds the HTML page shown instead of an address that
 * switch refuses. Filters ask Allows for each request, and Changed tells listeners when the switch
 * flips.
 */
#include "platform/browser/ConnectedState.h"

#include <QUrl>

namespace {
bool IsNetworkScheme(const QString &Scheme)
{
    // Schemes are compared without regard to case, so "HTTPS" counts too; any other scheme, such
    // as file or data, counts as local and stays allowed while offline.
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("ws"),
                                     QStringLiteral("wss")};
    return schemes.contains(Scheme, Qt::CaseInsensitive);
}
} // namespace

ConnectedState &ConnectedState::Instance()
{
    // A function-local static is made on the first call and reused after; the private constructor
    // keeps it the only instance.
    static ConnectedState state;
    return state;
}

void ConnectedState::SetOffline(bool Offline)
{
    // Setting the value it already has emits nothing, so listeners hear only real changes.
    if (m_offline == Offline)
        return;
    m_offline = Offline;
    Q_EMIT Changed(Offline);
}

bool ConnectedState::Allows(const QUrl &Url) const
{
    return !m_offline || !IsNetworkScheme(Url.scheme());
}

QString ConnectedState::RefusedPage(const QUrl &Url, const QUrl &GoOnline)
{
    // Both URLs are HTML-escaped before they go into the markup, and GoOnline is fully encoded so
    // that it stays one intact href.
    return QStringLiteral("<!DOCTYPE html>\n"
                          "<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
                          "<title>脱机工作时无法打开此网页</title></head>\n"
                          "<body><h1>脱机工作时无法打开此网页</h1>\n"
                          "<p>Korvani 正在脱机工作，不会从网络打开“%1”。</p>\n"
                          "<p><a href=\"%2\" style=\"display:inline-block;padding:4px 12px;"
                          "border:1px solid #888;border-radius:3px;text-decoration:none\">%3</a>"
                          "</p>\n</body></html>\n")
        .arg(Url.toDisplayString().toHtmlEscaped(),
             GoOnline.toString(QUrl::FullyEncoded).toHtmlEscaped(),
             QStringLiteral("联机并打开此网页"));
}
