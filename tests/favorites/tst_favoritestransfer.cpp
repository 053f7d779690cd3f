/*
 * Tests the favorites folder's own edits, import and export of bookmark HTML through
 * FavoritesTransfer, and the command-line tool built on them. init gives each test function a
 * favorites folder of its own under m_dir, emptied before every data row. WriteFile puts fixtures
 * beside that folder, so TestSupport::FileTree of it shows only what the code under test wrote.
 * Import and export return results whose ok, error, items, skipped, duplicates and cancelled
 * fields the tests check. Exports are parsed again with ReadBookmarkHtml and flattened by Outline
 * for a single string comparison.
 */
#include "../support/FileTree.h"
#include "platform/bookmarks/BookmarkHtml.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesTransfer.h"
#include "platform/favorites/InternetShortcut.h"

#include <QDateTime>
#include <QProcess>
#include <QStringEncoder>
#include <QtTest>

namespace {

// Wraps body in the header and outer list of a bookmark file that declares UTF-8, then encodes the
// whole text as UTF-8 to match that declaration.
QByteArray BookmarkFile(const QString &body)
{
    return (QStringLiteral(
                "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n")
            + body + QStringLiteral("</DL><p>\n"))
        .toUtf8();
}

// The title goes in as given, so callers escape it when it may hold markup; two-argument arg fills
// both in one pass, so a percent sign and digit inside the address is not read as a further
// placeholder.
QString Link(const QString &title, const QString &url)
{
    return QStringLiteral("<DT><A HREF=\"%1\">%2</A>\n").arg(url, title);
}

} // namespace

// The favorites folder's own changes, import and export, and the command-line tool.
class TestFavoritesTransfer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void addingNeverOverwrites();
    void organizeStaysInsideTheFolder();
    void htmExtensionRule_data();
    void htmExtensionRule();
    void importPutsEveryTitleInsideTheTarget();
    void importRefusesBadFilesAndWritesNothing_data();
    void importRefusesBadFilesAndWritesNothing();
    void importReadsLegacyCodePages();
    void exportThenImportGivesTheSameTree();
    void firefoxExportComesBackTheSame();
    void importTwiceAddsNothingAndMergesFolders();
    void untitledLinkKeepsItsEmptyTitle();
    void stoppedImportLeavesTheFolderAsItWas_data();
    void stoppedImportLeavesTheFolderAsItWas();
    void stoppedExportWritesNothing();
    void exportNeedsAnExistingFolder();
    void commandLineTool();

private:
    QString WriteFile(const QString &name, const QByteArray &content);

    // Lives for the whole run and holds the fixture files and every test function's favorites
    // folder.
    QTemporaryDir m_dir;
    // The running test function's favorites folder, set by init.
    QString m_favorites;
};

namespace {

// After the class, where its raw strings cannot confuse the meta-object compiler.
// Laid out as Firefox exports: a query and a link without an address (both left out), a
// bookmarklet, titles that no file name can hold, escaped and keyword addresses, and dates.
const char FirefoxExport[] = R"(<!DOCTYPE NETSCAPE-Bookmark-file-1>
<!-- Written by the browser for other browsers to read. -->
<META HTTP-EQUIV="Content-Type" CONTENT="text/html; charset=UTF-8">
<meta http-equiv="Content-Security-Policy"
      content="default-src 'self'; script-src 'none'; img-src data: *; object-src 'none'"></meta>
<TITLE>Bookmarks</TITLE>
<H1>Bookmarks Menu</H1>

<DL><p>
    <DT><A HREF="place:type=6&sort=14&maxResults=10" ADD_DATE="1700000001" LAST_MODIFIED="1700000002">Recent Tags</A>
    <DT><H3 ADD_DATE="1700000010" LAST_MODIFIED="1700000900">Work: &lt;projects&gt; / 2024</H3>
    <DL><p>
        <DT><A HREF="https://example.com/search?q=a%20b&amp;lang=zh" ADD_DATE="1700000100" LAST_MODIFIED="1700000200">Search: &quot;a b&quot; &amp; more?</A>
        <DT><H3 ADD_DATE="1700000500" LAST_MODIFIED="1700000600">Deeper</H3>
        <DL><p>
            <DT><A HREF="https://docs.example.org/a/b.html#sec-2" ADD_DATE="1700000700" LAST_MODIFIED="1700000800">Docs | a/b</A>
        </DL><p>
        <DT><A ADD_DATE="1700000850">No address</A>
    </DL><p>
    <HR>
    <DT><A HREF="javascript:(function(){alert(document.title)})();" ADD_DATE="1700001000">Show title</A>
    <DT><H3 ADD_DATE="1700001100" LAST_MODIFIED="1700001200" PERSONAL_TOOLBAR_FOLDER="true">Bookmarks Toolbar</H3>
    <DL><p>
        <DT><A HREF="https://www.mozilla.org/zh-CN/firefox/" ADD_DATE="1700001300" LAST_MODIFIED="1700001400" ICON_URI="https://www.mozilla.org/favicon.ico">Firefox 下载</A>
        <DT><A HREF="https://example.com/search?q=%s" ADD_DATE="1700001500" LAST_MODIFIED="1700001600" SHORTCUTURL="s">Keyword: %s</A>
    </DL><p>
</DL>
)";

