#pragma once

#include <QString>
#include <QUrl>

// What a page is sent as: the mail link that carries its address, and the name of the desktop
// shortcut that opens it.
namespace PageSharing {

// A "mailto:" link with no recipient whose subject and body name the page. Every value is
// percent-encoded, so a title with "&", "?" or "#" cannot cut the message short.
QUrl MailLink(const QString &Title, const QString &Address);

// The shortcut's file name: the title (for a page without one, the address's host) made one
// safe file-name component by the rules favorites and downloads follow, then ".url", in at most
// 255 bytes: it cannot leave the folder it is put in, hide, or fail to copy to Windows.
QString ShortcutFileName(const QString &Title, const QUrl &Address);

} // namespace PageSharing
