/*
 * Turns a typed or imported address into the ASCII text kept in bookmark files. StoredAddress
 * cleans it and looks for a scheme, then either percent-encodes it whole, or, for a listed scheme
 * followed by "//", normalises host and port through HierarchicalPart, Authority and AsciiHost and
 * encodes the rest. Encoding works on UTF-8 bytes with two sets, and neither escapes "%", so
 * escapes already present pass through.
 */
#include "platform/bookmarks/AddressForm.h"

#include "platform/bookmarks/WellFormedText.h"

#include <QUrl>

#include <algorithm>
#include <optional>

namespace {

struct SchemeFacts
{
    const char *name;
    int defaultPort; // 0: none
};

// The schemes whose addresses browsers parse as host and path.
constexpr SchemeFacts SpecialSchemes[] = {
    {"http", 80}, {"https", 443}, {"ws", 80}, {"wss", 443}, {"ftp", 21}, {"file", 0},
};

// Matched case-insensitively, so "HTTPS" finds the https entry; nullptr means the scheme is kept
// as opaque text.
const SchemeFacts *FindSpecial(QStringView scheme)
{
    for (const SchemeFacts &facts : SpecialSchemes) {
        if (scheme.compare(QLatin1String(facts.name), Qt::CaseInsensitive) == 0)
            return &facts;
    }
    return nullptr;
}

enum class EncodeSet { Controls, Unsafe };

// Controls escapes bytes below 0x20 and from 0x7F, which covers every UTF-8 byte of a non-ASCII
// character, but keeps the space; Unsafe also escapes the space, the double quote, "<", ">" and
// "`".
bool MustEncode(uchar byte, EncodeSet set)
{
    if (byte <= 0x20 || byte >= 0x7F)
        return byte != 0x20 || set == EncodeSet::Unsafe;
    return set == EncodeSet::Unsafe && QByteArrayView("\"<>`").contains(char(byte));
}

// Each escaped UTF-8 byte becomes "%" and two upper-case hex digits: "é" (C3 A9) gives "%C3%A9",
// and a space under Unsafe gives "%20".
void AppendEncoded(QStringView text, EncodeSet set, QByteArray &out)
{
    static constexpr char HexDigits[] = "0123456789ABCDEF";
    for (const char byte : text.toUtf8()) {
        const auto code = static_cast<uchar>(byte);
        if (MustEncode(code, set)) {
            out += '%';
            out += HexDigits[code >> 4];
            out += HexDigits[code & 0xF];
        } else {
            out += byte;
        }
    }
}

QByteArray Encoded(QStringView text, EncodeSet set)
{
    QByteArray out;
    out.reserve(text.size());
    AppendEncoded(text, set, out);
    return out;
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    // OR-ing 0x20 lower-cases an ASCII letter, so 'A' and 'a' both give 10.
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        return (c | 0x20) - 'a' + 10;
    return -1;
}

} // namespace