// One line per node, folders first as the favorites folder lists them: "F|title|added|modified"
// or "L|title|address|added|modified".
void AppendOutline(const BookmarkNode &folder, int depth, QString &out)
{
    // Children go out in the order the tree holds them, indented two spaces per level; every child
    // is recursed into, and a link's empty child list adds nothing.
    for (const BookmarkNode &node : folder.children) {
        out += QString(depth * 2, u' ');
        if (node.kind == BookmarkNode::Kind::Folder)
            out += QStringLiteral("F|%1|%2|%3\n")
                       .arg(node.title)
                       .arg(node.addDate)
                       .arg(node.lastModified);
        else
            out += QStringLiteral("L|%1|%2|%3|%4\n")
                       .arg(node.title, node.url)
                       .arg(node.addDate)
                       .arg(node.lastModified);
        AppendOutline(node, depth + 1, out);
    }
}

QString Outline(const BookmarkNode &root)
{
    QString out;
    AppendOutline(root, 0, out);
    return out;
}

} // namespace

void TestFavoritesTransfer::init()
{
    // Named after the test function, so functions never share a folder; the data rows of one
    // function do, which is why it is removed first.
    m_favorites = m_dir.filePath(QStringLiteral("Favorites-")
                                 + QString::fromLatin1(QTest::currentTestFunction()));
    QDir(m_favorites).removeRecursively();
    // EnsureExists makes it again, empty, and a failure stops the test before its body runs.
    QVERIFY(FavoritesFolder::EnsureExists(m_favorites));
}

QString TestFavoritesTransfer::WriteFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    // qFatal is used instead of QVERIFY, because QVERIFY returns without a value and this helper
    // has to return the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("could not write a fixture");
    return path;
}

void TestFavoritesTransfer::addingNeverOverwrites()
{
    const QString first = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Site"),
                                                       QStringLiteral("http://a.cn/"));
    // Titles that differ only in case give two files, and neither overwrites the other.
    const QString second = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("site"),
                                                        QStringLiteral("http://b.cn/"));
    // A title shaped like a relative path must not climb out of the folder.
    const QString hostile = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("../../x"),
                                                         QStringLiteral("http://c.cn/"));
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !hostile.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(first), QStringLiteral("http://a.cn/"));
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(second), QStringLiteral("http://b.cn/"));
    // Canonical paths are compared, so a .. or a symbolic link cannot make the two paths look
    // different when they are the same place, or the same when they differ.
    QCOMPARE(QFileInfo(hostile).dir().canonicalPath(), QFileInfo(m_favorites).canonicalFilePath());
    // Three entries in all, so nothing was written in a sub-folder either.
    QCOMPARE(TestSupport::FileTree(m_favorites).size(), 3);
}

