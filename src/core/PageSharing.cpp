#include "core/PageSharing.h"

#include <QRegularExpression>

namespace PageSharing {

QUrl MailLink(const QString &Title, const QString &Address)
{
    const QString body = QStringLiteral("I found ") + Title + QStringLiteral("    In: ") + Address
        + QStringLiteral("   Please Have A look");
    const QByteArray link =
        "mailto:?subject=" + QUrl::toPercentEncoding(QStringLiteral("Check this site"))
        + "&body=" + QUrl::toPercentEncoding(body);
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QString ShortcutFileName(const QString &Title, const QUrl &Address)
{
    QString name = Title;
    name.remove(QRegularExpression(QStringLiteral("[\"*/:<>?\\\\|]")));
    if (name.isEmpty())
        name = Address.host().isEmpty() ? QStringLiteral("shortcut") : Address.host();
    return name + QStringLiteral(".url");
}

} // namespace PageSharing
