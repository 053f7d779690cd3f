#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/InternetShortcut.h"
#include "platform/favorites/MenuCaption.h"

#include <QDir>
#include <QtTest>

// Shortcut files and the favorites folder as Windows and other browsers leave them.
class TestFavoritesFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsShortcuts_data();
    void readsShortcuts();
    void writesTheWindowsForm();
    void listsFoldersFirstByNameIgnoringCase();
    void captionsAreCutAtFiftyBytes_data();
    void captionsAreCutAtFiftyBytes();
};

void TestFavoritesFolder::readsShortcuts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("url");

    QTest::newRow("windows CRLF") << QByteArray("[InternetShortcut]\r\nURL=http://a.cn/\r\n")
                                  << "http://a.cn/";
    QTest::newRow("LF only") << QByteArray("[InternetShortcut]\nURL=http://a.cn/x\n")
                             << "http://a.cn/x";
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[InternetShortcut]\nURL=http://b.cn/") << "http://b.cn/";
    QTest::newRow("other sections and keys")
        << QByteArray("[DEFAULT]\r\nBASEURL=http://wrong.cn/\r\n[InternetShortcut]\r\n"
                      "IconIndex=1\r\nurl = http://right.cn/\r\nHotKey=0\r\n"
                      "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n")
        << "http://right.cn/";
    QTest::newRow("unicode address preferred")
        << QByteArray("[InternetShortcut]\r\nURL=http://xn--fiq228c.cn/?q=%3F\r\n"
                      "[InternetShortcut.W]\r\nURL=http://+Ti1lhw-.cn/?q=a+-b\r\n")
        << QStringLiteral("http://中文.cn/?q=a+b");
    QTest::newRow("no address") << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n") << "";
    QTest::newRow("not a shortcut") << QByteArray("\x00\x01garbage", 9) << "";
}

void TestFavoritesFolder::readsShortcuts()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, url);
    QCOMPARE(InternetShortcut::ReadUrl(file), url);
}

void TestFavoritesFolder::writesTheWindowsForm()
{
    const QByteArray written =
        InternetShortcut::Write(QStringLiteral("http://例子.cn/路径 a?x=1&y=\"2\"\r\nIconFile=x"));
    QCOMPARE(written,
             QByteArray("[InternetShortcut]\r\nURL=http://xn--fsqu00a.cn/%E8%B7%AF%E5%BE%84%20a"
                        "?x=1&y=%222%22%0D%0AIconFile=x\r\n"));
    QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(InternetShortcut::ReadUrl(InternetShortcut::Write(QStringLiteral("https://q.cn/a#b"))),
             QStringLiteral("https://q.cn/a#b"));
}

void TestFavoritesFolder::listsFoldersFirstByNameIgnoringCase()
{
    QTemporaryDir root;
    QDir dir(root.path());
    for (const char *folder : {"beta", "Alpha", "gamma"})
        dir.mkdir(QString::fromLatin1(folder));
    for (const char *file : {"zeta.url", "Echo.URL", "delta.url", "notes.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const FavoritesFolder::Listing listing = FavoritesFolder::List(root.path());
    QVERIFY(listing.readable);
    QStringList names;
    for (const FavoritesFolder::Entry &entry : listing.entries)
        names << entry.name + (entry.isFolder ? QStringLiteral("/") : QString());
    QCOMPARE(
        names,
        (QStringList{QStringLiteral("Alpha/"), QStringLiteral("beta/"), QStringLiteral("gamma/"),
                     QStringLiteral("delta"), QStringLiteral("Echo"), QStringLiteral("zeta")}));
    QVERIFY(!FavoritesFolder::List(dir.filePath(QStringLiteral("missing"))).readable);
}

void TestFavoritesFolder::captionsAreCutAtFiftyBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    const QString fifty(50, QLatin1Char('a'));
    QTest::newRow("exactly 50 bytes") << fifty << fifty;
    QTest::newRow("51 bytes") << fifty + QLatin1Char('b') << fifty + QStringLiteral("...");
    const QString chinese25 = QString(25, QChar(0x4E2D));
    QTest::newRow("25 Chinese characters") << chinese25 << chinese25;
    QTest::newRow("never inside a character") << QStringLiteral("a")
            + chinese25 << QStringLiteral("a") + chinese25.left(24) + QStringLiteral("...");
}

void TestFavoritesFolder::captionsAreCutAtFiftyBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(MenuCaption::Cut(name), shown);
}

QTEST_GUILESS_MAIN(TestFavoritesFolder)
#include "tst_favoritesfolder.moc"