void TestFavoritesTransfer::organizeStaysInsideTheFolder()
{
    const QString news = FavoritesFolder::CreateFolder(m_favorites, QStringLiteral("News"));
    const QString inner = FavoritesFolder::CreateFolder(news, QStringLiteral("Inner"));
    const QString site = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Site"),
                                                      QStringLiteral("http://a.cn/"));
    FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Taken"),
                                 QStringLiteral("http://t.cn/"));

    // Taken.url exists, so the rename is given another name and keeps the shortcut's address.
    const QString renamed = FavoritesFolder::Rename(site, QStringLiteral("taken"));
    QVERIFY(!renamed.isEmpty());
    QVERIFY(renamed.endsWith(QStringLiteral(".url")));
    QVERIFY(QFileInfo(renamed).fileName() != QStringLiteral("Taken.url"));
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(renamed), QStringLiteral("http://a.cn/"));

    const QString moved = FavoritesFolder::Move(renamed, news);
    QCOMPARE(QFileInfo(moved).dir().canonicalPath(), QFileInfo(news).canonicalFilePath());
    // A folder cannot move into its own sub-folder or into itself; both calls return empty and
    // News stays where it was.
    QVERIFY(FavoritesFolder::Move(news, inner).isEmpty());
    QVERIFY(FavoritesFolder::Move(news, news).isEmpty());
    QVERIFY(QFileInfo(news).isDir());

    // Remove takes News with everything inside it, Inner and the moved shortcut included, leaving
    // only Taken.url.
    QVERIFY(FavoritesFolder::Remove(news));
    QCOMPARE(TestSupport::FileTree(m_favorites), QStringList{QStringLiteral("Taken.url")});
}

void TestFavoritesTransfer::htmExtensionRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    // Only the last extension gives way to .htm, a dot in a folder name is not an extension, and a
    // name with no extension gets one.
    QTest::newRow("html") << "/home/u/book.html"
                          << "/home/u/book.htm";
    QTest::newRow("no extension") << "/home/u/book"
                                  << "/home/u/book.htm";
    QTest::newRow("dot in a folder only") << "/home/u.v/book"
                                          << "/home/u.v/book.htm";
    QTest::newRow("two extensions") << "/home/u/book.tar.gz"
                                    << "/home/u/book.tar.htm";
    QTest::newRow("already htm") << "/home/u/book.htm"
                                 << "/home/u/book.htm";
}

void TestFavoritesTransfer::htmExtensionRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(FavoritesTransfer::WithHtmExtension(chosen), written);
}

void TestFavoritesTransfer::importPutsEveryTitleInsideTheTarget()
{
    // Titles built from dot-dot and path forms, characters and device names Windows forbids, a
    // trailing dot and space, an empty title, 900 bytes of UTF-8, two titles differing only in
    // case, and control characters.
    const QStringList hostile = {QStringLiteral(".."),         QStringLiteral("../../escape"),
                                 QStringLiteral("a/b\\c"),     QStringLiteral("q:*?\"<>|"),
                                 QStringLiteral("CON"),        QStringLiteral("nul.txt"),
                                 QStringLiteral("trailing. "), QString(),
                                 QString(300, QChar(0x4E2D)),  QStringLiteral("same"),
                                 QStringLiteral("SAME"),       QStringLiteral("ctrl\x01\x1f")};
    QString body;
    for (const QString &title : hostile)
        body += Link(title.toHtmlEscaped(), QStringLiteral("http://127.0.0.1/x"));
    // Then a folder titled ../up holding one link, and an empty folder: three items more.
    body += QStringLiteral("<DT><H3>../up</H3>\n<DL><p>\n")
        + Link(QStringLiteral("inner"), QStringLiteral("http://i.cn/"))
        + QStringLiteral("</DL><p>\n<DT><H3>empty</H3>\n<DL><p>\n</DL><p>\n");
    // The target folder already exists and holds a shortcut titled same with another address,
    // which the import must leave alone.
    QDir().mkpath(m_favorites + QStringLiteral("/book"));
    const QString kept =
        FavoritesFolder::AddShortcut(m_favorites + QStringLiteral("/book"), QStringLiteral("same"),
                                     QStringLiteral("http://kept.cn/"));

    const auto result =
        FavoritesTransfer::ImportFile(WriteFile(QStringLiteral("book.htm"), BookmarkFile(body)),
                                      m_favorites, QStringLiteral("book"));

    QVERIFY2(result.ok, qPrintable(result.error));
    // The 12 links plus ../up, inner and empty make 15 items; with book, the kept shortcut and one
    // desktop.ini, the tree below holds 18 entries.
    QCOMPARE(result.items, hostile.size() + 3);
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(kept), QStringLiteral("http://kept.cn/"));
    const QStringList created = TestSupport::FileTree(m_favorites);
    // The target folder, the kept shortcut, every imported item, and the desktop.ini that keeps
    // the title "../up" of the folder whose name had to change.
    QCOMPARE(created.size(), hostile.size() + 3 + 3);
    // Every path stays under book; no part is .., longer than 255 bytes in UTF-8, or ends in a dot
    // or a space.
    for (const QString &entry : created) {
        QVERIFY2(entry.startsWith(QStringLiteral("book/")) || entry == QLatin1String("book"),
                 qPrintable(entry));
        for (const QString &part : entry.split(QLatin1Char('/'))) {
            QVERIFY2(part != QLatin1String("..") && part.toUtf8().size() <= 255, qPrintable(entry));
            QVERIFY2(!part.endsWith(QLatin1Char('.')) && !part.endsWith(QLatin1Char(' ')),
                     qPrintable(entry));
        }
    }
    // An empty folder is still created.
    QVERIFY(QFileInfo(m_favorites + QStringLiteral("/book/empty")).isDir());
}

