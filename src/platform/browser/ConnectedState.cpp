#include "platform/browser/ConnectedState.h"

#include <QUrl>

namespace {
bool IsNetworkScheme(const QString &Scheme)
{
    static const QStringList schemes{QStringLiteral("http"), QStringLiteral("https"),
                                     QStringLiteral("ftp"), QStringLiteral("ws"),
                                     QStringLiteral("wss")};
    return schemes.contains(Scheme, Qt::CaseInsensitive);
}
} // namespace

ConnectedState &ConnectedState::Instance()
{
    static ConnectedState state;
    return state;
}

void ConnectedState::SetOffline(bool Offline)
{
    if (m_offline == Offline)
        return;
    m_offline = Offline;
    Q_EMIT Changed(Offline);
}

bool ConnectedState::Allows(const QUrl &Url) const
{
    return !m_offline || !IsNetworkScheme(Url.scheme());
}
