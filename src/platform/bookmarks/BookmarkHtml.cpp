#include "platform/bookmarks/BookmarkHtml.h"

#include "platform/bookmarks/AddressForm.h"
#include "platform/bookmarks/HtmlEntities.h"
#include "platform/bookmarks/WellFormedText.h"

#include <QStringDecoder>
#include <QStringView>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>

namespace {

constexpr int IndentWidth = 4;
// Deeper lists join their parent, so that freeing a crafted file's tree cannot overflow the stack.
constexpr qsizetype MaxDepth = 256;

bool IsHtmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool IsAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsOneOf(const QString &name, std::initializer_list<const char *> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const char *candidate) { return name == QLatin1String(candidate); });
}

// Trims and joins runs of white space the way a browser shows text; a no-break space stays.
QString CollapseWhitespace(QStringView text)
{
    QString out;
    out.reserve(text.size());
    bool gap = false;
    for (const QChar c : text) {
        if (IsHtmlSpace(c)) {
            gap = !out.isEmpty();
            continue;
        }
        if (gap)
            out += u' ';
        gap = false;
        out += c;
    }
    return out;
}

// ---- Character references ----

int DigitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = base;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    return value < base ? value : -1;
}

void AppendCodePoint(char32_t code, QString &out)
{
    if (QChar::requiresSurrogates(code)) {
        out += QChar(QChar::highSurrogate(code));
        out += QChar(QChar::lowSurrogate(code));
    } else {
        out += QChar(char16_t(code));
    }
}