void TestFavoritesTransfer::importRefusesBadFilesAndWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    // An empty file, HTML that is no bookmark file, and a valid bookmark file under a .txt name
    // are each refused with an error, and the target folder is not even created.
    QTest::newRow("empty file") << "empty.htm" << QByteArray();
    QTest::newRow("not a bookmark file") << "page.htm" << QByteArray("<html><p>hello</p></html>");
    QTest::newRow("wrong extension")
        << "book.txt" << BookmarkFile(Link(QStringLiteral("a"), QStringLiteral("http://a/")));
}

void TestFavoritesTransfer::importRefusesBadFilesAndWritesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    const auto result = FavoritesTransfer::ImportFile(WriteFile(name, content), m_favorites,
                                                      QStringLiteral("target"));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
    QCOMPARE(TestSupport::FileTree(m_favorites), QStringList());
    // A file that does not exist is refused as well.
    const auto missing = FavoritesTransfer::ImportFile(m_dir.filePath(QStringLiteral("none.htm")),
                                                       m_favorites, QStringLiteral("target"));
    QVERIFY(!missing.ok);
}

void TestFavoritesTransfer::importReadsLegacyCodePages()
{
    // The bytes are GB18030 while the meta tag declares gb2312, the only hint of encoding in the
    // file; the Chinese folder and link names must still come back intact.
    QStringEncoder gbk("GB18030");
    const QString text = QStringLiteral(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<META HTTP-EQUIV=\"Content-Type\" "
        "CONTENT=\"text/html; charset=gb2312\">\r\n<DL><p>\r\n<DT><H3>新闻</H3>\r\n<DL><p>\r\n"
        "<DT><A HREF=\"http://www.people.com.cn/\">人民网</A>\r\n</DL><p>\r\n</DL><p>\r\n");
    const QString file = WriteFile(QStringLiteral("旧书签.htm"), QByteArray(gbk.encode(text)));
    const auto result = FavoritesTransfer::ImportFile(file, m_favorites, QStringLiteral("旧书签"));
    QVERIFY2(result.ok, qPrintable(result.error));
    // The file has no TITLE or H1 and still imports; the decoded names become the shortcut's path.
    const QString shortcut = m_favorites + QStringLiteral("/旧书签/新闻/人民网.url");
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(shortcut),
             QStringLiteral("http://www.people.com.cn/"));
}

