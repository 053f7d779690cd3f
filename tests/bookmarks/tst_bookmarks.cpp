/*
 * Tests the bookmark HTML reader and writer and the file-name helpers with Qt Test. Sample files
 * are built as strings, encoded to bytes in various charsets and passed to ReadBookmarkHtml.
 * Outline flattens each resulting tree to one text line per node, so every data row is compared
 * against an expected outline string. Writer tests build trees with Link and Folder, check the
 * WriteBookmarkHtml output line by line, and feed it back through the reader for round trips. The
 * file-name tests run SafeFileNameComponent and UniqueFileName, and each result must pass Harm
 * before it is compared with the expected name.
 */
#include "platform/bookmarks/BookmarkHtml.h"
#include "platform/bookmarks/SafeFileName.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QUrl>
#include <QtTest>

namespace {

// One line per node, two spaces deeper per level, so that a failed comparison shows where two
// trees part: "F|title|added|modified" or "L|title|address|added|modified".
void AppendOutline(const BookmarkNode &folder, int depth, QString &out)
{
    // Children are visited in stored order, so the outline also checks that document order is
    // kept. A folder's own line comes before the lines of its descendants.
    for (const BookmarkNode &node : folder.children) {
        const QString added = QString::number(node.addDate);
        const QString modified = QString::number(node.lastModified);
        // Indent is depth times two spaces: children of the root get none, grandchildren two, as
        // in the expected strings below.
        out += QString(depth * 2, u' ');
        if (node.kind == BookmarkNode::Kind::Folder)
            out += QStringLiteral("F|%1|%2|%3\n").arg(node.title, added, modified);
        else
            out += QStringLiteral("L|%1|%2|%3|%4\n").arg(node.title, node.url, added, modified);
        AppendOutline(node, depth + 1, out);
    }
}

// The root itself gets no line, so a root with no children gives an empty string, which the
// "doctype without links" row expects.
QString Outline(const BookmarkNode &root)
{
    QString out;
    AppendOutline(root, 0, out);
    return out;
}

// Counts levels with the given node as one. A root holding one link gives 2 and an empty root
// gives 1, because links recurse like folders.
int Depth(const BookmarkNode &folder)
{
    int deepest = 0;
    for (const BookmarkNode &node : folder.children)
        deepest = qMax(deepest, Depth(node));
    return deepest + 1;
}

// Counts every node below `folder`, not itself: a root with one folder holding one link gives 2.
int Count(const BookmarkNode &folder)
{
    int count = 0;
    for (const BookmarkNode &node : folder.children)
        count += 1 + Count(node);
    return count;
}

// Dates default to 0, which the writer leaves out of the markup (see writeLayout) and the outline
// prints as 0.
BookmarkNode Link(const QString &title, const QString &url, qint64 added = 0, qint64 modified = 0)
{
    BookmarkNode node;
    node.kind = BookmarkNode::Kind::Link;
    node.title = title;
    node.url = url;
    node.addDate = added;
    node.lastModified = modified;
    return node;
}

// Unlike Link, no kind is assigned here, so the node keeps BookmarkNode's default kind;
// writeLayout's expected H3 headings rely on that default being a folder.
BookmarkNode Folder(const QString &title, const QList<BookmarkNode> &children, qint64 added = 0,
                    qint64 modified = 0)
{
    BookmarkNode node;
    node.title = title;
    node.children = children;
    node.addDate = added;
    node.lastModified = modified;
    return node;
}

// Encodes by charset name, to produce the legacy GBK, Big5, windows-1252 and GB18030 bytes for the
// decoding rows; no byte-order mark is written.
QByteArray Encoded(const char *charset, const QString &text)
{
    QStringEncoder encoder(charset);
    return encoder.encode(text);
}

// Like Encoded, but puts the encoding's byte-order mark in front of the text.
QByteArray WithBom(QStringEncoder::Encoding encoding, const QString &text)
{
    QStringEncoder encoder(encoding, QStringEncoder::Flag::WriteBom);
    return encoder.encode(text);
}

// Laid out as Firefox writes it: a second META, the menu as the root, separators, descriptions
// and a root list closed without <p>.
QString FirefoxFile()
{
    // The raw string is split into adjacent literals only to keep lines short. The pieces join
    // with no white space, so each continuation begins with the space that separates attributes.
    return QStringLiteral(
        R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- Exported by a browser.
     Several lines of comment. -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>

<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000500")"
        R"( PERSONAL_TOOLBAR_FOLDER="true">Bookmarks Toolbar</H3>
    <DD>Things I use daily
    <DL><p>
        <DT><A HREF="https://www.mozilla.org/zh-CN/" ADD_DATE="1700000100")"
        R"( LAST_MODIFIED="1700000200" ICON_URI="https://www.mozilla.org/favicon.ico")"
        R"( ICON="data:image/png;base64,iVBORw0KGgo=">火狐浏览器</A>
        <DD>The browser&#39;s home
    </DL><p>
    <HR>
    <DT><A HREF="https://example.com/?a=1&amp;b=2" ADD_DATE="1700000300")"
        R"( LAST_MODIFIED="1700000400" SHORTCUTURL="ex" TAGS="x,y">Example &amp; more</A>
</DL>
)");
}

// Includes an empty folder with LAST_MODIFIED="0" and a percent-encoded address that must come
// back as written, not decoded.
QString ChromiumFile()
{
    return QStringLiteral(R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- This file is read by browsers. -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1690000000" LAST_MODIFIED="1690000900")"
                          R"( PERSONAL_TOOLBAR_FOLDER="true">书签栏</H3>
    <DL><p>
        <DT><A HREF="https://www.chromium.org/" ADD_DATE="1690000100")"
                          R"( ICON="data:image/png;base64,AAAA">The Chromium Projects</A>
        <DT><H3 ADD_DATE="1690000200" LAST_MODIFIED="0">空文件夹</H3>
        <DL><p>
        </DL><p>
    </DL><p>
    <DT><H3 ADD_DATE="1690000300" LAST_MODIFIED="1690000400">其他书签</H3>
    <DL><p>
        <DT><A HREF="https://zh.wikipedia.org/wiki/%E4%B9%A6%E7%AD%BE")"
                          R"( ADD_DATE="1690000500">书签 - 维基百科</A>
    </DL><p>
</DL><p>
)");
}

