/*
 * Cuts by encoding one character at a time, a surrogate pair as one, and stops before the first
 * character that would pass MaxBytes.
 */
#include "platform/favorites/MenuCaption.h"

#include <QByteArray>
#include <QStringEncoder>

QString MenuCaption::Cut(const QString &Name)
{
    QStringEncoder gb18030("GB18030");
    int bytes = 0;
    qsizetype at = 0;
    while (at < Name.size()) {
        const qsizetype length = Name.at(at).isHighSurrogate() && at + 1 < Name.size() ? 2 : 1;
        const int size = int(QByteArray(gb18030.encode(Name.mid(at, length))).size());
        // For example, 26 two-byte Chinese characters: the 26th would make 52, so 25 are kept and
        // "..." follows.
        if (bytes + size > MaxBytes)
            return Name.left(at) + QStringLiteral("...");
        bytes += size;
        at += length;
    }
    return Name;
}