void TestFavoritesTransfer::exportThenImportGivesTheSameTree()
{
    const QString news =
        FavoritesFolder::CreateFolder(m_favorites, QStringLiteral("新闻 & <更多>"));
    FavoritesFolder::AddShortcut(news, QStringLiteral("人民网"),
                                 QStringLiteral("http://people.cn/?a=1&b='2'"));
    FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Site"),
                                 QStringLiteral("http://a.cn/"));
    FavoritesFolder::CreateFolder(m_favorites, QStringLiteral("empty"));
    const QString target = m_dir.filePath(QStringLiteral("out.htm"));
    // The target already exists with other content, which the export must replace.
    WriteFile(QStringLiteral("out.htm"), "old content that must go");

    const auto exported = FavoritesTransfer::ExportFile(m_favorites, target);
    QVERIFY2(exported.ok, qPrintable(exported.error));
    // Four items: the folder, its shortcut, Site and the empty folder.
    QCOMPARE(exported.items, 4);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    QVERIFY(!written.contains("old content"));

    const QString again = m_dir.filePath(QStringLiteral("Again"));
    QVERIFY(FavoritesFolder::EnsureExists(again));
    // Imported into a second favorites folder, the file lands in a sub-folder named out, which
    // must repeat the first tree.
    const auto imported = FavoritesTransfer::ImportFile(target, again, QStringLiteral("out"));
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QStringList original = TestSupport::FileTree(m_favorites);
    QStringList roundTrip = TestSupport::FileTree(again + QStringLiteral("/out"));
    // Where a folder keeps its true title is no part of the tree's shape.
    const QRegularExpression folderTitle(QStringLiteral("(^|/)desktop\\.ini$"));
    original.removeIf([&](const QString &entry) { return entry.contains(folderTitle); });
    roundTrip.removeIf([&](const QString &entry) { return entry.contains(folderTitle); });
    QCOMPARE(roundTrip, original);
    // "<" and ">" cannot stand in a Windows file name: the folder was made safe when created.
    QCOMPARE(
        FavoritesFolder::ReadShortcutUrl(again + QStringLiteral("/out/新闻 & _更多_/人民网.url")),
        QStringLiteral("http://people.cn/?a=1&b='2'"));
    // No side file whose name starts with out.htm is left beside the target.
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("out.htm*")}, QDir::Files),
             QStringList{QStringLiteral("out.htm")});
}

void TestFavoritesTransfer::firefoxExportComesBackTheSame()
{
    const auto imported =
        FavoritesTransfer::ImportFile(WriteFile(QStringLiteral("firefox.html"), FirefoxExport),
                                      m_favorites, QStringLiteral("firefox"));
    QVERIFY2(imported.ok, qPrintable(imported.error));
    // Eight items are three folders and five links; the two skipped are the place: query and the
    // link with no address.
    QCOMPARE(imported.items, 8);
    QCOMPARE(imported.skipped, 2);
    // The dates are the files' own: a link or folder is as old as the file says.
    const QDir root(m_favorites + QStringLiteral("/firefox"));
    // The folder's modification time comes from its LAST_MODIFIED.
    QCOMPARE(QFileInfo(root.filePath(QStringLiteral("Bookmarks Toolbar")))
                 .lastModified()
                 .toSecsSinceEpoch(),
             1700001200);
    // The bookmarklet's file name is not fixed, so it is found by prefix; with no LAST_MODIFIED,
    // its time is its ADD_DATE.
    const QStringList bookmarklet = root.entryList({QStringLiteral("Show title*")});
    QCOMPARE(bookmarklet.size(), 1);
    QCOMPARE(QFileInfo(root.filePath(bookmarklet.first())).lastModified().toSecsSinceEpoch(),
             1700001000);

    const QString exported = m_dir.filePath(QStringLiteral("firefox-again.html"));
    const auto written = FavoritesTransfer::ExportFile(m_favorites, exported);
    QVERIFY2(written.ok, qPrintable(written.error));
    QFile file(exported);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The export is parsed with the same HTML reader, so dates, titles and addresses are compared
    // as parsed values.
    const BookmarkReadResult again = ReadBookmarkHtml(file.readAll());
    QVERIFY2(again.ok, qPrintable(again.error));
    // The favorites folder holds only the import's target folder, so the export has a single top
    // folder.
    QCOMPARE(again.root.children.size(), 1);
    // Folders come before links and sort ignoring case; entities are decoded in titles and in the
    // address's &amp;; the horizontal rule leaves no node; the bookmarklet's modified date equals
    // its added date.
    QCOMPARE(
        Outline(again.root.children.first()),
        QStringLiteral(
            "F|Bookmarks Toolbar|1700001100|1700001200\n"
            "  L|Firefox 下载|https://www.mozilla.org/zh-CN/firefox/|1700001300|1700001400\n"
            "  L|Keyword: %s|https://example.com/search?q=%s|1700001500|1700001600\n"
            "F|Work: <projects> / 2024|1700000010|1700000900\n"
            "  F|Deeper|1700000500|1700000600\n"
            "    L|Docs | a/b|https://docs.example.org/a/b.html#sec-2|1700000700|1700000800\n"
            "  L|Search: \"a b\" & more?|https://example.com/search?q=a%20b&lang=zh|1700000100|"
            "1700000200\n"
            "L|Show "
            "title|javascript:(function(){alert(document.title)})();|1700001000|1700001000\n"));
}

