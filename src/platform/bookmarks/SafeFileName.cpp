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
// Returns whether any went.
bool ChopTrailingDotsAndSpaces(QString &name)
{
    const qsizetype size = name.size();
    while (!name.isEmpty() && (name.back() == u'.' || name.back().isSpace()))
        name.chop(1);
    return name.size() != size;
}

// The chopped ones leave a "_" in their place: a name that lost characters always shows it,
// and the chop freed at least the byte it takes.
void ReplaceTrailingDotsAndSpaces(QString &name)
{
    if (ChopTrailingDotsAndSpaces(name))
        name += QChar(Replacement);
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

const QString UnnamedTitle = QStringLiteral("未命名");

QString Unnamed(int maxBytes)
{
    const QString unnamed = CutToBytes(UnnamedTitle, maxBytes);
    return unnamed.isEmpty() ? QString(QChar(Replacement)) : unnamed;
}

int Utf8Size(QStringView text)
{
    int bytes = 0;
    for (const QChar c : text)
        bytes += c.isSurrogate() ? 2 : Utf8Length(c.unicode());
    return bytes;
}

QString NumberSuffix(int number)
{
    return number < 2 ? QString() : QStringLiteral(" (%1)").arg(number);
}

// N when text ends with " (N)", or else 0.
int NumberAtEnd(QStringView text)
{
    const qsizetype end = text.size();
    if (end < 4 || text[end - 1] != u')')
        return 0;
    qsizetype open = end - 2;
    while (open > 0 && text[open] >= u'0' && text[open] <= u'9')
        --open;
    if (open == end - 2 || open < 1 || text[open] != u'(' || text[open - 1] != u' ')
        return 0;
    bool ok = false;
    const int number = text.sliced(open + 1, end - open - 2).toInt(&ok);
    return ok ? number : 0;
}

// N when " (N)" stands at the end of name or before its extension, or else 0.
int NumberIn(QStringView name)
{
    const int atEnd = NumberAtEnd(name);
    const qsizetype dot = name.lastIndexOf(u'.');
    return atEnd != 0 || dot < 0 ? atEnd : NumberAtEnd(name.first(dot));
}

constexpr int DefaultLimit = 255;
// A cut stops before a character that does not fit, and none takes more than four bytes.
constexpr int LongestCutShortfall = 3;

} // namespace

QString SafeFileNameComponent(const QString &title, int maxBytes)
{
    const int limit = qMax(maxBytes, 1);
    QString name = ReplaceForbidden(title.trimmed());
    // A leading dot would hide the file; it also turns "." and ".." into an ordinary name.
    if (name.startsWith(u'.'))
        name[0] = QChar(Replacement);
    name = CutToBytes(name, limit);
    ReplaceTrailingDotsAndSpaces(name);
    if (name.isEmpty())
        name = Unnamed(limit);
    if (IsDeviceName(name)) {
        name = CutToBytes(QChar(Replacement) + name, limit);
        ReplaceTrailingDotsAndSpaces(name);
    }
    return name;
}

QString NumberedFileName(const QString &title, const QString &extension, int number, int maxBytes)
{
    const QString suffix = NumberSuffix(number);
    const int room = maxBytes - Utf8Size(extension) - int(suffix.size());
    if (room < 1)
        return QString();
    return SafeFileNameComponent(title, room) + suffix + extension;
}

QString UniqueFileName(const QString &base, const QString &extension,
                       const std::function<bool(const QString &)> &taken, int maxBytes)
{
    for (int number = 1;; ++number) {
        const QString name = NumberedFileName(base, extension, number, maxBytes);
        if (name.isEmpty() || !taken(name))
            return name;
    }
}

bool CouldBeRewritten(const QString &name)
{
    return name.contains(QChar(Replacement)) || NumberIn(name) > 1
        || name.startsWith(UnnamedTitle.front())
        || (name.size() * 3 >= DefaultLimit - LongestCutShortfall
            && Utf8Size(name) >= DefaultLimit - LongestCutShortfall);
}

bool IsNameFor(const QString &name, const QString &title, const QString &extension, int maxBytes)
{
    if (!name.endsWith(extension, Qt::CaseInsensitive))
        return false;
    const QStringView base = QStringView(name).chopped(extension.size());
    const QString wanted = base + extension;
    if (NumberedFileName(title, extension, 1, maxBytes) == wanted)
        return true;
    const int number = NumberAtEnd(base);
    return number > 1 && NumberedFileName(title, extension, number, maxBytes) == wanted;
}

TUniqueNames::TUniqueNames(int MaxBytes) : m_maxBytes(MaxBytes) { }

void TUniqueNames::Add(const QString &Name)
{
    m_taken.insert(Name.toCaseFolded());
}

QString TUniqueNames::Take(const QString &Title, const QString &Extension)
{
    const QString first = NumberedFileName(Title, Extension, 1, m_maxBytes).toCaseFolded();
    int &next = m_nextNumber[first];
    for (int number = qMax(next, 1);; ++number) {
        const QString name = NumberedFileName(Title, Extension, number, m_maxBytes);
        if (name.isEmpty())
            return name;
        const QString folded = name.toCaseFolded();
        if (!m_taken.contains(folded)) {
            m_taken.insert(folded);
            next = number + 1;
            return name;
        }
    }
}
