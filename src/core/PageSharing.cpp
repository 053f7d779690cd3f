/*
 * Builds the mail link and the shortcut file name that a page is shared under; neither keeps any
 * state.
 */
#include "core/PageSharing.h"

#include "platform/bookmarks/SafeFileName.h"

#include <QCoreApplication>

namespace PageSharing {

QUrl MailLink(const QString &Title, const QString &Address)
{
    const QString body =
        QCoreApplication::translate("Korvani", "I found %1    In: %2   Please Have A look")
            .arg(Title, Address);
    const QByteArray link = "mailto:?subject="
        + QUrl::toPercentEncoding(QCoreApplication::translate("Korvani", "Check this site"))
        + "&body=" + QUrl::toPercentEncoding(body);
    // The text is percent-encoded already, so it is read strictly, as it stands.
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QString ShortcutFileName(const QString &Title, const QUrl &Address)
{
    // A title of only spaces counts as none.
    const QString name = Title.trimmed().isEmpty() ? Address.host() : Title;
    return NumberedFileName(name, QStringLiteral(".url"), 1);
}

} // namespace PageSharing