void TestFavoritesTransfer::importTwiceAddsNothingAndMergesFolders()
{
    const QString book = WriteFile(
        QStringLiteral("book.htm"),
        BookmarkFile(Link(QStringLiteral("Top"), QStringLiteral("http://top.cn/"))
                     + QStringLiteral("<DT><H3>News</H3>\n<DL><p>\n")
                     + Link(QStringLiteral("Daily"), QStringLiteral("http://daily.cn/?a=1&amp;b=2"))
                     + QStringLiteral("</DL><p>\n")));
    // Three items: Top, the News folder and Daily.
    const auto first = FavoritesTransfer::ImportFile(book, m_favorites, QStringLiteral("book"));
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(first.items, 3);
    const QStringList once = TestSupport::FileTree(m_favorites);

    const auto second = FavoritesTransfer::ImportFile(book, m_favorites, QStringLiteral("book"));
    QVERIFY2(second.ok, qPrintable(second.error));
    // Both links are found by title and address and counted as duplicates.
    QCOMPARE(second.duplicates, 2);
    // The folder it joined was there already: nothing was added.
    QCOMPARE(second.items, 0);
    QCOMPARE(TestSupport::FileTree(m_favorites), once);

    // A later file with the same folders: what is new joins them; a link of the same title and
    // another address is a favorite of its own.
    const auto third = FavoritesTransfer::ImportFile(
        WriteFile(QStringLiteral("book.html"),
                  BookmarkFile(QStringLiteral("<DT><H3>News</H3>\n<DL><p>\n")
                               + Link(QStringLiteral("Daily"), QStringLiteral("http://daily.cn/"))
                               + Link(QStringLiteral("Weekly"), QStringLiteral("http://weekly.cn/"))
                               + QStringLiteral("</DL><p>\n"))),
        m_favorites, QStringLiteral("book"));
    // The second file is named book.html and goes into the same target, whose News folder is
    // joined rather than numbered.
    QVERIFY2(third.ok, qPrintable(third.error));
    QCOMPARE(third.duplicates, 0);
    // Daily with another address and Weekly are new, and the joined News folder is not counted.
    QCOMPARE(third.items, 2);
    // FileTree is sorted, so Daily (2).url comes before Daily.url, because a space sorts before a
    // dot.
    QCOMPARE(TestSupport::FileTree(m_favorites),
             QStringList({QStringLiteral("book"), QStringLiteral("book/News"),
                          QStringLiteral("book/News/Daily (2).url"),
                          QStringLiteral("book/News/Daily.url"),
                          QStringLiteral("book/News/Weekly.url"), QStringLiteral("book/Top.url")}));
}