// As Windows browsers wrote it: bare attributes, visit dates, and the system code page labelled
// gb2312 while it held GBK ("玥" is not in GB2312).
QString OldWindowsFile()
{
    // LAST_VISIT and the bare FOLDED attribute leave no trace; only ADD_DATE and LAST_MODIFIED are
    // expected back.
    return QStringLiteral(R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- Windows wrote this file. -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=gb2312">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 FOLDED ADD_DATE="1100000000">链接</H3>
    <DL><p>
        <DT><A HREF="http://blog.example.cn/" ADD_DATE="1100000100" LAST_VISIT="1100000200")"
                          R"( LAST_MODIFIED="1100000300">玥玥的博客</A>
    </DL><p>
    <DT><A HREF="http://www.baidu.com/" ADD_DATE="1100000400" LAST_VISIT="0")"
                          R"( LAST_MODIFIED="1100000500">百度一下，你就知道</A>
</DL><p>
)");
}

// A small file in the layout every browser writes, with `head` after the doctype.
QString SmallFile(const QString &head, const QString &folder, const QString &link)
{
    // The folder gets ADD_DATE 1200000000 and the link gets no dates, which is why SmallOutline
    // expects 1200000000|0 for the folder and 0|0 for the link.
    return QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n") + head
        + QStringLiteral("<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n"
                         "    <DT><H3 ADD_DATE=\"1200000000\">")
        + folder
        + QStringLiteral("</H3>\n    <DL><p>\n        <DT><A HREF=\"http://www.example.cn/\">")
        + link + QStringLiteral("</A>\n    </DL><p>\n</DL><p>\n");
}

QString SmallOutline(const QString &folder, const QString &link)
{
    return QStringLiteral("F|%1|1200000000|0\n  L|%2|http://www.example.cn/|0|0\n")
        .arg(folder, link);
}

// The first way `name` could not be created in a folder or copied to Windows, or "".
QString Harm(const QString &name, int maxBytes)
{
    // Rejects both path separators, the characters Windows forbids, and the C0 controls plus DEL.
    // C1 controls are not listed, so the "C1 control characters" row is checked only by its
    // expected name.
    static const QRegularExpression forbidden(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1F\\x7F]"));
    // A device name matches only as the whole name or when followed by spaces and a dot. "con
    // .txt" and "LPT9.tar.gz" match; "CONSOLE" and "COM10" do not, because the character after the
    // device must be a space, a dot or the end.
    static const QRegularExpression device(
        QStringLiteral("^(CON|PRN|AUX|NUL|CONIN\\$|CONOUT\\$|COM[0-9¹²³]|LPT[0-9¹²³]) *(\\.|$)"),
        QRegularExpression::CaseInsensitiveOption);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QByteArray bytes = name.toUtf8();
    if (name.isEmpty())
        return QStringLiteral("empty");
    if (name == u"." || name == u"..")
        return QStringLiteral("not a name");
    if (name.contains(forbidden))
        return QStringLiteral("forbidden character");
    if (name.contains(device))
        return QStringLiteral("device name");
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return QStringLiteral("trailing dot or space");
    // The limit has a floor of one byte, matching the "limit below one" row, where a limit of 0
    // still yields the one character "a".
    if (bytes.size() > qMax(maxBytes, 1))
        return QStringLiteral("too long");
    // Encoding and decoding again must give the same string. A name holding half a surrogate pair
    // cannot come back unchanged, so this check catches it.
    if (QString(utf8.decode(bytes)) != name || utf8.hasError())
        return QStringLiteral("not valid UTF-8");
    return {};
}

} // namespace

// Each slot X with an X_data partner runs once per row that X_data adds, and reads that row's
// columns with QFETCH.
class TestBookmarks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readFiles_data();
    void readFiles();
    void readMarkup_data();
    void readMarkup();
    void readReferences_data();
    void readReferences();
    void readSkipsLinksThatOpenNothing();
    void readErrors_data();
    void readErrors();
    void readDeepNesting();
    void writeLayout();
    void writeEscaping_data();
    void writeEscaping();
    void roundTrip();
    void roundTripNonAsciiAddress();
    void safeFileNameComponent_data();
    void safeFileNameComponent();
    void uniqueFileName_data();
    void uniqueFileName();
};

