#include "platform/bookmarks/BookmarkHtml.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesTransfer.h"
#include "platform/favorites/InternetShortcut.h"

#include <QDirIterator>
#include <QProcess>
#include <QStringEncoder>
#include <QtTest>

namespace {

QByteArray BookmarkFile(const QString &body)
{
    return (QStringLiteral(
                "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n")
            + body + QStringLiteral("</DL><p>\n"))
        .toUtf8();
}

QString Link(const QString &title, const QString &url)
{
    return QStringLiteral("<DT><A HREF=\"%1\">%2</A>\n").arg(url, title);
}

// Every file and folder below root, relative to it, sorted.
QStringList Tree(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(root).relativeFilePath(it.next());
    found.sort();
    return found;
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
    void exportNeedsAnExistingFolder();
    void commandLineTool();

private:
    QString WriteFile(const QString &name, const QByteArray &content);

    QTemporaryDir m_dir;
    QString m_favorites;
};

void TestFavoritesTransfer::init()
{
    m_favorites = m_dir.filePath(QStringLiteral("Favorites-")
                                 + QString::fromLatin1(QTest::currentTestFunction()));
    QDir(m_favorites).removeRecursively();
    QVERIFY(FavoritesFolder::EnsureExists(m_favorites));
}

QString TestFavoritesTransfer::WriteFile(const QString &name, const QByteArray &content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("could not write a fixture");
    return path;
}

void TestFavoritesTransfer::addingNeverOverwrites()
{
    const QString first = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Site"),
                                                       QStringLiteral("http://a.cn/"));
    const QString second = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("site"),
                                                        QStringLiteral("http://b.cn/"));
    const QString hostile = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("../../x"),
                                                         QStringLiteral("http://c.cn/"));
    QVERIFY(!first.isEmpty() && !second.isEmpty() && !hostile.isEmpty());
    QVERIFY(first != second);
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(first), QStringLiteral("http://a.cn/"));
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(second), QStringLiteral("http://b.cn/"));
    QCOMPARE(QFileInfo(hostile).dir().canonicalPath(), QFileInfo(m_favorites).canonicalFilePath());
    QCOMPARE(Tree(m_favorites).size(), 3);
}

void TestFavoritesTransfer::organizeStaysInsideTheFolder()
{
    const QString news = FavoritesFolder::CreateFolder(m_favorites, QStringLiteral("News"));
    const QString inner = FavoritesFolder::CreateFolder(news, QStringLiteral("Inner"));
    const QString site = FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Site"),
                                                      QStringLiteral("http://a.cn/"));
    FavoritesFolder::AddShortcut(m_favorites, QStringLiteral("Taken"),
                                 QStringLiteral("http://t.cn/"));

    const QString renamed = FavoritesFolder::Rename(site, QStringLiteral("taken"));
    QVERIFY(!renamed.isEmpty());
    QVERIFY(renamed.endsWith(QStringLiteral(".url")));
    QVERIFY(QFileInfo(renamed).fileName() != QStringLiteral("Taken.url"));
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(renamed), QStringLiteral("http://a.cn/"));

    const QString moved = FavoritesFolder::Move(renamed, news);
    QCOMPARE(QFileInfo(moved).dir().canonicalPath(), QFileInfo(news).canonicalFilePath());
    QVERIFY(FavoritesFolder::Move(news, inner).isEmpty());
    QVERIFY(FavoritesFolder::Move(news, news).isEmpty());
    QVERIFY(QFileInfo(news).isDir());

    QVERIFY(FavoritesFolder::Remove(news));
    QCOMPARE(Tree(m_favorites), QStringList{QStringLiteral("Taken.url")});
}

void TestFavoritesTransfer::htmExtensionRule_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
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
    const QStringList hostile = {QStringLiteral(".."),         QStringLiteral("../../escape"),
                                 QStringLiteral("a/b\\c"),     QStringLiteral("q:*?\"<>|"),
                                 QStringLiteral("CON"),        QStringLiteral("nul.txt"),
                                 QStringLiteral("trailing. "), QString(),
                                 QString(300, QChar(0x4E2D)),  QStringLiteral("same"),
                                 QStringLiteral("SAME"),       QStringLiteral("ctrl\x01\x1f")};
    QString body;
    for (const QString &title : hostile)
        body += Link(title.toHtmlEscaped(), QStringLiteral("http://127.0.0.1/x"));
    body += QStringLiteral("<DT><H3>../up</H3>\n<DL><p>\n")
        + Link(QStringLiteral("inner"), QStringLiteral("http://i.cn/"))
        + QStringLiteral("</DL><p>\n<DT><H3>empty</H3>\n<DL><p>\n</DL><p>\n");
    QDir().mkpath(m_favorites + QStringLiteral("/book"));
    const QString kept =
        FavoritesFolder::AddShortcut(m_favorites + QStringLiteral("/book"), QStringLiteral("same"),
                                     QStringLiteral("http://kept.cn/"));

    const auto result =
        FavoritesTransfer::ImportFile(WriteFile(QStringLiteral("book.htm"), BookmarkFile(body)),
                                      m_favorites, QStringLiteral("book"));

    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.items, hostile.size() + 3);
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(kept), QStringLiteral("http://kept.cn/"));
    const QStringList created = Tree(m_favorites);
    // The target folder, the kept shortcut, and every imported item.
    QCOMPARE(created.size(), hostile.size() + 3 + 2);
    for (const QString &entry : created) {
        QVERIFY2(entry.startsWith(QStringLiteral("book/")) || entry == QLatin1String("book"),
                 qPrintable(entry));
        for (const QString &part : entry.split(QLatin1Char('/'))) {
            QVERIFY2(part != QLatin1String("..") && part.toUtf8().size() <= 255, qPrintable(entry));
            QVERIFY2(!part.endsWith(QLatin1Char('.')) && !part.endsWith(QLatin1Char(' ')),
                     qPrintable(entry));
        }
    }
    QVERIFY(QFileInfo(m_favorites + QStringLiteral("/book/empty")).isDir());
}

