#include "platform/favorites/InternetShortcut.h"

#include "platform/bookmarks/AddressForm.h"
#include "platform/bookmarks/WellFormedText.h"

#include <QByteArrayView>

#include <optional>
#include <utility>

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

namespace {

bool IsSectionLine(QByteArrayView line)
{
    return line.startsWith('[') && line.endsWith(']');
}

QByteArrayView SectionName(QByteArrayView line)
{
    return line.sliced(1, line.size() - 2).trimmed();
}

// Calls Visit(section, key, value) for each "key=value" line, all three trimmed. Walks the lines
// in place: a favorites folder can hold tens of thousands of these.
template<typename Visitor> void ForEachValue(QByteArrayView text, Visitor Visit)
{
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    QByteArrayView section;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView line = (end < 0 ? text : text.first(end)).trimmed();
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        const qsizetype equals = line.indexOf('=');
        if (IsSectionLine(line))
            section = SectionName(line);
        else if (equals > 0)
            Visit(section, line.first(equals).trimmed(), line.sliced(equals + 1).trimmed());
    }
}

bool SameName(QByteArrayView a, QByteArrayView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString ReadUrl(const QByteArray &data)
{
    QByteArrayView plain;
    QByteArrayView unicode;
    ForEachValue(data, [&](QByteArrayView section, QByteArrayView key, QByteArrayView value) {
        if (!SameName(key, "URL"))
            return;
        if (SameName(section, "InternetShortcut") && plain.isEmpty())
            plain = value;
        else if (SameName(section, "InternetShortcut.W") && unicode.isEmpty())
            unicode = value;
    });
    return unicode.isEmpty() ? QString::fromUtf8(plain) : DecodeUtf7(unicode.toByteArray());
}

QString ReadValue(const QByteArray &Data, QByteArrayView Section, QByteArrayView Key)
{
    std::optional<QByteArrayView> found;
    ForEachValue(Data, [&](QByteArrayView section, QByteArrayView key, QByteArrayView value) {
        if (!found && SameName(section, Section) && SameName(key, Key))
            found = value;
    });
    if (!found)
        return QString();
    return found->isEmpty() ? QStringLiteral("") : QString::fromUtf8(*found);
}

QByteArray WithValue(const QByteArray &Data, QByteArrayView Section, QByteArrayView Key,
                     const QByteArray &Value)
{
    const QByteArray line = Key.toByteArray() + '=' + Value + "\r\n";
    QByteArray out;
    QByteArrayView text(Data);
    bool inSection = false;
    bool written = false;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        const QByteArrayView whole = end < 0 ? text : text.first(end + 1);
        text = text.sliced(whole.size());
        const QByteArrayView trimmed = whole.trimmed();
        const qsizetype equals = trimmed.indexOf('=');
        const bool header = IsSectionLine(trimmed);
        if (header)
            inSection = SameName(SectionName(trimmed), Section);
        else if (inSection && equals > 0 && SameName(trimmed.first(equals).trimmed(), Key))
            continue; // replaced by the line after the section's header
        out += whole;
        if (!whole.endsWith('\n'))
            out += "\r\n";
        if (header && inSection && !std::exchange(written, true))
            out += line;
    }
    if (!written)
        out += '[' + Section.toByteArray() + "]\r\n" + line;
    return out;
}

QString StoredTitle(const QString &Title)
{
    // Half a surrogate pair would be written as "?"; replaced before the byte-order marks go,
    // so that removing one cannot join two halves. A byte-order mark is invisible, and UTF-8
    // decoding drops one that starts the value.
    QString line = ReplaceLoneSurrogates(Title);
    line.remove(QChar::ByteOrderMark);
    for (QChar &c : line) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    // Values are read back trimmed: store them so, or the file would change on every save.
    return line.trimmed();
}

QByteArray Write(const QString &Url)
{
    return "[InternetShortcut]\r\nURL=" + StoredAddress(Url) + "\r\n";
}

QByteArray OwnSection(const Shortcut &Content)
{
    QByteArray out = '[' + OwnSectionName.toByteArray() + "]\r\n";
    // Written even when empty: an empty title is one the favorite was given, not a missing one.
    out += "Title=" + StoredTitle(Content.title).toUtf8() + "\r\n";
    if (Content.addDate != 0)
        out += "Added=" + QByteArray::number(Content.addDate) + "\r\n";
    return out;
}

QByteArray Write(const Shortcut &Content)
{
    return Write(Content.url) + OwnSection(Content);
}

QByteArray WithTitle(const QByteArray &Data, const QString &Title)
{
    return WithValue(Data, OwnSectionName, "Title", StoredTitle(Title).toUtf8());
}

Shortcut Read(const QByteArray &data)
{
    return Shortcut{ReadUrl(data), ReadValue(data, OwnSectionName, "Title"),
                    ReadValue(data, OwnSectionName, "Added").toLongLong()};
}

} // namespace InternetShortcut
