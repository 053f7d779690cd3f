/*
 * Checks PageSharing. MailLink builds a mailto link whose query carries a fixed subject and a body
 * holding the page's title and address. ShortcutFileName turns a title, or failing that the
 * address's host, into a ".url" file name. The mail test decodes the link's query and compares the
 * body in full, so any escaping that loses or adds a character fails.
 */
#include "core/PageSharing.h"

#include <QUrlQuery>
#include <QtTest>

// The mail link and the desktop shortcut's name of a page.
class TestPageSharing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mailLinkKeepsEveryCharacter_data();
    void mailLinkKeepsEveryCharacter();
    void shortcutFileName_data();
    void shortcutFileName();
};

void TestPageSharing::mailLinkKeepsEveryCharacter_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("address");

    QTest::newRow("plain") << QStringLiteral("Page 1") << QStringLiteral("http://127.0.0.1:9/p/1");
    // '&', '?', '#', '=' and '%' in the title would split the query, end it or start an escape if
    // not encoded.
    QTest::newRow("query separators in the title")
        << QStringLiteral("Tom & Jerry? #1 = 100%") << QStringLiteral("http://127.0.0.1:9/");
    QTest::newRow("query in the address")
        << QStringLiteral("Search") << QStringLiteral("http://127.0.0.1:9/s?q=a&b=c#top");
    QTest::newRow("Chinese and a line break")
        << QStringLiteral("新闻\n首页") << QStringLiteral("http://127.0.0.1:9/新闻");
}

void TestPageSharing::mailLinkKeepsEveryCharacter()
{
    QFETCH(QString, title);
    QFETCH(QString, address);

    const QUrl link = PageSharing::MailLink(title, address);
    QVERIFY(link.isValid());
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    // Everything travels in the query: no recipient in the path, no fragment, and exactly two
    // items.
    QCOMPARE(link.path(), QString());
    QVERIFY(!link.hasFragment());
    const QUrlQuery query(link);
    QCOMPARE(query.queryItems().size(), 2);
    // FullyDecoded undoes the percent escapes so the values can compare with plain text.
    QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
             QStringLiteral("Check this site"));
    QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
             QStringLiteral("I found ") + title + QStringLiteral("    In: ") + address
                 + QStringLiteral("   Please Have A look"));
}

void TestPageSharing::shortcutFileName_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("name");

    // Each ':' and '?' becomes '_'.
    QTest::newRow("forbidden characters replaced")
        << QStringLiteral("a:b?c") << QStringLiteral("http://127.0.0.1:9/")
        << QStringLiteral("a_b_c.url");
    QTest::newRow("Chinese and spaces stay")
        << QStringLiteral("新闻 首页") << QStringLiteral("http://h/")
        << QStringLiteral("新闻 首页.url");
    // The slash and the leading dot are replaced, while the inner dot stays: "../x" gives "_._x".
    QTest::newRow("parent folder")
        << QStringLiteral("../x") << QStringLiteral("http://h/") << QStringLiteral("_._x.url");
    // A title of three dots gives "__.url".
    QTest::newRow("only dots") << QStringLiteral("...") << QStringLiteral("http://h/")
                               << QStringLiteral("__.url");
    // A reserved device name gets a leading underscore.
    QTest::newRow("a device name")
        << QStringLiteral("CON") << QStringLiteral("http://h/") << QStringLiteral("_CON.url");
    // 300 characters are cut to 83, so the name with ".url" is 87 characters long.
    QTest::newRow("too long: cut, the extension kept")
        << QString(300, u'长') << QStringLiteral("http://h/")
        << QString(83, u'长') + QStringLiteral(".url");
    // A title of one space counts as none, so the host names the file.
    QTest::newRow("no title: the host")
        << QStringLiteral(" ") << QStringLiteral("http://www.example.com/a")
        << QStringLiteral("www.example.com.url");
    // With no host either, the fixed name "未命名" is used.
    QTest::newRow("no title and no host")
        << QString() << QStringLiteral("about:blank") << QStringLiteral("未命名.url");
}

void TestPageSharing::shortcutFileName()
{
    QFETCH(QString, title);
    QFETCH(QString, address);
    QFETCH(QString, name);
    QCOMPARE(PageSharing::ShortcutFileName(title, QUrl(address)), name);
}

QTEST_GUILESS_MAIN(TestPageSharing)
#include "tst_pagesharing.moc"