void TestFavoritesTransfer::importRefusesBadFilesAndWritesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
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
    QCOMPARE(Tree(m_favorites), QStringList());
    const auto missing = FavoritesTransfer::ImportFile(m_dir.filePath(QStringLiteral("none.htm")),
                                                       m_favorites, QStringLiteral("target"));
    QVERIFY(!missing.ok);
}

void TestFavoritesTransfer::importReadsLegacyCodePages()
{
    QStringEncoder gbk("GB18030");
    const QString text = QStringLiteral(
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\r\n<META HTTP-EQUIV=\"Content-Type\" "
        "CONTENT=\"text/html; charset=gb2312\">\r\n<DL><p>\r\n<DT><H3>新闻</H3>\r\n<DL><p>\r\n"
        "<DT><A HREF=\"http://www.people.com.cn/\">人民网</A>\r\n</DL><p>\r\n</DL><p>\r\n");
    const QString file = WriteFile(QStringLiteral("旧书签.htm"), QByteArray(gbk.encode(text)));
    const auto result = FavoritesTransfer::ImportFile(file, m_favorites, QStringLiteral("旧书签"));
    QVERIFY2(result.ok, qPrintable(result.error));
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
    WriteFile(QStringLiteral("out.htm"), "old content that must go");

    const auto exported = FavoritesTransfer::ExportFile(m_favorites, target);
    QVERIFY2(exported.ok, qPrintable(exported.error));
    QCOMPARE(exported.items, 4);
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QVERIFY(written.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>"));
    QVERIFY(!written.contains("old content"));

    const QString again = m_dir.filePath(QStringLiteral("Again"));
    QVERIFY(FavoritesFolder::EnsureExists(again));
    const auto imported = FavoritesTransfer::ImportFile(target, again, QStringLiteral("out"));
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QStringList original = Tree(m_favorites);
    QStringList roundTrip = Tree(again + QStringLiteral("/out"));
    // Where a folder keeps its true title is no part of the tree's shape.
    const QRegularExpression folderTitle(QStringLiteral("(^|/)desktop\\.ini$"));
    original.removeIf([&](const QString &entry) { return entry.contains(folderTitle); });
    roundTrip.removeIf([&](const QString &entry) { return entry.contains(folderTitle); });
    QCOMPARE(roundTrip, original);
    // "<" and ">" cannot stand in a Windows file name: the folder was made safe when created.
    QCOMPARE(
        FavoritesFolder::ReadShortcutUrl(again + QStringLiteral("/out/新闻 & _更多_/人民网.url")),
        QStringLiteral("http://people.cn/?a=1&b='2'"));
    QCOMPARE(QDir(m_dir.path()).entryList({QStringLiteral("out.htm*")}, QDir::Files),
             QStringList{QStringLiteral("out.htm")});
}

void TestFavoritesTransfer::exportNeedsAnExistingFolder()
{
    const auto result = FavoritesTransfer::ExportFile(
        m_favorites, m_dir.filePath(QStringLiteral("no/such/folder/out.htm")));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

void TestFavoritesTransfer::commandLineTool()
{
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
    const QString book = WriteFile(
        QStringLiteral("cli.htm"),
        BookmarkFile(Link(QStringLiteral("Example"), QStringLiteral("http://example.cn/"))));
    QString output;
    QCOMPARE(run({QStringLiteral("import"), book}, &output), 0);
    QCOMPARE(run({QStringLiteral("list")}, &output), 0);
    QVERIFY2(output.contains(QStringLiteral("cli/"))
                 && output.contains(QStringLiteral("http://example.cn/")),
             qPrintable(output));
    const QString exported = m_dir.filePath(QStringLiteral("cli-out.htm"));
    QCOMPARE(run({QStringLiteral("export"), exported}), 0);
    QVERIFY(QFileInfo(exported).size() > 0);

    QVERIFY(run({QStringLiteral("import"), m_dir.filePath(QStringLiteral("missing.htm"))}, &output)
            != 0);
    QVERIFY(!output.isEmpty());
    QVERIFY(run({QStringLiteral("frobnicate")}) != 0);

    // A fresh profile has no favorites folder yet: its list is empty, not an error; a folder
    // named on the command line that is not there is one.
    QProcess fresh;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("fresh")));
    fresh.setProcessEnvironment(environment);
    fresh.start(QStringLiteral(KORVANI_FAVORITES_TOOL), {QStringLiteral("list")});
    QVERIFY(fresh.waitForFinished(30000));
    QCOMPARE(fresh.exitCode(), 0);
    QCOMPARE(fresh.readAllStandardOutput() + fresh.readAllStandardError(), QByteArray());
    QVERIFY(run({QStringLiteral("--folder"), m_dir.filePath(QStringLiteral("typo")),
                 QStringLiteral("list")},
                &output)
            != 0);
    QVERIFY2(output.contains(QStringLiteral("收藏夹文件夹不存在")), qPrintable(output));
}

QTEST_GUILESS_MAIN(TestFavoritesTransfer)
#include "tst_favoritestransfer.moc"