void TestBookmarks::readFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("outline");

    // The separator, the descriptions and the ICON, ICON_URI, SHORTCUTURL and TAGS attributes
    // leave no trace, and the H1 heading does not become a folder. Entities in titles and
    // addresses are decoded once.
    QTest::newRow("Firefox")
        << FirefoxFile().toUtf8()
        << QStringLiteral("F|Bookmarks Toolbar|1700000000|1700000500\n"
                          "  L|火狐浏览器|https://www.mozilla.org/zh-CN/|1700000100|1700000200\n"
                          "L|Example & more|https://example.com/?a=1&b=2|1700000300|1700000400\n");
    // The empty folder is kept with no children, and the percent escapes in the address stay as
    // written.
    QTest::newRow("Chromium")
        << ChromiumFile().toUtf8()
        << QStringLiteral("F|书签栏|1690000000|1690000900\n"
                          "  L|The Chromium Projects|https://www.chromium.org/|1690000100|0\n"
                          "  F|空文件夹|1690000200|0\n"
                          "F|其他书签|1690000300|1690000400\n"
                          "  L|书签 - 维基百科|https://zh.wikipedia.org/wiki/%E4%B9%A6%E7%AD%BE|"
                          "1690000500|0\n");
    // The bytes are GBK even though the file says gb2312, and 玥 lies outside GB2312, so this row
    // passes only if that label is decoded with GBK's wider coverage.
    QTest::newRow("old Windows, GB2312 declared in META")
        << Encoded("GBK", OldWindowsFile())
        << QStringLiteral("F|链接|1100000000|0\n"
                          "  L|玥玥的博客|http://blog.example.cn/|1100000100|1100000300\n"
                          "L|百度一下，你就知道|http://www.baidu.com/|1100000400|1100000500\n");
    // A bare, unquoted charset in a short lower-case tag still selects Big5.
    QTest::newRow("Big5 in a short lower-case META")
        << Encoded("Big5",
                   SmallFile(QStringLiteral("<meta charset=big5>\n"), QStringLiteral("我的最愛"),
                             QStringLiteral("臺灣網站")))
        << SmallOutline(QStringLiteral("我的最愛"), QStringLiteral("臺灣網站"));
    // The curly quotes, the dash and the euro sign exist in windows-1252 but not in ISO-8859-1.
    // The outline therefore matches only if the quoted ISO-8859-1 label, inside single-quoted
    // CONTENT, is read as windows-1252.
    QTest::newRow("Latin-1 label read as windows-1252")
        << Encoded("windows-1252",
                   SmallFile(QStringLiteral("<META CONTENT='text/html; charset=\"ISO-8859-1\"'>\n"),
                             QStringLiteral("Café"), QStringLiteral("“Quoted” – €5")))
        << SmallOutline(QStringLiteral("Café"), QStringLiteral("“Quoted” – €5"));
    // The charset inside the comment must be ignored, the Content-Security-Policy META passed
    // over, and the spaces around "=" in "charset = BIG5" accepted.
    QTest::newRow("META late in the head, after a decoy in a comment")
        << Encoded("Big5",
                   SmallFile(QStringLiteral("<TITLE>Bookmarks</TITLE>\n"
                                            "<!-- old > <meta charset=gbk> -->\n"
                                            "<meta http-equiv=\"Content-Security-Policy\" "
                                            "content=\"default-src 'self'\">\n"
                                            "<H1>Bookmarks</H1>\n"
                                            "<meta http-equiv=content-type content=\"text/html;"
                                            "charset = BIG5\">\n"),
                             QStringLiteral("我的最愛"), QStringLiteral("聯合新聞網")))
        << SmallOutline(QStringLiteral("我的最愛"), QStringLiteral("聯合新聞網"));
    // With no label, bytes that are not valid UTF-8 are decoded as GB18030.
    QTest::newRow("no META, not UTF-8: GB18030")
        << Encoded("GB18030", SmallFile({}, QStringLiteral("收藏夹"), QStringLiteral("网易")))
        << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("网易"));
    // The same file, as valid UTF-8, is read as UTF-8.
    QTest::newRow("no META, UTF-8")
        << SmallFile({}, QStringLiteral("收藏夹"), QStringLiteral("网易")).toUtf8()
        << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("网易"));
    const QString unknownMeta = QStringLiteral("<META CONTENT=\"text/html; charset=x-klingon\">\n");
    // A UTF-16 label on bytes with no byte-order mark is not obeyed; the ASCII-compatible bytes
    // are still read as UTF-8.
    QTest::newRow("META says UTF-16, bytes are not")
        << SmallFile(QStringLiteral("<meta charset=\"UTF-16\">\n"), QStringLiteral("收藏夹"),
                     QStringLiteral("网易"))
               .toUtf8()
        << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("网易"));
    // An unknown label is treated like none: UTF-8 bytes here are read as UTF-8, and GB18030 bytes
    // in the next row as GB18030.
    QTest::newRow("unknown META charset, UTF-8 bytes")
        << SmallFile(unknownMeta, QStringLiteral("收藏夹"), QStringLiteral("网易")).toUtf8()
        << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("网易"));
    QTest::newRow("unknown META charset, GB18030 bytes")
        << Encoded("GB18030",
                   SmallFile(unknownMeta, QStringLiteral("收藏夹"), QStringLiteral("网易")))
        << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("网易"));
    // The byte-order mark wins over a META that says otherwise.
    const QString wrongMeta = QStringLiteral("<META CONTENT=\"text/html; charset=big5\">\n");
    // The emoji carries a character outside the BMP through each BOM-marked encoding, which in
    // UTF-16 means a surrogate pair.
    QTest::newRow("UTF-8 BOM") << WithBom(
        QStringEncoder::Utf8,
        SmallFile(wrongMeta, QStringLiteral("收藏夹"), QStringLiteral("😀 表情")))
                               << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("😀 表情"));
    QTest::newRow("UTF-16 LE BOM")
        << WithBom(QStringEncoder::Utf16LE,
                   SmallFile(wrongMeta, QStringLiteral("收藏夹"), QStringLiteral("😀 表情")))
        << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("😀 表情"));
    QTest::newRow("UTF-16 BE BOM")
        << WithBom(QStringEncoder::Utf16BE,
                   SmallFile(wrongMeta, QStringLiteral("收藏夹"), QStringLiteral("😀 表情")))
        << SmallOutline(QStringLiteral("收藏夹"), QStringLiteral("😀 表情"));
    // U+E000 and U+E001 stand in for a lone high and a lone low surrogate, patched into the
    // encoded bytes: before a letter, before another pair's high half, first, and before "<".
    const auto broken = [](QStringEncoder::Encoding encoding, const QByteArray &high,
                           const QByteArray &low) {
        QByteArray bytes = WithBom(
            encoding,
            SmallFile({}, QStringLiteral("a\uE000b"), QStringLiteral("\uE001\uE000😀d\uE000")));
        const QByteArray highStandIn = QStringEncoder(encoding).encode(QStringLiteral("\uE000"));
        const QByteArray lowStandIn = QStringEncoder(encoding).encode(QStringLiteral("\uE001"));
        // Patching happens on the encoded bytes, so the broken halves reach the reader exactly as
        // given.
        return bytes.replace(highStandIn, high).replace(lowStandIn, low);
    };
    const QString replaced =
        SmallOutline(QStringLiteral("a\uFFFDb"), QStringLiteral("\uFFFD\uFFFD😀d\uFFFD"));
    QTest::newRow("UTF-16 LE, broken surrogate pairs")
        << broken(QStringEncoder::Utf16LE, QByteArray::fromHex("3DD8"), QByteArray::fromHex("00DC"))
        << replaced;
    QTest::newRow("UTF-16 BE, broken surrogate pairs")
        << broken(QStringEncoder::Utf16BE, QByteArray::fromHex("D83D"), QByteArray::fromHex("DC00"))
        << replaced;
}

void TestBookmarks::readFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, outline);

    // Every row must parse and give a folder root; the whole tree is then checked through its
    // outline.
    const BookmarkReadResult result = ReadBookmarkHtml(data);
    QVERIFY2(result.ok, qPrintable(result.error));
    QVERIFY(result.root.kind == BookmarkNode::Kind::Folder);
    QCOMPARE(Outline(result.root), outline);
}

