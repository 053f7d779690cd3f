/*
 * Table-driven checks of three PageRules functions. FilterDisplayAddress decides whether an
 * address is shown and strips "#top" from it in place. TabImageLevel maps load progress to a tab
 * image level. SaveName picks a file name for a saved page from its title or address. Each slot
 * fetches one row and compares the result with that row's expectation.
 */
#include "core/PageRules.h"

#include <QtTest>

class TestPageRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filterDisplayAddress_data();
    void filterDisplayAddress();
    void tabImageLevel_data();
    void tabImageLevel();
    void saveName_data();
    void saveName();
};

void TestPageRules::filterDisplayAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("shown");
    // The function edits the address it is given, so a row holds both the return value and the
    // text left after the call.
    QTest::addColumn<QString>("displayed");

    QTest::newRow("ordinary address") << "http://example.com/a" << true << "http://example.com/a";
    QTest::newRow("about:blank") << "about:blank" << true << "about:blank";
    QTest::newRow("bare host name") << "http://intranet/" << true << "http://intranet/";
    QTest::newRow("localhost with a port")
        << "http://localhost:8777/p" << true << "http://localhost:8777/p";
    QTest::newRow("words that are no address") << "hello world" << true << "hello world";
    // Any address starting with "res", in any case, is hidden, even without "://". So "resource"
    // is hidden, while "re" is too short to hold the prefix and is shown.
    QTest::newRow("resource page")
        << "res://ieframe.dll/dnserror.htm" << false << "res://ieframe.dll/dnserror.htm";
    QTest::newRow("resource page in mixed case")
        << "ReS://x.dll/a.htm" << false << "ReS://x.dll/a.htm";
    QTest::newRow("res prefix without dot") << "resource" << false << "resource";
    QTest::newRow("short address") << "re" << true << "re";
    // An empty address is not shown.
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("one #top") << "http://a.cn/p.htm#top" << true << "http://a.cn/p.htm";
    // Every "#top" is removed, wherever it sits and in any case: "/#TOP/x#Top#top" becomes "//x".
    QTest::newRow("several #top in any case")
        << "http://a.cn/#TOP/x#Top#top" << true << "http://a.cn//x";
    // Removal is purely textual, so "#topic" loses its first four characters and leaves "ic".
    QTest::newRow("#topic loses only #top") << "http://a.cn/#topic" << true << "http://a.cn/ic";
    QTest::newRow("res only at the start counts") << "http://res.cn/" << true << "http://res.cn/";
}

void TestPageRules::filterDisplayAddress()
{
    QFETCH(QString, address);
    QFETCH(bool, shown);
    QFETCH(QString, displayed);

    QCOMPARE(PageRules::FilterDisplayAddress(address), shown);
    QCOMPARE(address, displayed);
}

void TestPageRules::tabImageLevel_data()
{
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("progressMax");
    QTest::addColumn<int>("level");

    // A zero in either value gives level 4, the same level as a finished load.
    QTest::newRow("progress 0 means idle") << 0 << 10000 << 4;
    QTest::newRow("maximum 0 means idle") << 5000 << 0 << 4;
    // The rows fit progress × 5 ÷ maximum, truncated toward zero and capped at 4. For example, 3 ×
    // 5 ÷ 10 = 1.5 gives 1, and 8 × 5 ÷ 10 = 4.
    QTest::newRow("3 of 10") << 3 << 10 << 1;
    QTest::newRow("1 of 10") << 1 << 10 << 0;
    QTest::newRow("6 of 10") << 6 << 10 << 3;
    QTest::newRow("8 of 10") << 8 << 10 << 4;
    QTest::newRow("10 of 10 capped") << 10 << 10 << 4;
    QTest::newRow("25 of 10 capped") << 25 << 10 << 4;
    // −5 ÷ 10000 truncates to 0, while −5 ÷ 5 is exactly −1, so negative levels are not raised to
    // 0.
    QTest::newRow("-1 of 10000") << -1 << 10000 << 0;
    QTest::newRow("-1 of 5 has no lower bound") << -1 << 5 << -1;
    // Here progress × 5 exceeds a 32-bit int, so the expected 4 holds only if the product does not
    // overflow.
    QTest::newRow("no overflow near the limit") << 2147483647 << 2147483647 << 4;
    // 5,000,000,000 ÷ 2,000,000,000 = 2.5, truncated to 2.
    QTest::newRow("large progress, larger maximum") << 1000000000 << 2000000000 << 2;
}

void TestPageRules::tabImageLevel()
{
    QFETCH(int, progress);
    QFETCH(int, progressMax);
    QFETCH(int, level);

    QCOMPARE(PageRules::TabImageLevel(progress, progressMax), level);
}

void TestPageRules::saveName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");

    const QString page = QStringLiteral("http://127.0.0.1:8801/docs/page.html");
    // A title of the page's own is kept, even one shaped like a host name.
    QTest::newRow("own title") << "Release notes" << page << "Release notes";
    QTest::newRow("title like a host") << "example.org" << page << "example.org";
    // A title that only repeats the address, with or without the scheme, counts as no title. The
    // name then comes from the last path part less its extension, so "page.html" gives "page".
    QTest::newRow("engine's title without the scheme")
        << "127.0.0.1:8801/docs/page.html" << page << "page";
    QTest::newRow("engine's title with the scheme") << page << page << "page";
    QTest::newRow("no title yet") << "" << page << "page";
    // The query is dropped and only the last extension is cut, so "a.tar.gz?x=1" gives "a.tar".
    QTest::newRow("two dots keep the first") << ""
                                             << "https://host/a.tar.gz?x=1"
                                             << "a.tar";
    // With nothing after the host, the host itself names the file.
    QTest::newRow("folder address") << "host.example/"
                                    << "http://host.example/"
                                    << "host.example";
    // The address is percent-decoded before the comparison, so a title equal to the decoded
    // address still counts as no title, and the name is "文档".
    QTest::newRow("escaped address")
        << QStringLiteral("host/文档.html") << "http://host/%E6%96%87%E6%A1%A3.html"
        << QStringLiteral("文档");
    QTest::newRow("nothing to go by") << "about:blank"
                                      << "about:blank"
                                      << "blank";
}

void TestPageRules::saveName()
{
    QFETCH(QString, title);
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(PageRules::SaveName(title, address), name);
}

QTEST_GUILESS_MAIN(TestPageRules)
#include "tst_pagerules.moc"