// What HTML makes of the numbers 0x80 to 0x9F: the windows-1252 characters that pages written
// in that code page meant by them. The five it leaves undefined stay as they are.
constexpr char16_t Windows1252C1[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The character a numeric reference stands for: U+FFFD for 0, a surrogate or a number past
// Unicode.
char32_t ReferencedCharacter(char32_t code)
{
    if (code >= 0x80 && code <= 0x9F)
        return Windows1252C1[code - 0x80];
    if (code == 0 || code > QChar::LastValidCodePoint || QChar::isSurrogate(code))
        return QChar::ReplacementCharacter;
    return code;
}

// "&#NN;" or "&#xHH;" at the start of ref (the semicolon may be missing, as browsers allow).
// Returns how much of ref it took, 0 when ref holds no digits.
qsizetype AppendNumericReference(QStringView ref, QString &out)
{
    constexpr char32_t TooLarge = 0x110000;
    const bool hex = ref.size() > 2 && (ref[2] == u'x' || ref[2] == u'X');
    const int base = hex ? 16 : 10;
    const qsizetype digits = hex ? 3 : 2;
    qsizetype pos = digits;
    char32_t code = 0;
    for (int digit; pos < ref.size() && (digit = DigitValue(ref[pos], base)) >= 0; ++pos)
        code = std::min<char32_t>(code * base + char32_t(digit), TooLarge);
    if (pos == digits)
        return 0;
    if (pos < ref.size() && ref[pos] == u';')
        ++pos;
    AppendCodePoint(ReferencedCharacter(code), out);
    return pos;
}

bool IsAsciiAlphanumeric(QChar c)
{
    return IsAsciiLetter(c) || (c >= u'0' && c <= u'9');
}

void AppendEntity(const HtmlEntity &entity, QString &out)
{
    AppendCodePoint(entity.first, out);
    if (entity.second != 0)
        AppendCodePoint(entity.second, out);
}

// A named reference at the start of ref ("&copy;"), or one of the legacy names that browsers
// take without a semicolon ("&copy"), the longest that fits. In an attribute value a legacy name
// followed by "=" or a letter or digit stays as written, as HTML has it, so that an address such
// as "?a=1&copy=2" keeps its query. Returns how much of ref it took, 0 for none.
qsizetype AppendNamedReference(QStringView ref, bool inAttribute, QString &out)
{
    qsizetype end = 1;
    while (end < ref.size() && end <= MaxHtmlEntityName && IsAsciiAlphanumeric(ref[end]))
        ++end;
    if (end < ref.size() && ref[end] == u';') {
        if (const HtmlEntity *entity = FindHtmlEntity(ref.sliced(1, end))) {
            AppendEntity(*entity, out);
            return end + 1;
        }
    }
    for (qsizetype length = end - 1; length > 0; --length) {
        const HtmlEntity *entity = FindHtmlEntity(ref.sliced(1, length));
        if (!entity)
            continue;
        const qsizetype after = 1 + length;
        if (inAttribute && after < ref.size()
            && (ref[after] == u'=' || IsAsciiAlphanumeric(ref[after])))
            return 0;
        AppendEntity(*entity, out);
        return after;
    }
    return 0;
}

// An unknown name, or an "&" that starts no reference, stays as written, as browsers leave it.
QString DecodeEntities(QStringView text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (qsizetype amp = text.indexOf(u'&'); amp >= 0; amp = text.indexOf(u'&', pos)) {
        out += text.sliced(pos, amp - pos);
        const QStringView ref = text.sliced(amp);
        qsizetype used = ref.startsWith(u"&#") ? AppendNumericReference(ref, out)
                                               : AppendNamedReference(ref, inAttribute, out);
        if (used == 0) {
            out += u'&';
            used = 1;
        }
        pos = amp + used;
    }
    out += text.sliced(pos);
    return out;
}

// ---- Tokenizer ----

struct Attribute
{
    QString name; // lower case
    QStringView value; // as written; decoded only when asked for
};

struct Token
{
    enum class Type { End, Text, StartTag, EndTag, Declaration };
    Type type = Type::End;
    QString name; // of a tag, lower case
    QStringView text; // of text or a declaration, as written
    QList<Attribute> attributes;

    bool isStartTag(const char *tag) const
    {
        return type == Type::StartTag && name == QLatin1String(tag);
    }

    QString attribute(const char *wanted) const
    {
        for (const Attribute &attribute : attributes) {
            if (attribute.name == QLatin1String(wanted))
                return DecodeEntities(attribute.value, true);
        }
        return {};
    }
};

// Splits HTML into text, tags and declarations in one pass, with the forgiving rules browsers
// use: any case, any quoting, stray "<" as text. Comments are skipped.
class HtmlTokenizer
{
public:
    explicit HtmlTokenizer(QStringView html) : m_html(html) { }

    Token next();

private:
    QStringView readUntil(QStringView end);
    QStringView readName();
    QStringView readAttributeValue();
    Token readText();
    Token readDeclaration();
    Token readTag(Token::Type type, qsizetype markerLength);
    Attribute readAttribute();
    void skipSpace();

    QStringView m_html;
    qsizetype m_pos = 0;
};

Token HtmlTokenizer::next()
{
    while (m_pos < m_html.size()) {
        const QStringView rest = m_html.sliced(m_pos);
        if (rest.startsWith(u"<!--")) {
            m_pos += 4;
            readUntil(u"-->");
        } else if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            return readDeclaration();
        } else if (rest.size() > 2 && rest.startsWith(u"</") && IsAsciiLetter(rest[2])) {
            return readTag(Token::Type::EndTag, 2);
        } else if (rest.size() > 1 && rest[0] == u'<' && IsAsciiLetter(rest[1])) {
            return readTag(Token::Type::StartTag, 1);
        } else {
            return readText();
        }
    }
    return {};
}

// What comes before the next `end`, moving past it; all the rest when there is none.
QStringView HtmlTokenizer::readUntil(QStringView end)
{
    const qsizetype found = m_html.indexOf(end, m_pos);
    const qsizetype stop = found < 0 ? m_html.size() : found;
    const QStringView before = m_html.sliced(m_pos, stop - m_pos);
    m_pos = found < 0 ? stop : stop + end.size();
    return before;
}