void TestBookmarks::readMarkup_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("outline");

    // A heading pairs with the list that follows it. An empty list gives a folder with no
    // children, and the folder is not dropped.
    QTest::newRow("nested and empty folders") << QStringLiteral(R"(<DL><p>
<DT><H3>A</H3>
<DL><p>
  <DT><H3>A1</H3>
  <DL><p>
    <DT><H3>A1a</H3>
    <DL><p></DL><p>
    <DT><A HREF="http://deep/">Deep</A>
  </DL><p>
  <DT><H3>A2</H3>
  <DL><p>
  </DL><p>
</DL><p>
<DT><A HREF="http://top/">Top</A>
</DL><p>)")
                                              << QStringLiteral("F|A|0|0\n"
                                                                "  F|A1|0|0\n"
                                                                "    F|A1a|0|0\n"
                                                                "    L|Deep|http://deep/|0|0\n"
                                                                "  F|A2|0|0\n"
                                                                "L|Top|http://top/|0|0\n");
    // The stray </DL> at the start is ignored. Once the root list closes, extra </DL> tags do
    // nothing, and later items, including a folder whose list is never closed, still land at the
    // top level.
    QTest::newRow("unmatched </DL>") << QStringLiteral(R"(</DL>
<DL><p>
<DT><H3>A</H3>
<DL><p>
<DT><A HREF="http://a/">a</A>
</DL><p>
</DL><p>
</DL><p>
<DT><A HREF="http://b/">b</A>
<DT><H3>B</H3>
<DL><p>
<DT><A HREF="http://c/">c</A>
</DL>)")
                                     << QStringLiteral("F|A|0|0\n"
                                                       "  L|a|http://a/|0|0\n"
                                                       "L|b|http://b/|0|0\n"
                                                       "F|B|0|0\n"
                                                       "  L|c|http://c/|0|0\n");
    // Numeric references work without ";". &#0;, a surrogate number and a number past U+10FFFF
    // each become U+FFFD. "&bogus;", the "&" in AT&T and "&d" in the address stay literal, while a
    // bare "&amp" still decodes.
    QTest::newRow("entities and numeric references")
        << QStringLiteral(R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<DL><p>
<DT><H3>R&amp;D &#39;22</H3>
<DL><p>
<DT><A HREF="http://x/?a=1&amp;b=2&#38;c=&#x33;&d">)"
                          R"(&lt;Tom&gt; &quot;&amp;&quot; &apos;Jerry&apos;&nbsp;)"
                          R"(&#20013;&#X6587;&#128512; &#x1F600 &bogus; &amp)"
                          R"( &#0; &#xD800; &#x110000; AT&T</A>
</DL><p>
</DL><p>)")
        << QStringLiteral("F|R&D '22|0|0\n"
                          "  L|<Tom> \"&\" 'Jerry'\u00A0中文😀 😀 &bogus; &"
                          " \uFFFD \uFFFD \uFFFD AT&T|http://x/?a=1&b=2&c=3&d|0|0\n");
    // An unclosed <h3> ends at the next tag, and an <a> without <dt> still counts. Inner markup
    // such as <b> is dropped from the title, attribute names match in any case, and dates that are
    // empty or not numbers read as 0.
    QTest::newRow("lower case, loose quoting, missing closing tags")
        << QStringLiteral(R"(<!doctype netscape-bookmark-file-1>
<dl><p>
<dt><h3 add_date='1600000000' Last_Modified=1600000001>Loose
<dl>
<a href='http://single/' add_date=1600000002>Single quoted
<dt><a href=http://unquoted/path?x=1 ADD_DATE = "1600000003">Unquoted</a></dt>
<DT><A HREF="http://folded/" FOLDED>Bare <b>attribute</b></A><p>
<DT><A HREF="http://dates/" ADD_DATE="soon" LAST_MODIFIED="">Unreadable dates</A>
</dl>
<dt><a href="http://after/">After
</dl>)")
        << QStringLiteral("F|Loose|1600000000|1600000001\n"
                          "  L|Single quoted|http://single/|1600000002|0\n"
                          "  L|Unquoted|http://unquoted/path?x=1|1600000003|0\n"
                          "  L|Bare attribute|http://folded/|0|0\n"
                          "  L|Unreadable dates|http://dates/|0|0\n"
                          "L|After|http://after/|0|0\n");
    // Neither <DD> text nor <HR> creates nodes, and a description running over a line break does
    // not swallow the next item.
    QTest::newRow("separators and descriptions") << QStringLiteral(R"(<DL><p>
<DT><H3>Described folder</H3>
<DD>About this folder
<DL><p>
<DT><A HREF="http://a/">A</A>
<DD>About A, with <b>markup</b> & a line
break
<HR>
<DT><A HREF="http://b/">B</A>
</DL><p>
<HR><HR>
<DT><A HREF="http://c/">C</A>
</DL>)")
                                                 << QStringLiteral("F|Described folder|0|0\n"
                                                                   "  L|A|http://a/|0|0\n"
                                                                   "  L|B|http://b/|0|0\n"
                                                                   "L|C|http://c/|0|0\n");
    // Runs of white space, including CR, tab and form feed, collapse to one space and are trimmed
    // from both ends; the address is trimmed too.
    QTest::newRow("white space in titles and addresses")
        << QStringLiteral("<DL><DT><H3>\n  Two\r\n\tlines  </H3><DL>"
                          "<DT><A HREF=\"  http://ws/ \">  a \t b\f</A></DL></DL>")
        << QStringLiteral("F|Two lines|0|0\n  L|a b|http://ws/|0|0\n");
    // A heading with no list still gives an empty folder. A list with no heading has its items
    // merged into the enclosing folder, so "Inner" lands in Owner and "In an unnamed list" at the
    // root.
    QTest::newRow("heading without a list, list without a heading")
        << QStringLiteral(R"(<DL><p>
<DT><H3>Lonely</H3>
<DT><A HREF="http://sibling/">Sibling</A>
<DL><p>
  <DT><A HREF="http://unnamed/">In an unnamed list</A>
</DL><p>
<DT><H3>Owner</H3>
<DL><p>
  <DL><p>
    <DT><A HREF="http://inner/">Inner</A>
  </DL><p>
  <DT><A HREF="http://still/">Still in owner</A>
</DL><p>
<DT><A HREF="http://root/">Root</A>
</DL><p>)")
        << QStringLiteral("F|Lonely|0|0\n"
                          "L|Sibling|http://sibling/|0|0\n"
                          "L|In an unnamed list|http://unnamed/|0|0\n"
                          "F|Owner|0|0\n"
                          "  L|Inner|http://inner/|0|0\n"
                          "  L|Still in owner|http://still/|0|0\n"
                          "L|Root|http://root/|0|0\n");
    // A doctype with no list parses and gives an empty root, hence the empty outline.
    QTest::newRow("doctype without links")
        << QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<TITLE>Bookmarks</TITLE>\n"
                          "<H1>Bookmarks</H1>\n")
        << QString();
    // The list alone is enough for the data to be read as bookmarks.
    QTest::newRow("list without doctype")
        << QStringLiteral("<DL><DT><A HREF=\"http://x/\">x</A></DL>")
        << QStringLiteral("L|x|http://x/|0|0\n");
}