void TestFavoritesTransfer::untitledLinkKeepsItsEmptyTitle()
{
    const QString folder = m_favorites + QStringLiteral("/u");
    // Title and address of each node as ReadTree reads the folder, sorted so the order of files
    // does not matter.
    const auto titles = [&] {
        QStringList out;
        for (const BookmarkNode &node : FavoritesTransfer::ReadTree(folder).children)
            out << node.title + u'=' + node.url;
        out.sort();
        return out;
    };
    const QString book = WriteFile(
        QStringLiteral("untitled.htm"),
        BookmarkFile(Link(QString(), QStringLiteral("http://untitled.cn/"))
                     + Link(QStringLiteral("未命名"), QStringLiteral("http://named.cn/"))));
    const auto first = FavoritesTransfer::ImportFile(book, m_favorites, QStringLiteral("u"));
    QVERIFY2(first.ok, qPrintable(first.error));
    QCOMPARE(first.items, 2);
    // Its file needs a name; the favorite keeps the empty title it had, and is known again.
    QCOMPARE(titles(),
             QStringList({QStringLiteral("=http://untitled.cn/"),
                          QStringLiteral("未命名=http://named.cn/")}));
    const auto again = FavoritesTransfer::ImportFile(book, m_favorites, QStringLiteral("u"));
    QCOMPARE(again.duplicates, 2);
    QCOMPARE(again.items, 0);

    // Renamed, it has the title it was given last.
    QString untitled;
    // The untitled link's file name is not known here, so it is found by its address.
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(folder).entries) {
        if (FavoritesFolder::ReadShortcutUrl(entry.path) == QStringLiteral("http://untitled.cn/"))
            untitled = entry.path;
    }
    QVERIFY(!FavoritesFolder::Rename(untitled, QStringLiteral("Later")).isEmpty());
    QCOMPARE(titles(),
             QStringList({QStringLiteral("Later=http://untitled.cn/"),
                          QStringLiteral("未命名=http://named.cn/")}));
}

void TestFavoritesTransfer::stoppedImportLeavesTheFolderAsItWas_data()
{
    QTest::addColumn<int>("stopAfter"); // progress reports; -1 stops before the import starts
    QTest::newRow("before it starts") << -1;
    QTest::newRow("at the first progress report") << 1;
}

void TestFavoritesTransfer::stoppedImportLeavesTheFolderAsItWas()
{
    QFETCH(int, stopAfter);
    QString links;
    // A thousand links give the import enough to do that it can be stopped partway.
    for (int i = 0; i < 1000; ++i)
        links +=
            Link(QStringLiteral("Link %1").arg(i), QStringLiteral("http://127.0.0.1/%1").arg(i));
    const QString book = WriteFile(QStringLiteral("big.htm"),
                                   BookmarkFile(QStringLiteral("<DT><H3>Kept</H3>\n<DL><p>\n")
                                                + links + QStringLiteral("</DL><p>\n")));
    // A folder named big already exists with an old shortcut, and the stopped import must leave it
    // untouched as well.
    QVERIFY(!FavoritesFolder::AddShortcut(
                 FavoritesFolder::CreateFolder(m_favorites, QStringLiteral("big")),
                 QStringLiteral("Old"), QStringLiteral("http://old.cn/"))
                 .isEmpty());
    const QStringList before = TestSupport::FileTree(m_favorites);

    std::stop_source stop;
    int reports = 0;
    // Stopped up front, the import must make no progress report at all.
    if (stopAfter < 0)
        stop.request_stop();
    const auto result = FavoritesTransfer::ImportFile(
        book, m_favorites, QStringLiteral("big"),
        [&](int, int) {
            if (++reports == stopAfter)
                stop.request_stop();
        },
        stop.get_token());
    QVERIFY(!result.ok);
    QVERIFY(result.cancelled);
    QVERIFY(!result.error.isEmpty());
    // -1 expects no report and 1 exactly one, so no report follows the stop.
    QCOMPARE(reports, qMax(stopAfter, 0));
    // Whatever the import had written is gone, and the tree matches the one taken before.
    QCOMPARE(TestSupport::FileTree(m_favorites), before);
}