// A tag or attribute name; its first character is taken whatever it is, so that every call
// moves on.
QStringView HtmlTokenizer::readName()
{
    const qsizetype start = m_pos++;
    while (m_pos < m_html.size()) {
        const QChar c = m_html[m_pos];
        if (IsHtmlSpace(c) || c == u'/' || c == u'>' || c == u'=')
            break;
        ++m_pos;
    }
    return m_html.sliced(start, m_pos - start);
}

QStringView HtmlTokenizer::readAttributeValue()
{
    if (m_pos >= m_html.size())
        return {};
    const QChar quote = m_html[m_pos];
    if (quote == u'"' || quote == u'\'') {
        ++m_pos;
        return readUntil(QStringView(&quote, 1));
    }
    const qsizetype start = m_pos;
    while (m_pos < m_html.size() && !IsHtmlSpace(m_html[m_pos]) && m_html[m_pos] != u'>')
        ++m_pos;
    return m_html.sliced(start, m_pos - start);
}

Token HtmlTokenizer::readText()
{
    const qsizetype found = m_html.indexOf(u'<', m_pos + 1);
    const qsizetype stop = found < 0 ? m_html.size() : found;
    Token token;
    token.type = Token::Type::Text;
    token.text = m_html.sliced(m_pos, stop - m_pos);
    m_pos = stop;
    return token;
}

Token HtmlTokenizer::readDeclaration()
{
    m_pos += 2;
    Token token;
    token.type = Token::Type::Declaration;
    token.text = readUntil(u">");
    return token;
}

Token HtmlTokenizer::readTag(Token::Type type, qsizetype markerLength)
{
    m_pos += markerLength;
    Token token;
    token.type = type;
    token.name = readName().toString().toLower();
    while (m_pos < m_html.size()) {
        const QChar c = m_html[m_pos];
        if (c == u'>') {
            ++m_pos;
            break;
        }
        if (IsHtmlSpace(c) || c == u'/') {
            ++m_pos;
            continue;
        }
        Attribute attribute = readAttribute();
        if (type == Token::Type::StartTag)
            token.attributes.append(std::move(attribute));
    }
    return token;
}

Attribute HtmlTokenizer::readAttribute()
{
    Attribute attribute;
    attribute.name = readName().toString().toLower();
    skipSpace();
    if (m_pos < m_html.size() && m_html[m_pos] == u'=') {
        ++m_pos;
        skipSpace();
        attribute.value = readAttributeValue();
    }
    return attribute;
}

void HtmlTokenizer::skipSpace()
{
    while (m_pos < m_html.size() && IsHtmlSpace(m_html[m_pos]))
        ++m_pos;
}

// ---- Character set ----

bool EndsCharsetName(QChar c)
{
    return IsHtmlSpace(c) || c == u';' || c == u'"' || c == u'\'';
}

// The name after "charset=" in a content type such as "text/html; charset=gb2312".
QString CharsetFromContentType(QStringView content)
{
    const qsizetype key = content.indexOf(u"charset", 0, Qt::CaseInsensitive);
    if (key < 0)
        return {};
    QStringView rest = content.sliced(key + 7).trimmed();
    if (!rest.startsWith(u'='))
        return {};
    rest = rest.sliced(1).trimmed();
    if (rest.startsWith(u'"') || rest.startsWith(u'\''))
        rest = rest.sliced(1);
    qsizetype end = 0;
    while (end < rest.size() && !EndsCharsetName(rest[end]))
        ++end;
    return rest.first(end).toString();
}

// The charset of the first META that names one before the bookmark list starts. The bytes are
// read as Latin-1 here: every code page these files use keeps ASCII where it is.
QString DeclaredCharset(const QByteArray &data)
{
    const QString latin1 = QString::fromLatin1(data);
    HtmlTokenizer tokenizer(latin1);
    for (Token token = tokenizer.next(); token.type != Token::Type::End; token = tokenizer.next()) {
        if (token.isStartTag("dl"))
            break;
        if (!token.isStartTag("meta"))
            continue;
        QString charset = token.attribute("charset");
        if (charset.isEmpty())
            charset = CharsetFromContentType(token.attribute("content"));
        if (!charset.isEmpty())
            return charset;
    }
    return {};
}