void TestBookmarks::readMarkup()
{
    QFETCH(QString, html);
    QFETCH(QString, outline);

    // These rows are UTF-8 bytes with no META, so they test markup only.
    const BookmarkReadResult result = ReadBookmarkHtml(html.toUtf8());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(Outline(result.root), outline);
}

// Each reference written both in a title and at the end of an address.
void TestBookmarks::readReferences_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("inTitle");
    QTest::addColumn<QString>("inAddress");

    // Both expected columns get the same text when a reference reads alike in a title and in an
    // attribute value.
    const auto both = [](const char *name, const QString &written, const QString &read) {
        QTest::newRow(name) << written << read << read;
    };
    both("HTML 4 Latin-1", QStringLiteral("&copy;&reg;&eacute;&yen;&frac34;"),
         QStringLiteral("©®é¥¾"));
    both("HTML 4 symbols", QStringLiteral("&euro;&hellip;&mdash;&rarr;&alpha;&trade;"),
         QStringLiteral("€…—→α™"));
    both("outside the BMP", QStringLiteral("&bopf;&Zfr;"), QStringLiteral("𝕓ℨ"));
    both("two code points", QStringLiteral("&NotEqualTilde;&fjlig;"), QStringLiteral("≂̸fj"));
    both("upper-case twin", QStringLiteral("&AMP;&LT;"), QStringLiteral("&<"));
    both("case matters", QStringLiteral("&Amp;&Copy;"), QStringLiteral("&Amp;&Copy;"));
    both("unknown name", QStringLiteral("&nosuch;&"), QStringLiteral("&nosuch;&"));
    both("decoded once", QStringLiteral("&amp;copy;&amp;lt"), QStringLiteral("&copy;&lt"));
    // Names that HTML allows without ";" still decode when it is missing.
    both("legacy name without semicolon", QStringLiteral("&copy 2024 &AElig &amp"),
         QStringLiteral("© 2024 Æ &"));
    // In an attribute, a legacy name with no ";" that is followed by a letter, a digit or "="
    // stays literal, but in text it decodes. So the title reads "&notit;" as "¬" plus "it;", while
    // the address keeps it.
    QTest::newRow("legacy name before a letter")
        << QStringLiteral("&notit; &frac34x") << QStringLiteral("¬it; ¾x")
        << QStringLiteral("&notit; &frac34x");
    QTest::newRow("legacy name before = or a digit")
        << QStringLiteral("?a=1&copy=2&lt3") << QStringLiteral("?a=1©=2<3")
        << QStringLiteral("?a=1&copy=2&lt3");
    // Before other punctuation the attribute exception does not apply, so both places decode.
    QTest::newRow("legacy name before other punctuation")
        << QStringLiteral("&copy-&lt/") << QStringLiteral("©-</") << QStringLiteral("©-</");
    // With ";" present, the name decodes in both places even when a letter follows.
    QTest::newRow("name with semicolon before a letter")
        << QStringLiteral("&copy;x&notin;") << QStringLiteral("©x∉") << QStringLiteral("©x∉");
    // HTML reads the numbers of C1 controls as the windows-1252 characters old pages meant; the
    // five that windows-1252 leaves undefined, and the numbers either side, stay as they are.
    both("windows-1252 numbers",
         QStringLiteral("Don&#146;t &#150;&#x80;&#X9f &#127;&#160; &#129;&#x8D;&#143;&#x90;&#157;"),
         QStringLiteral("Don’t –€Ÿ \u007F\u00A0 \u0081\u008D\u008F\u0090\u009D"));
}

void TestBookmarks::readReferences()
{
    QFETCH(QString, written);
    QFETCH(QString, inTitle);
    QFETCH(QString, inAddress);

    // The same text ends the address and forms the title, so one parse checks both decoding
    // contexts.
    const QString html = QStringLiteral("<DL><DT><A HREF=\"http://x/%1\">%1</A></DL>").arg(written);
    const BookmarkReadResult result = ReadBookmarkHtml(html.toUtf8());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.root.children.size(), 1);
    QCOMPARE(result.root.children.first().title, inTitle);
    QCOMPARE(result.root.children.first().url, QStringLiteral("http://x/") + inAddress);
}

// Firefox's "place:" queries and links without an address are left out and counted; a
// bookmarklet is an address like any other.
void TestBookmarks::readSkipsLinksThatOpenNothing()
{
    // Five links are dropped: the "place:" query at the root, the one without HREF, the empty one,
    // the one whose address is only control characters and a space, and the upper-case PLACE: with
    // a leading space. The javascript: address is kept.
    const BookmarkReadResult result = ReadBookmarkHtml(QByteArrayLiteral(R"html(<DL><p>
<DT><A HREF="place:sort=8&amp;maxResults=10">Most Visited</A>
<DT><H3>Folder</H3>
<DL><p>
  <DT><A>No address</A>
  <DT><A HREF="">Empty address</A>
  <DT><A HREF="&#1;&#x1F; ">Only controls</A>
  <DT><A HREF=" PLACE:folder=TOOLBAR">Upper case</A>
  <DT><A HREF="javascript:void(document.body.style.zoom=2)">Zoom</A>
</DL><p>
<DT><H3>After</H3>
<DL><p>
  <DT><A HREF="http://after/">After</A>
</DL><p>
</DL>)html"));
    QVERIFY2(result.ok, qPrintable(result.error));
    // Skipped links are counted. The outline starts with Folder because the root's only link was
    // skipped.
    QCOMPARE(result.skipped, 5);
    QCOMPARE(Outline(result.root),
             QStringLiteral("F|Folder|0|0\n"
                            "  L|Zoom|javascript:void(document.body.style.zoom=2)|0|0\n"
                            "F|After|0|0\n"
                            "  L|After|http://after/|0|0\n"));
}

void TestBookmarks::readErrors_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error");

    const QString empty = QStringLiteral("书签文件是空的。");
    const QString notBookmarks = QStringLiteral("这不是一个书签文件。");
    // Empty input, white space alone, and a byte-order mark followed only by a line end all give
    // the empty-file message; content with no bookmark markup gives the other message.
    QTest::newRow("no bytes") << QByteArray() << empty;
    QTest::newRow("white space") << QByteArray(" \r\n\t\n ") << empty;
    QTest::newRow("byte-order mark and a line end") << QByteArray("\xEF\xBB\xBF\r\n") << empty;
    // A page with a link but with neither the doctype nor a <DL> list is refused, whereas "list
    // without doctype" in readMarkup is accepted.
    QTest::newRow("web page") << QByteArray(
        "<html><head><title>Hi</title></head>"
        "<body><p>Hello</p><a href=\"http://a/\">a</a></body></html>")
                              << notBookmarks;
    QTest::newRow("plain text") << QByteArray("NETSCAPE bookmarks, not really") << notBookmarks;
}

