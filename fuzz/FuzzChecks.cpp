#include "FuzzChecks.h"

#include <QByteArray>
#include <QUrl>

#include <cstdio>
#include <cstdlib>

void Require(bool condition, const char *what, const QString &detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "check failed: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

bool IsWellFormedUtf16(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return false;
    }
    return true;
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsEscapeAt(const QByteArray &text, qsizetype i)
{
    return text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0
        && HexValue(text[i + 2]) >= 0;
}

// Decodes the valid "%XX" escapes only; QByteArray::fromPercentEncoding decodes any "%" and
// the two characters after it, whatever they are.
QByteArray DecodeEscapes(const QByteArray &text)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsEscapeAt(text, i)) {
            out += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// A "%" that starts no escape stands for itself, as in browsers. Qt's tolerant parser would
// instead take every "%" of such an address as literal, valid escapes included.
QUrl ParseAsBrowsers(const QString &address)
{
    const QByteArray text = address.toUtf8();
    QByteArray escaped;
    for (qsizetype i = 0; i < text.size(); ++i)
        escaped += text[i] == '%' && !IsEscapeAt(text, i) ? QByteArray("%25") : text.sliced(i, 1);
    return QUrl(QString::fromUtf8(escaped));
}

} // namespace

bool SameAddress(const QString &a, const QString &b)
{
    // Escapes decoded, the same bytes: this holds wherever no host was converted.
    if (DecodeEscapes(a.toUtf8()) == DecodeEscapes(b.toUtf8()))
        return true;
    const QUrl urlA = ParseAsBrowsers(a);
    const QUrl urlB = ParseAsBrowsers(b);
    return urlA.isValid() && urlB.isValid() && urlA.toEncoded() == urlB.toEncoded();
}