// Invalid when Qt cannot decode the charset, or when it cannot be right: a file whose META reads
// as ASCII is not UTF-16.
QStringDecoder DecoderForCharset(const QString &label)
{
    QString name = label.trimmed().toLower();
    if (name.startsWith(QLatin1String("utf-16")))
        return {};
    // GB18030 is a superset of what Windows wrote as GB2312 or GBK; Windows wrote Latin-1 as
    // windows-1252, which ICU's ISO-8859-1 would turn into control characters.
    if (IsOneOf(name, {"gb2312", "gbk", "x-gbk", "gb_2312-80", "csgb2312", "chinese", "cp936"}))
        name = QStringLiteral("gb18030");
    else if (IsOneOf(name, {"iso-8859-1", "iso8859-1", "latin1", "l1", "us-ascii", "ascii"}))
        name = QStringLiteral("windows-1252");
    return QStringDecoder(name.toLatin1().constData(), QStringDecoder::Flag::Stateless);
}

QString DecodeUtf8OrGb18030(const QByteArray &data)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb18030("GB18030", QStringDecoder::Flag::Stateless);
    return gb18030.isValid() ? QString(gb18030.decode(data)) : text;
}

QString DecodeWith(QStringDecoder::Encoding encoding, QByteArrayView data)
{
    QStringDecoder decoder(encoding, QStringDecoder::Flag::Stateless);
    return decoder.decode(data);
}

QString DecodeBookmarkBytes(const QByteArray &data)
{
    if (data.startsWith("\xEF\xBB\xBF"))
        return DecodeWith(QStringDecoder::Utf8, QByteArrayView(data).sliced(3));
    if (data.startsWith("\xFF\xFE"))
        return DecodeWith(QStringDecoder::Utf16LE, QByteArrayView(data).sliced(2));
    if (data.startsWith("\xFE\xFF"))
        return DecodeWith(QStringDecoder::Utf16BE, QByteArrayView(data).sliced(2));
    const QString charset = DeclaredCharset(data);
    if (!charset.isEmpty()) {
        QStringDecoder declared = DecoderForCharset(charset);
        if (declared.isValid())
            return declared.decode(data);
    }
    return DecodeUtf8OrGb18030(data);
}

// ---- Reading ----

BookmarkReadResult Failure(const QString &error)
{
    BookmarkReadResult result;
    result.error = error;
    return result;
}

qint64 ParseDate(const QString &value)
{
    bool ok = false;
    const qint64 seconds = value.trimmed().toLongLong(&ok);
    return ok ? seconds : 0;
}

// Builds the tree from the tokens with a stack of open lists. An H3 names the list that follows
// it; a list without one is the root at the top level and part of the current folder below it.
// The tree only grows at the top of the stack, so the pointers into it stay valid.
class BookmarkParser
{
public:
    // One parser reads one file.
    BookmarkReadResult parse(QStringView html);

private:
    struct OpenList
    {
        BookmarkNode *folder = nullptr;
        int unnamedDepth = 0; // lists nested without a heading of their own
    };

    void handle(const Token &token);
    void handleStartTag(const Token &token);
    void handleEndTag(const Token &token);
    void beginItem(BookmarkNode::Kind kind, const Token &tag);
    void finishItem();
    void openList();
    void closeList();
    BookmarkNode &currentFolder();

    BookmarkNode m_root;
    QList<OpenList> m_lists;
    BookmarkNode *m_pendingFolder = nullptr; // named by the last H3, waiting for its list
    std::optional<BookmarkNode> m_item; // the link or heading whose title is being read
    QString m_itemText;
    bool m_sawDoctype = false;
    bool m_sawList = false;
    int m_skipped = 0;
};

