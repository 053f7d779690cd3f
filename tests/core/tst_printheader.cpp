/*
 * Checks PrintHeader::Expand, which turns a page-setup format into left, centre and right text
 * using a Context of title, address, date, page number and page count. By the rows, &w is the
 * title, &u the address, &d the date, &p the page and &P the page count. &b moves to the next
 * column, and && gives one ampersand.
 */
#include "core/PrintHeader.h"

#include <QtTest>

// The header and footer codes of page setup.
class TestPrintHeader : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void expand_data();
    void expand();
};

void TestPrintHeader::expand_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("line"); // left, centre, right

    QTest::newRow("default header")
        << QStringLiteral("&w&b页码，&p/&P")
        << QStringList{QStringLiteral("Title & more"), QString(), QStringLiteral("页码，2/5")};
    QTest::newRow("default footer")
        << QStringLiteral("&u&b&d")
        << QStringList{QStringLiteral("http://h/a?b&c"), QString(), QStringLiteral("2026/12/13")};
    // Without &b, all text stays in the left column.
    QTest::newRow("no break stands left")
        << QStringLiteral("Page &p") << QStringList{QStringLiteral("Page 2"), QString(), QString()};
    QTest::newRow("two breaks centre the middle")
        << QStringLiteral("a&bb&bc")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    // Only the first two breaks split the line. A third is dropped, and the text on both sides of
    // it joins in the right column.
    QTest::newRow("a third break joins the right")
        << QStringLiteral("a&bb&bc&bd")
        << QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("cd")};
    // "&&" gives one "&". An unknown code such as "&x" and a lone "&" at the end stay as written.
    QTest::newRow("ampersands") << QStringLiteral("&&w && &x &")
                                << QStringList{QStringLiteral("&w & &x &"), QString(), QString()};
    QTest::newRow("empty") << QString() << QStringList{QString(), QString(), QString()};
}

void TestPrintHeader::expand()
{
    QFETCH(QString, format);
    QFETCH(QStringList, line);
    // The title and address contain '&' themselves. The expected text shows that substituted
    // values are not scanned for codes again.
    const PrintHeader::Context values{QStringLiteral("Title & more"),
                                      QStringLiteral("http://h/a?b&c"),
                                      QStringLiteral("2026/12/13"), 2, 5};
    const PrintHeader::Line expanded = PrintHeader::Expand(format, values);
    QCOMPARE((QStringList{expanded.left, expanded.center, expanded.right}), line);
}

QTEST_GUILESS_MAIN(TestPrintHeader)
#include "tst_printheader.moc"
