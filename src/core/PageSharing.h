#pragma once

#include <QString>
#include <QUrl>

// What a page is sent as: the mail link that carries its address, and the name of the desktop
// shortcut that opens it.
namespace PageSharing {

// A "mailto:" link with no recipient whose subject and body name the page. Every value is
// percent-encoded, so a title with "&", "?" or "#" cannot cut the message short.
QUrl MailLink(const QString &Title, const QString &Address);

// The shortcut's file name: the title without the nine characters a Windows file name cannot
// hold, then ".url". A title of nothing else would make a hidden ".url": the address's host
// (or "shortcut") names it instead.
QString ShortcutFileName(const QString &Title, const QUrl &Address);

} // namespace PageSharing
