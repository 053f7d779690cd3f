#include "core/PageSharing.h"

#include "platform/bookmarks/SafeFileName.h"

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
    const QString name = Title.trimmed().isEmpty() ? Address.host() : Title;
    return NumberedFileName(name, QStringLiteral(".url"), 1);
}

} // namespace PageSharing
