#include "platform/favorites/InternetShortcut.h"

#include <QByteArrayView>
#include <QUrl>

namespace InternetShortcut {

namespace {

int Base64Value(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Decodes one shifted run of modified base64 into UTF-16 units, from data[at] on; returns
// where the run ends.
qsizetype DecodeShifted(const QByteArray &data, qsizetype at, QString &out)
{
    quint32 bits = 0;
    int bitCount = 0;
    while (at < data.size()) {
        const int value = Base64Value(data.at(at));
        if (value < 0)
            break;
        bits = (bits << 6) | quint32(value);
        bitCount += 6;
        if (bitCount >= 16) {
            bitCount -= 16;
            out.append(QChar(char16_t((bits >> bitCount) & 0xFFFF)));
        }
        ++at;
    }
    return at;
}

} // namespace

QString DecodeUtf7(const QByteArray &data)
{
    QString out;
    qsizetype at = 0;
    while (at < data.size()) {
        const char c = data.at(at++);
        if (c != '+') {
            out.append(QLatin1Char(c));
            continue;
        }
        if (at < data.size() && data.at(at) == '-') {
            out.append(QLatin1Char('+'));
            ++at;
            continue;
        }
        at = DecodeShifted(data, at, out);
        if (at < data.size() && data.at(at) == '-')
            ++at;
    }
    return out;
}

QString ReadUrl(const QByteArray &data)
{
    // Walks the lines in place: a favorites folder can hold tens of thousands of these.
    enum class Section { Other, Plain, Unicode };
    QByteArrayView text(data);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    Section section = Section::Other;
    QByteArrayView plain;
    QByteArrayView unicode;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = (end < 0 ? text : text.first(end)).trimmed();
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        if (line.startsWith('[') && line.endsWith(']')) {
            const QByteArrayView name = line.sliced(1, line.size() - 2).trimmed();
            section = name.compare("InternetShortcut", Qt::CaseInsensitive) == 0 ? Section::Plain
                : name.compare("InternetShortcut.W", Qt::CaseInsensitive) == 0   ? Section::Unicode
                                                                                 : Section::Other;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0 || line.first(equals).trimmed().compare("URL", Qt::CaseInsensitive) != 0)
            continue;
        const QByteArrayView value = line.sliced(equals + 1).trimmed();
        if (section == Section::Plain && plain.isEmpty())
            plain = value;
        else if (section == Section::Unicode && unicode.isEmpty())
            unicode = value;
    }
    return unicode.isEmpty() ? QString::fromUtf8(plain) : DecodeUtf7(unicode.toByteArray());
}

QByteArray Write(const QString &Url)
{
    // Characters outside ASCII are percent-encoded as UTF-8; ASCII, reserved characters
    // included, stays as the address had it.
    const QByteArray ascii =
        Url.toUtf8().toPercentEncoding(QByteArrayLiteral("!#$%&'()*+,-./:;=?@[]_~"));
    return "[InternetShortcut]\r\nURL=" + ascii + "\r\n";
}

Shortcut Read(const QByteArray &data)
{
    return Shortcut{ReadUrl(data), QString(), 0};
}

QByteArray Write(const Shortcut &Content)
{
    return Write(Content.url);
}

} // namespace InternetShortcut
