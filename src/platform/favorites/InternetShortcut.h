#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Internet shortcut files (.url): INI-style text whose [InternetShortcut] section holds the
// address under URL=, as Windows writes them.
namespace InternetShortcut {

// The section of ours that other readers of these INI files pass over.
inline constexpr QByteArrayView OwnSectionName = "Korvani";

// What a shortcut file holds: its address, and what we keep beside it for ourselves.
struct Shortcut
{
    QString url;
    QString title; // the favorite's true title; its file name is only a safe form of it
    qint64 addDate = 0; // seconds since the Unix epoch when it was first added, 0 = unknown
};

// The address, and the title and time kept in our own [Korvani] section (Title=, UTF-8, and
// Added=, seconds since the epoch), which other readers ignore.
Shortcut Read(const QByteArray &data);
// The [InternetShortcut] section of Write(Url), then our own section.
QByteArray Write(const Shortcut &Content);
// Our own section alone, for a file that adds keys of its own to the [InternetShortcut] one.
QByteArray OwnSection(const Shortcut &Content);
// The title as a shortcut keeps it, on one line: control characters, line breaks among them,
// become spaces.
QString StoredTitle(const QString &Title);
// Data with the title in our own section replaced, all else kept.
QByteArray WithTitle(const QByteArray &Data, const QString &Title);

// The address a shortcut holds, or an empty string. Reads CRLF or LF line ends and a UTF-8
// byte-order mark, ignores other sections and keys, and prefers the Unicode address of an
// [InternetShortcut.W] section (UTF-7) where there is one.
QString ReadUrl(const QByteArray &data);

// A shortcut for Url in the form Windows writes: CRLF line ends, no byte-order mark, the
// address in the ASCII form browsers store it in (see StoredAddress).
QByteArray Write(const QString &Url);

// INI-style files of the same shape (desktop.ini too): the first value of Key in Section, the
// names ignoring case, as UTF-8 (null when the key is missing, empty when its value is); and
// Data with that value set to Value, CRLF line ends, the section added at the end when missing.
QString ReadValue(const QByteArray &Data, QByteArrayView Section, QByteArrayView Key);
QByteArray WithValue(const QByteArray &Data, QByteArrayView Section, QByteArrayView Key,
                     const QByteArray &Value);

// RFC 2152 UTF-7, as Windows stores Unicode addresses in shortcuts.
QString DecodeUtf7(const QByteArray &data);

} // namespace InternetShortcut