void TestFavoritesTransfer::stoppedExportWritesNothing()
{
    FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Site"),
                                 QStringLiteral("http://a.cn/"));
    const QString target = WriteFile(QStringLiteral("kept.htm"), "kept");
    std::stop_source stop;
    stop.request_stop();
    // No progress callback is given, only a token that is already stopped.
    const auto result = FavoritesTransfer::ExportFile(m_favorites, target, {}, stop.get_token());
    QVERIFY(result.cancelled);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The existing file keeps its content, and no side file is left beside it.
    QCOMPARE(file.readAll(), QByteArray("kept"));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("kept.htm*")}, QDir::Files),
             QStringList{QStringLiteral("kept.htm")});
}

void TestFavoritesTransfer::exportNeedsAnExistingFolder()
{
    // Export fails when the target's parent folders do not exist.
    const auto result = FavoritesTransfer::ExportFile(
        m_favorites, m_dir.filePath(QStringLiteral("no/such/folder/out.htm")));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

void TestFavoritesTransfer::commandLineTool()
{
    // Runs the tool with --folder set to this test's favorites folder. A run not finished within
    // 30 seconds returns -1, so a hung tool fails the check instead of stalling; the output joins
    // standard output and standard error.
    const auto run = [this](const QStringList &arguments, QString *output = nullptr) {
        QProcess tool;
        tool.start(QStringLiteral(KORVANI_FAVORITES_TOOL),
                   QStringList{QStringLiteral("--folder"), m_favorites} + arguments);
        if (!tool.waitForFinished(30000))
            return -1;
        if (output)
            *output = QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
        return tool.exitCode();
    };
    const QString book =
        WriteFile(QStringLiteral("cli.htm"),
                  BookmarkFile(Link(QStringLiteral("Example"), QStringLiteral("http://example.cn/"))
                               + Link(QStringLiteral("Query"), QStringLiteral("place:sort=8"))));
    QString output;
    // The import's target folder is named cli after the file, as the list check below shows; the
    // place: link is skipped, so the summary counts one.
    QCOMPARE(run({QStringLiteral("import"), book}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("已跳过 1 个")), qPrintable(output));
    // The same file again adds nothing it already holds, and says so.
    QCOMPARE(run({QStringLiteral("import"), book}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("已导入 0 项"))
                 && output.contains(QStringLiteral("1 个收藏已在收藏夹中")),
             qPrintable(output));
    // The list output shows folders with a trailing slash and shows the addresses of shortcuts.
    QCOMPARE(run({QStringLiteral("list")}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("cli/"))
                 && output.contains(QStringLiteral("http://example.cn/")),
             qPrintable(output));
    const QString exported = m_dir.filePath(QStringLiteral("cli-out.htm"));
    // Exporting writes a file that is not empty.
    QCOMPARE(run({QStringLiteral("export"), exported}), 0);
    QVERIFY(QFileInfo(exported).size() > 0);

    // A file that does not exist fails with a message, and an unknown command fails as well.
    QVERIFY(run({QStringLiteral("import"), m_dir.filePath(QStringLiteral("missing.htm"))}, &output)
            != 0);
    QVERIFY(!output.isEmpty());
    QVERIFY(run({QStringLiteral("frobnicate")}) != 0);

    // A fresh profile has no favorites folder yet: its list is empty, not an error; a folder
    // named on the command line that is not there is one.
    QProcess fresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // XDG_DATA_HOME points at a path with nothing in it, so the tool meets a profile with no
    // favorites folder yet.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("fresh")));
    fresh.setProcessEnvironment(environment);
    fresh.start(QStringLiteral(KORVANI_FAVORITES_TOOL), {QStringLiteral("list")});
    QVERIFY(fresh.waitForFinished(30000));
    QCOMPARE(fresh.exitCode(), 0);
    // Neither output stream may carry anything, not even a warning.
    QCOMPARE(fresh.readAllStandardOutput() + fresh.readAllStandardError(), QByteArray());
    // A second --folder after the one run adds names a folder that does not exist, and the run
    // must fail with the message checked below.
    QVERIFY(run({QStringLiteral("--folder"), m_dir.filePath(QStringLiteral("typo")),
                 QStringLiteral("list")},
                &output)
            != 0);
    QVERIFY2(output.contains(QStringLiteral("收藏夹文件夹不存在")), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestFavoritesTransfer)
#include "tst_favoritestransfer.moc"
