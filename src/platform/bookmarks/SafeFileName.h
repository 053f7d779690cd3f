#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

// One harmless file-name component made from a bookmark title, at most maxBytes bytes of UTF-8
// (a limit below 1 counts as 1). It can be created in any folder and copied to Windows: no path
// separator, reserved or control character, device name, leading dot, or trailing dot or space.
QString SafeFileNameComponent(const QString &title, int maxBytes);

// The safe form of title + extension with " (number)" before the extension from number 2 on,
// the base cut so that the whole name fits in maxBytes bytes of UTF-8; empty when the extension
// and the number leave no room for a character.
QString NumberedFileName(const QString &title, const QString &extension, int number,
                         int maxBytes = 255);

// base + extension, or base followed by " (2)", " (3)"… before the extension, the first that
// `taken` says is free; empty when no name fits in maxBytes. The extension (with its dot, e.g.
// ".html", or empty) counts towards the limit.
QString UniqueFileName(const QString &base, const QString &extension,
                       const std::function<bool(const QString &)> &taken, int maxBytes = 255);

// Whether name (extension included) may be a rewritten form of some other title: replaced
// characters, a cut at the 255-byte limit, the name for an empty title, or a number added. Only
// then is the true title worth looking up. Exact in one direction: any name the rules above made
// from a different title (white space around a title aside) gives true.
bool CouldBeRewritten(const QString &name);

// Whether name is what the unique-name rule makes from title and extension, with any number.
bool IsNameFor(const QString &name, const QString &title, const QString &extension,
               int maxBytes = 255);

// The names in use in one folder, ignoring case, handing out free ones in constant time each:
// it remembers the next number to try for every name it has numbered.
class TUniqueNames
{
public:
    explicit TUniqueNames(int MaxBytes = 255);

    void Add(const QString &Name);
    // A free name for Title + Extension, now in use; empty when no name fits.
    QString Take(const QString &Title, const QString &Extension);

private:
    int m_maxBytes;
    QSet<QString> m_taken; // case-folded
    QHash<QString, int> m_nextNumber; // case-folded first choice → next number to try
};