void TestBookmarks::readErrors()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);

    const BookmarkReadResult result = ReadBookmarkHtml(data);
    // Failure shows in ok, and the message in error is compared exactly.
    QVERIFY(!result.ok);
    QCOMPARE(result.error, error);
}

// A crafted file cannot nest deep enough to overflow the stack; its folders and links all stay.
void TestBookmarks::readDeepNesting()
{
    constexpr int Levels = 2000;
    // Each repeat opens a heading and a list that are never closed, giving 2000 nested folders
    // with one link inside the last and no </DL> at all.
    const QByteArray data = "<DL><p>" + QByteArray("<DT><H3>x</H3><DL><p>").repeated(Levels)
        + "<DT><A HREF=\"http://deep/\">deep</A>";

    const BookmarkReadResult result = ReadBookmarkHtml(data);
    QVERIFY(result.ok);
    // Depth staying below 2000 while Count is 2000 folders plus the link shows that nesting is
    // capped and no node is lost.
    QCOMPARE_LT(Depth(result.root), Levels);
    QCOMPARE(Count(result.root), Levels + 1);
}

void TestBookmarks::writeLayout()
{
    BookmarkNode root;
    // Dates of 0 are left out of the markup: the empty folder gets a bare H3 and the last link
    // only LAST_MODIFIED.
    root.children = {
        Folder(QStringLiteral("工作"),
               {Link(QStringLiteral("Qt 文档"), QStringLiteral("https://doc.qt.io/"), 1700000100)},
               1700000000, 1700000600),
        Folder(QStringLiteral("空"), {}),
        Link(QStringLiteral("首页"), QStringLiteral("https://example.com/"), 0, 1700000700),
    };

    // The root is written as the outer list with no heading, each level indents four more spaces,
    // and every list ends with </DL><p>.
    const QByteArray expected = QStringLiteral(R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- Bookmarks exported by Korvani; any browser can import them from this file. -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks</H1>
<DL><p>
    <DT><H3 ADD_DATE="1700000000" LAST_MODIFIED="1700000600">工作</H3>
    <DL><p>
        <DT><A HREF="https://doc.qt.io/" ADD_DATE="1700000100">Qt 文档</A>
    </DL><p>
    <DT><H3>空</H3>
    <DL><p>
    </DL><p>
    <DT><A HREF="https://example.com/" LAST_MODIFIED="1700000700">首页</A>
</DL><p>
)")
                                    .toUtf8();
    // The output is compared byte for byte: UTF-8 with no BOM, LF line ends and a final line end.
    QCOMPARE(WriteBookmarkHtml(root), expected);
}

void TestBookmarks::writeEscaping_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("line");

    // In titles, &, <, > and both kinds of quote are escaped, the single quote as the numeric
    // &#39;.
    QTest::newRow("markup in a title")
        << QStringLiteral("<b>\"Tom\" & 'Jerry'</b>") << QStringLiteral("http://a/")
        << QStringLiteral("    <DT><A HREF=\"http://a/\">"
                          "&lt;b&gt;&quot;Tom&quot; &amp; &#39;Jerry&#39;&lt;/b&gt;</A>");
    // In an address, double quotes and angle brackets become percent escapes, while & and ' stay
    // as characters but are written as &amp; and &#39;.
    QTest::newRow("markup in an address")
        << QStringLiteral("t") << QStringLiteral("http://a/?x=1&y=\"2\"&z='<3>'")
        << QStringLiteral("    <DT><A HREF=\"http://a/?x=1&amp;y=%222%22&amp;"
                          "z=&#39;%3C3%3E&#39;\">t</A>");
    // The host is written in its IDNA ASCII form, and the path, query and fragment as
    // percent-encoded UTF-8, so the HREF holds only ASCII.
    QTest::newRow("non-ASCII address")
        << QStringLiteral("t") << QStringLiteral("https://例子.测试/书签?q=收藏#第一")
        << QStringLiteral("    <DT><A HREF=\"https://xn--fsqu00a.xn--0zwm56d/"
                          "%E4%B9%A6%E7%AD%BE?q=%E6%94%B6%E8%97%8F#%E7%AC%AC%E4%B8%80\">t</A>");
    QTest::newRow("character outside the BMP in an address")
        << QStringLiteral("t") << QStringLiteral("http://a/😀")
        << QStringLiteral("    <DT><A HREF=\"http://a/%F0%9F%98%80\">t</A>");
    // Only the space and the backquote are escaped. The existing "%41" is written unchanged, not
    // escaped again, and the other punctuation passes through.
    QTest::newRow("other ASCII kept")
        << QStringLiteral("t") << QStringLiteral("http://a/b c%41~!$()*+,;=:@[]{}`^\\")
        << QStringLiteral("    <DT><A HREF=\"http://a/b%20c%41~!$()*+,;=:@[]{}%60^\\\">t</A>");
    // Browsers drop tabs and line breaks from an address, its host too.
    QTest::newRow("line break in an address")
        << QStringLiteral("t") << QStringLiteral("http://exa\nmple.com/\tb\r\nc")
        << QStringLiteral("    <DT><A HREF=\"http://example.com/bc\">t</A>");
    // A title's white space is collapsed and trimmed, as the reader does it.
    QTest::newRow("line break in a title")
        << QStringLiteral("  two\r\n lines\t") << QStringLiteral("http://a/")
        << QStringLiteral("    <DT><A HREF=\"http://a/\">two lines</A>");
    // An unpaired surrogate is written as U+FFFD.
    QTest::newRow("half a surrogate pair in a title")
        << (QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b"))
        << QStringLiteral("http://a/")
        << QStringLiteral("    <DT><A HREF=\"http://a/\">a\uFFFDb</A>");
}

