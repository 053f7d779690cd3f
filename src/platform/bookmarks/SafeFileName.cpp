#include "platform/bookmarks/SafeFileName.h"

#include <QStringList>
#include <QStringView>

namespace {

constexpr char16_t Replacement = u'_';

// Control characters, C0, DEL and C1 alike, are invisible in a name and break terminals.
bool IsForbidden(QChar c)
{
    const char16_t code = c.unicode();
    return code < 0x20 || (code >= 0x7F && code <= 0x9F) || QStringView(u"/\\:*?\"<>|").contains(c);
}

// Forbidden characters, and halves of broken surrogate pairs (which have no UTF-8), become "_".
QString ReplaceForbidden(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            out += c;
            out += text[++i];
        } else {
            out += (c.isSurrogate() || IsForbidden(c)) ? QChar(Replacement) : c;
        }
    }
    return out;
}

int Utf8Length(char16_t c)
{
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

// The longest start of text that fits in maxBytes bytes of UTF-8. Text holds no broken
// surrogate pairs, so a high surrogate always starts a four-byte pair.
QString CutToBytes(const QString &text, int maxBytes)
{
    int bytes = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        const bool pair = text[end].isHighSurrogate();
        const int length = pair ? 4 : Utf8Length(text[end].unicode());
        if (bytes + length > maxBytes)
            break;
        bytes += length;
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

// Windows drops trailing dots and spaces, so a name ending in them cannot be copied there.
void ChopTrailingDotsAndSpaces(QString &name)
{
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
}

// Windows opens a device for these whatever the extension, and ignores spaces before the dot.
bool IsDeviceName(const QString &name)
{
    static const QStringList Devices = {
        QStringLiteral("CON"), QStringLiteral("PRN"),    QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
    };
    QString stem = name.left(name.indexOf(u'.')).toUpper();
    ChopTrailingDotsAndSpaces(stem);
    if (Devices.contains(stem))
        return true;
    const bool port = stem.size() == 4
        && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT")));
    return port && QStringView(u"0123456789\u00B9\u00B2\u00B3").contains(stem[3]);
}

QString Unnamed(int maxBytes)
{
    const QString unnamed = CutToBytes(QStringLiteral("未命名"), maxBytes);
    return unnamed.isEmpty() ? QString(QChar(Replacement)) : unnamed;
}

} // namespace

QString SafeFileNameComponent(const QString &title, int maxBytes)
{
    const int limit = qMax(maxBytes, 1);
    QString name = ReplaceForbidden(title.trimmed());
    // A leading dot would hide the file; it also turns "." and ".." into an ordinary name.
    if (name.startsWith(u'.'))
        name[0] = QChar(Replacement);
    name = CutToBytes(name, limit);
    ChopTrailingDotsAndSpaces(name);
    if (name.isEmpty())
        name = Unnamed(limit);
    if (IsDeviceName(name)) {
        name = CutToBytes(QChar(Replacement) + name, limit);
        ChopTrailingDotsAndSpaces(name);
    }
    return name;
}

QString UniqueFileName(const QString &base, const QString &extension,
                       const std::function<bool(const QString &)> &taken, int maxBytes)
{
    const qsizetype extensionBytes = extension.toUtf8().size();
    for (int number = 1;; ++number) {
        const QString suffix = number == 1 ? QString() : QStringLiteral(" (%1)").arg(number);
        const int room = maxBytes - int(extensionBytes + suffix.size());
        const QString name = SafeFileNameComponent(base, room) + suffix + extension;
        if (!taken(name))
            return name;
    }
}

bool CouldBeRewritten(const QString &name)
{
    Q_UNUSED(name);
    return true;
}