QByteArray PercentDecoded(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The bound i + 2 < size makes sure both digits exist: "%4" at the end and "%zz" are
        // copied unchanged, "%41" becomes "A". Decoded bytes are not scanned again.
        const int high = i + 2 < text.size() && text[i] == '%' ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            out += char(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

// Characters that no host may hold, once its escapes are decoded.
bool IsForbiddenInHost(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0x7F || QStringView(u"#%/:<>?@[\\]^|").contains(c);
}

// The host in ASCII, lower case; empty when it is not a host.
QByteArray AsciiHost(QStringView host)
{
    // A bracketed IPv6 literal is only checked for hex digits, colons and dots, and it keeps its
    // brackets, lower-cased.
    if (host.startsWith(u'[') && host.endsWith(u']')) {
        const QStringView literal = host.sliced(1, host.size() - 2);
        const bool valid = std::all_of(literal.begin(), literal.end(), [](QChar c) {
            return QStringView(u"0123456789abcdefABCDEF:.").contains(c);
        });
        return valid ? host.toLatin1().toLower() : QByteArray();
    }
    // Escapes are decoded before the forbidden-character check, so "%2F" cannot put a slash into
    // the host.
    const QString decoded = QString::fromUtf8(PercentDecoded(host.toUtf8()));
    if (decoded.isEmpty() || std::any_of(decoded.begin(), decoded.end(), IsForbiddenInHost))
        return QByteArray();
    return QUrl::toAce(decoded);
}

// "host[:port]" of a special address, the port left out when it is the scheme's default;
// nothing when either does not parse.
std::optional<QByteArray> Authority(QStringView hostAndPort, const SchemeFacts &scheme)
{
    QStringView host = hostAndPort;
    QStringView port;
    const qsizetype colon = hostAndPort.lastIndexOf(u':');
    // A colon before the last "]" belongs to an IPv6 literal, not to a port.
    if (colon >= 0 && colon > hostAndPort.lastIndexOf(u']')) {
        host = hostAndPort.first(colon);
        port = hostAndPort.sliced(colon + 1);
    }
    if (host.isEmpty()) // only a file address may have none
        return scheme.defaultPort == 0 && port.isEmpty() ? std::optional(QByteArray())
                                                         : std::nullopt;
    const QByteArray ascii = AsciiHost(host);
    const bool digits =
        std::all_of(port.begin(), port.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Under http, "Example.COM:80" gives "example.com" and ":8080" stays; "host:" with nothing
    // after the colon counts as the default port.
    const int number = port.isEmpty() ? scheme.defaultPort : port.toInt();
    if (ascii.isEmpty() || !digits || port.size() > 5 || number > 65535)
        return std::nullopt;
    QByteArray out = ascii;
    if (number != scheme.defaultPort)
        out += ':' + QByteArray::number(number);
    return out;
}

// Where a valid scheme ("http", "javascript"…) ends with its colon, or -1.
qsizetype SchemeEnd(QStringView text)
{
    const auto isAsciiLetter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    };
    if (text.isEmpty() || !isAsciiLetter(text[0]))
        return -1;
    // After the first letter come letters, digits, "+", "-" or "." up to the colon: "mailto:x"
    // gives 6, while "1http:" and "a b:" give -1.
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u':')
            return i;
        if (!isAsciiLetter(c) && !(c >= u'0' && c <= u'9') && !QStringView(u"+-.").contains(c))
            return -1;
    }
    return -1;
}

// The part after "scheme://" of a web or file address; nothing when its authority does not
// parse.
std::optional<QByteArray> HierarchicalPart(QStringView afterSlashes, const SchemeFacts &scheme)
{
    qsizetype end = 0;
    while (end < afterSlashes.size() && !QStringView(u"/?#").contains(afterSlashes[end]))
        ++end;
    const QStringView authority = afterSlashes.first(end);
    const QStringView path = afterSlashes.sliced(end);
    // Everything up to the last "@" is user info, escaped and kept; with no "@", at is -1 and the
    // whole authority is the host.
    const qsizetype at = authority.lastIndexOf(u'@');
    const std::optional<QByteArray> host = Authority(authority.sliced(at + 1), scheme);
    if (!host)
        return std::nullopt;
    QByteArray out = Encoded(authority.first(at + 1), EncodeSet::Unsafe) + *host;
    // Browsers give a web address at least the path "/".
    if (!path.startsWith(u'/'))
        out += '/';
    AppendEncoded(path, EncodeSet::Unsafe, out);
    return out;
}

bool IsC0ControlOrSpace(QChar c)
{
    return c.unicode() <= 0x20;
}

} // namespace

QString CleanedAddress(const QString &Url)
{
    QString text = ReplaceLoneSurrogates(Url);
    // If only controls and spaces remain, first reaches the end and last the beginning, so the
    // result is empty.
    text.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
    const auto first = std::find_if_not(text.cbegin(), text.cend(), IsC0ControlOrSpace);
    const auto last = std::find_if_not(text.crbegin(), text.crend(), IsC0ControlOrSpace).base();
    return first < last ? QString(first, last - first) : QString();
}

QByteArray StoredAddress(const QString &Url)
{
    const QString text = CleanedAddress(Url);
    const qsizetype colon = SchemeEnd(text);
    if (colon < 0)
        return Encoded(text, EncodeSet::Unsafe);
    const QStringView rest = QStringView(text).sliced(colon + 1);
    // Only the scheme name is lower-cased here; the rest keeps its case.
    const QByteArray scheme = text.first(colon).toLatin1().toLower() + ':';
    const SchemeFacts *special = FindSpecial(text.first(colon));
    if (!special)
        return scheme + Encoded(rest, EncodeSet::Controls);
    if (!rest.startsWith(u"//"))
        return scheme + Encoded(rest, EncodeSet::Unsafe);
    const std::optional<QByteArray> hierarchical = HierarchicalPart(rest.sliced(2), *special);
    return hierarchical ? scheme + "//" + *hierarchical : Encoded(text, EncodeSet::Unsafe);
}
