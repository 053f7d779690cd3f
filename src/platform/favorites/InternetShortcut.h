#pragma once

#include <QByteArray>
#include <QString>

// Internet shortcut files (.url): INI-style text whose [InternetShortcut] section holds the
// address under URL=, as Windows writes them.
namespace InternetShortcut {

// What a shortcut file holds: its address, and what we keep beside it for ourselves.
struct Shortcut
{
    QString url;
    QString title; // the favorite's true title; its file name is only a safe form of it
    qint64 addDate = 0; // seconds since the Unix epoch when it was first added, 0 = unknown
};

Shortcut Read(const QByteArray &data);
QByteArray Write(const Shortcut &Content);

// The address a shortcut holds, or an empty string. Reads CRLF or LF line ends and a UTF-8
// byte-order mark, ignores other sections and keys, and prefers the Unicode address of an
// [InternetShortcut.W] section (UTF-7) where there is one.
QString ReadUrl(const QByteArray &data);

// A shortcut for Url in the form Windows writes: CRLF line ends, no byte-order mark, the
// address in ASCII with everything else percent-encoded.
QByteArray Write(const QString &Url);

// RFC 2152 UTF-7, as Windows stores Unicode addresses in shortcuts.
QString DecodeUtf7(const QByteArray &data);

} // namespace InternetShortcut