BookmarkReadResult BookmarkParser::parse(QStringView html)
{
    HtmlTokenizer tokenizer(html);
    for (Token token = tokenizer.next(); token.type != Token::Type::End; token = tokenizer.next())
        handle(token);
    finishItem();
    if (!m_sawDoctype && !m_sawList)
        return Failure(QStringLiteral("这不是一个书签文件。"));
    BookmarkReadResult result;
    result.ok = true;
    result.root = std::move(m_root);
    result.skipped = m_skipped;
    return result;
}

void BookmarkParser::handle(const Token &token)
{
    switch (token.type) {
    case Token::Type::Text:
        if (m_item)
            m_itemText += DecodeEntities(token.text, false);
        break;
    case Token::Type::StartTag:
        handleStartTag(token);
        break;
    case Token::Type::EndTag:
        handleEndTag(token);
        break;
    case Token::Type::Declaration:
        if (token.text.contains(u"NETSCAPE-Bookmark-file-1", Qt::CaseInsensitive))
            m_sawDoctype = true;
        break;
    case Token::Type::End:
        break;
    }
}

// Closing tags are optional: the start of the next item or list ends a title too.
void BookmarkParser::handleStartTag(const Token &token)
{
    if (token.name == QLatin1String("a")) {
        beginItem(BookmarkNode::Kind::Link, token);
    } else if (token.name == QLatin1String("h3")) {
        beginItem(BookmarkNode::Kind::Folder, token);
    } else if (token.name == QLatin1String("dl")) {
        finishItem();
        openList();
    } else if (IsOneOf(token.name, {"dt", "dd", "hr"})) {
        finishItem();
    }
}

void BookmarkParser::handleEndTag(const Token &token)
{
    if (token.name == QLatin1String("dl")) {
        finishItem();
        closeList();
    } else if (IsOneOf(token.name, {"a", "h3", "dt", "dd"})) {
        finishItem();
    }
}

void BookmarkParser::beginItem(BookmarkNode::Kind kind, const Token &tag)
{
    finishItem();
    BookmarkNode node;
    node.kind = kind;
    if (kind == BookmarkNode::Kind::Link)
        node.url = CleanedAddress(tag.attribute("href"));
    node.addDate = ParseDate(tag.attribute("add_date"));
    node.lastModified = ParseDate(tag.attribute("last_modified"));
    m_item = std::move(node);
    m_itemText.clear();
}

// A link without an address (none left once cleaned, as browsers clean it), or to one of
// Firefox's "place:" queries, opens nothing here.
bool OpensNothing(const BookmarkNode &node)
{
    return node.kind == BookmarkNode::Kind::Link
        && (node.url.isEmpty() || node.url.startsWith(u"place:", Qt::CaseInsensitive));
}

void BookmarkParser::finishItem()
{
    if (!m_item)
        return;
    m_item->title = CollapseWhitespace(m_itemText);
    const bool folder = m_item->kind == BookmarkNode::Kind::Folder;
    if (OpensNothing(*m_item)) {
        ++m_skipped;
        m_item.reset();
        m_pendingFolder = nullptr;
        return;
    }
    BookmarkNode &parent = currentFolder();
    parent.children.append(std::move(*m_item));
    m_item.reset();
    m_pendingFolder = folder ? &parent.children.last() : nullptr;
}

void BookmarkParser::openList()
{
    m_sawList = true;
    if (m_pendingFolder && m_lists.size() < MaxDepth)
        m_lists.append(OpenList{m_pendingFolder});
    else if (m_lists.isEmpty())
        m_lists.append(OpenList{&m_root});
    else
        ++m_lists.last().unnamedDepth;
    m_pendingFolder = nullptr;
}

void BookmarkParser::closeList()
{
    m_pendingFolder = nullptr;
    if (m_lists.isEmpty())
        return;
    OpenList &list = m_lists.last();
    if (list.unnamedDepth > 0)
        --list.unnamedDepth;
    else
        m_lists.removeLast();
}

