#include "platform/favorites/InternetShortcut.h"

#include <QList>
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

QString ValueOf(const QByteArray &line)
{
    return QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
}

bool IsUrlKey(const QByteArray &line)
{
    const qsizetype equals = line.indexOf('=');
    return equals > 0 && line.left(equals).trimmed().toUpper() == "URL";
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
    QByteArray text = data;
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    QString plain;
    QString unicode;
    QByteArray section;
    const QList<QByteArray> lines = text.split('\n');
    for (QByteArray line : lines) {
        line = line.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
        } else if (IsUrlKey(line)) {
            if (section == "internetshortcut" && plain.isEmpty())
                plain = ValueOf(line);
            else if (section == "internetshortcut.w" && unicode.isEmpty())
                unicode = DecodeUtf7(line.mid(line.indexOf('=') + 1).trimmed());
        }
    }
    return unicode.isEmpty() ? plain : unicode;
}

QByteArray Write(const QString &Url)
{
    // Characters outside ASCII are percent-encoded as UTF-8; ASCII, reserved characters
    // included, stays as the address had it.
    const QByteArray ascii = Url.toUtf8().toPercentEncoding(
        QByteArrayLiteral("!#$%&'()*+,-./:;=?@[]_~"));
    return "[InternetShortcut]\r\nURL=" + ascii + "\r\n";
}

} // namespace InternetShortcut