void TestBookmarks::writeEscaping()
{
    QFETCH(QString, title);
    QFETCH(QString, url);
    QFETCH(QString, line);

    BookmarkNode root;
    root.children = {Link(title, url)};
    // Indices 0 to 4 are the head, 5 opens the list and 6 holds the one item.
    const QStringList lines = QString::fromUtf8(WriteBookmarkHtml(root)).split(u'\n');
    QCOMPARE(lines.size(), 9); // five of head, the list's two, the item, and the last line end
    QCOMPARE(lines.at(6), line);
}

void TestBookmarks::roundTrip()
{
    BookmarkNode root;
    // Covers escaping in titles and addresses, empty and deeply nested folders, a very large and a
    // negative date, a folder and a link with no title, and text that looks like an entity but
    // must survive literally.
    root.children = {
        Folder(QStringLiteral("工作 & 学习"),
               {
                   Link(QStringLiteral("Qt <文档> 'six'"),
                        QStringLiteral("https://doc.qt.io/qt-6/?a=1&b='2'&c=%223%22#x"), 1700000100,
                        1700000200),
                   Folder(QStringLiteral("空文件夹"), {}, 1700000300),
                   Folder(QStringLiteral("深"),
                          {Folder(QStringLiteral("更深"),
                                  {Link(QStringLiteral("表情 😀"), QStringLiteral("http://e/"),
                                        4102444800, -5)})}),
               },
               1700000000, 1700000900),
        Folder(QString(), {}),
        Link(QStringLiteral("&amp; as written, a\u00A0b"),
             QStringLiteral("http://x/?q=%E4%B8%AD&amp;r"), 0, 1700000999),
        Link(QString(), QStringLiteral("javascript:alert('x')")),
    };

    // Comparing outlines checks that the title, address and both dates of every node survive
    // writing and then reading.
    const BookmarkReadResult result = ReadBookmarkHtml(WriteBookmarkHtml(root));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(Outline(result.root), Outline(root));
}

void TestBookmarks::roundTripNonAsciiAddress()
{
    const QString address = QStringLiteral("https://例子.测试/路径 😀?q=书签#第一");
    BookmarkNode root;
    root.children = {Link(QStringLiteral("t"), address)};

    const BookmarkReadResult result = ReadBookmarkHtml(WriteBookmarkHtml(root));
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.root.children.size(), 1);
    const QString readBack = result.root.children.first().url;
    // Any character outside printable ASCII in the address read back fails the check and prints
    // the address.
    QVERIFY2(!readBack.contains(QRegularExpression(QStringLiteral("[^\\x20-\\x7E]"))),
             qPrintable(readBack));
    // The comparison goes through QUrl, so the escaped ASCII form must parse to the same URL as
    // the original text.
    QCOMPARE(QUrl(readBack), QUrl(address));
}

void TestBookmarks::safeFileNameComponent_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("expected");

    const QString nul(QChar(0));
    QTest::newRow("ordinary") << QStringLiteral("Qt 文档 - 首页") << 255
                              << QStringLiteral("Qt 文档 - 首页");
    // "." and ".." cannot name files; each dot is replaced by "_".
    QTest::newRow("dot") << QStringLiteral(".") << 255 << QStringLiteral("_");
    QTest::newRow("dot dot") << QStringLiteral("..") << 255 << QStringLiteral("__");
    QTest::newRow("leading dot") << QStringLiteral(".config 说明") << 255
                                 << QStringLiteral("_config 说明");
    QTest::newRow("path separators") << QStringLiteral("a/b\\c") << 255 << QStringLiteral("a_b_c");
    // Each forbidden character becomes its own "_": the seven characters after 标题 turn into
    // underscores and the space stays.
    QTest::newRow("reserved on Windows")
        << QStringLiteral("标题: *?\"<>|") << 255 << QStringLiteral("标题_ ______");
    // Tab, NUL and DEL are replaced like the other controls.
    QTest::newRow("control characters")
        << (QStringLiteral("a\x01 b\x1F c\x7F d\te") + nul + QStringLiteral("f")) << 255
        << QStringLiteral("a_ b_ c_ d_e_f");
    // The C1 controls U+0080 to U+009F are replaced, but U+00A0, the no-break space just after
    // them, is kept.
    QTest::newRow("C1 control characters") << QStringLiteral("a\u0080b\u0085c\u009Fd\u00A0e") << 255
                                           << QStringLiteral("a_b_c_d\u00A0e");
    // A device name, in any case and with or without an extension, gets a leading "_" so the whole
    // name no longer matches.
    QTest::newRow("device") << QStringLiteral("CON") << 255 << QStringLiteral("_CON");
    QTest::newRow("device in lower case") << QStringLiteral("nul") << 255 << QStringLiteral("_nul");
    QTest::newRow("device with extension")
        << QStringLiteral("NUL.txt") << 255 << QStringLiteral("_NUL.txt");
    QTest::newRow("device, space before the extension")
        << QStringLiteral("con .txt") << 255 << QStringLiteral("_con .txt");
    QTest::newRow("numbered port") << QStringLiteral("Com1") << 255 << QStringLiteral("_Com1");
    QTest::newRow("numbered port, two extensions")
        << QStringLiteral("LPT9.tar.gz") << 255 << QStringLiteral("_LPT9.tar.gz");
    QTest::newRow("superscript port") << QStringLiteral("COM¹") << 255 << QStringLiteral("_COM¹");
    QTest::newRow("console input") << QStringLiteral("conin$") << 255 << QStringLiteral("_conin$");
    // Here the trailing dot is replaced, and that alone also stops "aux" from standing as a bare
    // device name.
    QTest::newRow("trailing dot after a device name")
        << QStringLiteral("aux.") << 255 << QStringLiteral("aux_");
    QTest::newRow("longer than a device")
        << QStringLiteral("CONSOLE") << 255 << QStringLiteral("CONSOLE");
    QTest::newRow("port 10") << QStringLiteral("COM10") << 255 << QStringLiteral("COM10");
    // The whole trailing run of dots and spaces becomes a single "_".
    QTest::newRow("trailing dots and spaces")
        << QStringLiteral("报告. . .") << 255 << QStringLiteral("报告_");
    // Leading and trailing white space, including the ideographic space U+3000, is trimmed rather
    // than replaced.
    QTest::newRow("surrounding white space")
        << QStringLiteral(" \u3000标题\t\n") << 255 << QStringLiteral("标题");
    // Empty or blank titles fall back to 未命名.
    QTest::newRow("empty") << QString() << 255 << QStringLiteral("未命名");
    QTest::newRow("only spaces") << QStringLiteral("   ") << 255 << QStringLiteral("未命名");
    QTest::newRow("only dots and spaces") << QStringLiteral(" . . ") << 255 << QStringLiteral("__");
    QTest::newRow("long ASCII") << QString(300, u'a') << 255 << QString(255, u'a');
    // Each of these characters is 3 UTF-8 bytes, so a limit of 10 keeps three of them (9 bytes),
    // because a fourth would need 12.
    QTest::newRow("Chinese cut between characters")
        << QStringLiteral("书签").repeated(10) << 10 << QStringLiteral("书签书");
    // Each emoji is 4 bytes; with 7 bytes only one fits, and the cut never splits its surrogate
    // pair.
    QTest::newRow("surrogate pair kept whole") << QStringLiteral("😀😀😀") << 7 << QStringLiteral("😀");
    QTest::newRow("broken surrogate pair")
        << (QString(QChar(0xD800)) + QStringLiteral("x") + QChar(0xDC00)) << 255
        << QStringLiteral("_x_");
    // The cut to 4 bytes gives "abc.", whose trailing dot is then replaced, so cutting comes
    // before the final checks.
    QTest::newRow("cut leaves a trailing dot")
        << QStringLiteral("abc.def") << 4 << QStringLiteral("abc_");
    // "CONSOLE" cut to 3 bytes is "CON"; the "_" prefix makes 4 bytes, so the name is cut again to
    // "_CO".
    QTest::newRow("cut leaves a device") << QStringLiteral("CONSOLE") << 3 << QStringLiteral("_CO");
    // The fallback is cut like any other name: 5 bytes keep one 3-byte character.
    QTest::newRow("fallback cut") << QString() << 5 << QStringLiteral("未");
    // Two bytes hold no character of the fallback, so "_" is used instead.
    QTest::newRow("no room for the fallback") << QString() << 2 << QStringLiteral("_");
    // A limit under 1 is treated as 1, giving one ASCII character.
    QTest::newRow("limit below one") << QStringLiteral("abc") << 0 << QStringLiteral("a");
}