// Outside every list, before the first or after a stray </DL>, items go to the root: a stray
// </DL> neither ends the import nor loses what follows it.
BookmarkNode &BookmarkParser::currentFolder()
{
    return m_lists.isEmpty() ? m_root : *m_lists.last().folder;
}

// ---- Writing ----

void AppendEscaped(QChar c, QString &out)
{
    switch (c.unicode()) {
    case u'&':
        out += QLatin1String("&amp;");
        break;
    case u'<':
        out += QLatin1String("&lt;");
        break;
    case u'>':
        out += QLatin1String("&gt;");
        break;
    case u'"':
        out += QLatin1String("&quot;");
        break;
    case u'\'':
        // Chromium's reader knows this form, not "&apos;".
        out += QLatin1String("&#39;");
        break;
    default:
        out += c;
    }
}

// Collapsed first, so that a line break in a title cannot split its line.
QString EscapeTitle(const QString &title)
{
    const QString collapsed = CollapseWhitespace(title);
    QString out;
    out.reserve(collapsed.size());
    for (const QChar c : collapsed)
        AppendEscaped(c, out);
    return out;
}

// In the form browsers store addresses, which also keeps the item on its line.
QString EscapeAddress(const QString &url)
{
    const QByteArray stored = StoredAddress(url);
    QString out;
    out.reserve(stored.size());
    for (const char byte : stored)
        AppendEscaped(QLatin1Char(byte), out);
    return out;
}

QString DateAttributes(const BookmarkNode &node)
{
    QString out;
    if (node.addDate != 0)
        out += QLatin1String(" ADD_DATE=\"") + QString::number(node.addDate) + QLatin1Char('"');
    if (node.lastModified != 0) {
        out += QLatin1String(" LAST_MODIFIED=\"") + QString::number(node.lastModified)
            + QLatin1Char('"');
    }
    return out;
}

void WriteList(const BookmarkNode &folder, int depth, QString &out);

void WriteItem(const BookmarkNode &node, int depth, QString &out)
{
    const QString indent(depth * IndentWidth, u' ');
    if (node.kind == BookmarkNode::Kind::Folder) {
        out += indent + QLatin1String("<DT><H3") + DateAttributes(node) + QLatin1Char('>')
            + EscapeTitle(node.title) + QLatin1String("</H3>\n");
        WriteList(node, depth, out);
    } else {
        out += indent + QLatin1String("<DT><A HREF=\"") + EscapeAddress(node.url) + QLatin1Char('"')
            + DateAttributes(node) + QLatin1Char('>') + EscapeTitle(node.title)
            + QLatin1String("</A>\n");
    }
}

void WriteList(const BookmarkNode &folder, int depth, QString &out)
{
    const QString indent(depth * IndentWidth, u' ');
    out += indent + QLatin1String("<DL><p>\n");
    for (const BookmarkNode &child : folder.children)
        WriteItem(child, depth + 1, out);
    out += indent + QLatin1String("</DL><p>\n");
}

} // namespace

BookmarkReadResult ReadBookmarkHtml(const QByteArray &data)
{
    const QString html = ReplaceLoneSurrogates(DecodeBookmarkBytes(data));
    if (std::all_of(html.begin(), html.end(), IsHtmlSpace))
        return Failure(QStringLiteral("书签文件是空的。"));
    return BookmarkParser().parse(html);
}

QByteArray WriteBookmarkHtml(const BookmarkNode &root)
{
    QString out = QStringLiteral(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- Bookmarks exported by Korvani; any browser can import them from this file. -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n"
        "<H1>Bookmarks</H1>\n");
    WriteList(root, 0, out);
    // A title may hold half a surrogate pair, which UTF-8 would write as "?".
    return ReplaceLoneSurrogates(std::move(out)).toUtf8();
}