void TestBookmarks::safeFileNameComponent()
{
    QFETCH(QString, title);
    QFETCH(int, maxBytes);
    QFETCH(QString, expected);

    const QString name = SafeFileNameComponent(title, maxBytes);
    // Every result must first pass Harm under the same limit and then equal the expected name
    // exactly.
    QCOMPARE(Harm(name, maxBytes), QString());
    QCOMPARE(name, expected);
}

void TestBookmarks::uniqueFileName_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<QString>("expected");

    const QString book = QStringLiteral("书");
    // Numbering starts at (2), and the first number whose name is free is taken.
    QTest::newRow("free") << QStringLiteral("Qt 文档") << QStringLiteral(".html") << QStringList()
                          << 255 << QStringLiteral("Qt 文档.html");
    QTest::newRow("second") << QStringLiteral("Qt") << QStringLiteral(".html")
                            << QStringList{QStringLiteral("Qt.html")} << 255
                            << QStringLiteral("Qt (2).html");
    QTest::newRow("third") << QStringLiteral("Qt") << QStringLiteral(".html")
                           << QStringList{QStringLiteral("Qt.html"), QStringLiteral("Qt (2).html")}
                           << 255 << QStringLiteral("Qt (3).html");
    QTest::newRow("no extension") << QStringLiteral("Qt") << QString()
                                  << QStringList{QStringLiteral("Qt")} << 255
                                  << QStringLiteral("Qt (2)");
    // The first candidate is 250 a's plus ".html", 255 bytes, and it is taken. " (2)" adds 4
    // bytes, so the base shrinks to 246 to keep the total at 255.
    QTest::newRow("long base cut for the suffix")
        << QString(300, u'a') << QStringLiteral(".html")
        << QStringList{QString(250, u'a') + QStringLiteral(".html")} << 255
        << (QString(246, u'a') + QStringLiteral(" (2).html"));
    // 书 is 3 bytes: 83 of them plus ".url" make 253 bytes, while 84 would make 256, so the first
    // try holds 83 and is taken. " (2).url" needs 8 bytes, leaving 247, which hold 82 characters.
    QTest::newRow("Chinese base cut between characters")
        << book.repeated(100) << QStringLiteral(".url")
        << QStringList{book.repeated(83) + QStringLiteral(".url")} << 255
        << (book.repeated(82) + QStringLiteral(" (2).url"));
    // "abcdefgh.txt" is exactly 12 bytes and is taken; " (2).txt" needs 8, leaving 4 for the base.
    QTest::newRow("smaller limit")
        << QStringLiteral("abcdefgh") << QStringLiteral(".txt")
        << QStringList{QStringLiteral("abcdefgh.txt")} << 12 << QStringLiteral("abcd (2).txt");
    // The base follows the same safety rules as SafeFileNameComponent, so "CON" gains its "_" even
    // when no name is taken.
    QTest::newRow("unsafe base") << QStringLiteral("CON") << QStringLiteral(".txt") << QStringList()
                                 << 255 << QStringLiteral("_CON.txt");
}

void TestBookmarks::uniqueFileName()
{
    QFETCH(QString, base);
    QFETCH(QString, extension);
    QFETCH(QStringList, taken);
    QFETCH(int, maxBytes);
    QFETCH(QString, expected);

    const QSet<QString> names(taken.begin(), taken.end());
    // UniqueFileName learns which names exist only through the callback, which here looks the
    // candidate up in the set of taken names.
    const QString name = UniqueFileName(
        base, extension, [&names](const QString &candidate) { return names.contains(candidate); },
        maxBytes);
    QCOMPARE(Harm(name, maxBytes), QString());
    QCOMPARE(name, expected);
}

QTEST_GUILESS_MAIN(TestBookmarks)
#include "tst_bookmarks.moc"
