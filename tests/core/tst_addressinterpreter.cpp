/*
 * Drives AddressInterpreter::Interpret through one large table. The interpreter sorts typed text
 * into Empty, an Address with a url, or NotAnAddress, using options that give a search template, a
 * home path and, in some rows, a working folder. Other cases check the escaping in
 * NotAnAddressPage and which addresses SearchServices::IsUsable accepts as a search. initTestCase
 * builds real folders and files once, because whether a relative name is read as a file depends on
 * what exists in the working folder. Expected urls are compared fully encoded, and {home} and
 * {work} are filled in with the encoded folder paths at run time.
 */
#include "core/AddressInterpreter.h"
#include "core/SearchServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using Kind = AddressInterpreter::Interpretation::Kind;
// Lets Kind serve as a data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Kind)

// A home folder with a page in it and a working folder with two pages, one with a space in
// its name; "{home}" and "{work}" in an expected url stand for their encoded paths.
class TestAddressInterpreter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void interpret_data();
    void interpret();
    void notAnAddressPage_data();
    void notAnAddressPage();
    void searchAddressesTakeTheWords_data();
    void searchAddressesTakeTheWords();

private:
    QString m_home;
    QString m_work;
    // Removed with its contents when the test object goes, and with it both folders.
    QTemporaryDir m_folder;
};

namespace {

// The %s marks where the encoded words go. The rest, "&ie=utf-8" included, must come through
// unchanged, as the search rows show.
const QString Search = QStringLiteral("https://search.example/s?q=%s&ie=utf-8");

// Opening for writing creates an empty file. A failed QVERIFY2 here records the failure but
// returns only from this helper.
void CreateFile(const QString &path)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
}

QString EncodedPath(const QString &folder)
{
    // The path as it appears in a fully encoded file url, so the space in "work dir" shows as %20,
    // just as in the result compared.
    return QUrl::fromLocalFile(folder).path(QUrl::FullyEncoded);
}

} // namespace

void TestAddressInterpreter::initTestCase()
{
    QVERIFY(m_folder.isValid());
    m_home = m_folder.filePath(QStringLiteral("home"));
    // The space in this folder's name checks that the folder part of a file url is encoded too.
    m_work = m_folder.filePath(QStringLiteral("work dir"));
    QVERIFY(QDir().mkpath(m_home));
    QVERIFY(QDir().mkpath(m_work + QStringLiteral("/sub")));
    CreateFile(m_work + QStringLiteral("/page.html"));
    CreateFile(m_work + QStringLiteral("/my page.html"));
    // Home is left empty: "~/x.html" must still be an address, so paths under home are not checked
    // for existence.
    CreateFile(m_work + QStringLiteral("/sub/a.html"));
}

void TestAddressInterpreter::interpret_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("searchTemplate");
    QTest::addColumn<bool>("inWorkingDirectory");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("url");

    const QString none;
    const Kind address = Kind::Address;
    const Kind notAddress = Kind::NotAnAddress;
    // Rows default to no search template and no working folder. The search and file rows name them
    // explicitly.
    auto row = [&](const char *name, const QString &text, Kind kind, const QString &url,
                   const QString &searchTemplate = QString(), bool inWorkingDirectory = false) {
        QTest::newRow(name) << text << searchTemplate << inWorkingDirectory << kind << url;
    };

    row("empty", QString(), Kind::Empty, none);
    // Blank text is Empty even when a search is available, and the ideographic space U+3000 counts
    // as blank too.
    row("whitespace, even ideographic", QStringLiteral(" \t\n\u3000"), Kind::Empty, none, Search);

    // The spaces around the text are trimmed and the inner one is encoded as %20.
    row("http kept, space encoded", QStringLiteral(" http://example.com/a b?q=1#f "), address,
        QStringLiteral("http://example.com/a%20b?q=1#f"));
    // Scheme and host are lowercased, and an empty path becomes "/".
    row("https in capitals gets a root path", QStringLiteral("HTTPS://Example.COM"), address,
        QStringLiteral("https://example.com/"));
    row("ftp with port", QStringLiteral("ftp://127.0.0.1:2121/pub"), address,
        QStringLiteral("ftp://127.0.0.1:2121/pub"));
    row("http port out of range", QStringLiteral("http://example.com:99999/"), notAddress, none);
    // A web scheme with no host is refused rather than searched.
    row("http without host is no search", QStringLiteral("http://"), notAddress, none, Search);
    row("file", QStringLiteral("file:///srv/a.html"), address,
        QStringLiteral("file:///srv/a.html"));
    row("file without absolute path", QStringLiteral("file:a.html"), notAddress, none);
    row("about:blank", QStringLiteral("about:blank"), address, QStringLiteral("about:blank"));
    // Inside data the angle brackets are encoded, while the slash and the comma are kept.
    row("data", QStringLiteral("data:text/html,<b>x</b>"), address,
        QStringLiteral("data:text/html,%3Cb%3Ex%3C/b%3E"));
    row("data without comma", QStringLiteral("data:text/html"), notAddress, none);
    row("view-source of http", QStringLiteral("view-source:http://127.0.0.1/"), address,
        QStringLiteral("view-source:http://127.0.0.1/"));
    // A bare host after view-source gets the same http completion as the host alone. About,
    // scripts and words are refused there, and the words are not searched.
    row("view-source of a bare host", QStringLiteral("view-source:example.com"), address,
        QStringLiteral("view-source:http://example.com/"));
    row("view-source of about", QStringLiteral("view-source:about:blank"), notAddress, none);
    row("view-source of a script", QStringLiteral("view-source:javascript:alert(1)"), notAddress,
        none);
    row("view-source of words is no search", QStringLiteral("view-source:hello"), notAddress, none,
        Search);
    row("mailto", QStringLiteral("mailto:a@b.c"), address, QStringLiteral("mailto:a@b.c"));
    row("javascript", QStringLiteral("javascript:alert(1)"), notAddress, none);
    // Scripts are refused whatever their letter case, even with a search available.
    row("javascript in any case, even with search", QStringLiteral("JavaScript:alert(1)"),
        notAddress, none, Search);
    row("unknown scheme", QStringLiteral("foo:bar"), notAddress, none);
    // An unknown scheme is refused without a search but searched as words with one, its colon
    // encoded as %3A.
    row("unknown scheme searched", QStringLiteral("foo:bar"), address,
        QStringLiteral("https://search.example/s?q=foo%3Abar&ie=utf-8"), Search);

    row("localhost", QStringLiteral("localhost"), address, QStringLiteral("http://localhost/"));
    row("localhost with port and rest", QStringLiteral("LocalHost:8080/x?y#z"), address,
        QStringLiteral("http://localhost:8080/x?y#z"));
    // A port must lie from 1 to 65535: 0 and 65536 are refused, and so is an empty or non-numeric
    // port.
    row("highest port", QStringLiteral("localhost:65535"), address,
        QStringLiteral("http://localhost:65535/"));
    row("port 0", QStringLiteral("localhost:0"), notAddress, none);
    row("port 65536", QStringLiteral("localhost:65536"), notAddress, none);
    row("empty port", QStringLiteral("example.com:/x"), notAddress, none);
    row("port not a number", QStringLiteral("example.com:http"), notAddress, none);
    row("ipv4 with port", QStringLiteral("127.0.0.1:8777/"), address,
        QStringLiteral("http://127.0.0.1:8777/"));
    // An IPv4 address needs exactly four parts, each from 0 to 255 and written without leading
    // zeros.
    row("ipv4 part too large", QStringLiteral("256.1.1.1"), notAddress, none);
    row("ipv4 leading zero", QStringLiteral("010.0.0.1"), notAddress, none);
    row("three numbers", QStringLiteral("1.2.3"), notAddress, none);
    row("ipv6 with port and path", QStringLiteral("[::1]:8080/x"), address,
        QStringLiteral("http://[::1]:8080/x"));
    row("ipv6 alone", QStringLiteral("[::1]"), address, QStringLiteral("http://[::1]/"));
    row("ipv6 malformed", QStringLiteral("[1::2::3]"), notAddress, none);
    row("ipv6 unclosed", QStringLiteral("[::1"), notAddress, none);
    row("ipv6 port out of range", QStringLiteral("[::1]:70000"), notAddress, none);
    row("host name", QStringLiteral("www.example.com"), address,
        QStringLiteral("http://www.example.com/"));
    row("host name with port, path, query, fragment", QStringLiteral("Example.COM:8080/a b?q=1#f"),
        address, QStringLiteral("http://example.com:8080/a%20b?q=1#f"));
    // Non-ASCII names are turned into their xn-- form. A name already in that form is kept as it
    // is.
    row("internationalised name", QStringLiteral("例え.テスト"), address,
        QStringLiteral("http://xn--r8jz45g.xn--zckzah/"));
    row("punycode name", QStringLiteral("xn--r8jz45g.xn--zckzah/p"), address,
        QStringLiteral("http://xn--r8jz45g.xn--zckzah/p"));
    row("accented label", QStringLiteral("bücher.de"), address,
        QStringLiteral("http://xn--bcher-kva.de/"));
    // The top label must have at least two characters and not be all digits. That is also why
    // "1.5" is not a host.
    row("one-letter top label", QStringLiteral("example.c"), notAddress, none);
    row("numeric top label", QStringLiteral("example.123"), notAddress, none);
    row("decimal number", QStringLiteral("1.5"), notAddress, none);
    row("empty label", QStringLiteral("a..example.com"), notAddress, none);
    row("label of punctuation", QStringLiteral("a!b.com"), notAddress, none);
    row("e-mail address", QStringLiteral("user@example.com"), notAddress, none);
    row("word", QStringLiteral("hello"), notAddress, none);
    row("words", QStringLiteral("hello world"), notAddress, none);
    // A space before the first slash spoils the host, while one after it is path text and is
    // encoded, as in the row above.
    row("space before the first slash", QStringLiteral("www.example .com/x"), notAddress, none);

    // A leading "//" is read as a local absolute path. ".." is resolved, and the "#" is encoded as
    // part of the file name rather than taken as a fragment.
    row("absolute path, cleaned and encoded", QStringLiteral("//srv/../srv/a b#c.html"), address,
        QStringLiteral("file:///srv/a%20b%23c.html"));
    // "~" alone and "~/" expand to homePath. "~user" forms are refused.
    row("home", QStringLiteral("~"), address, QStringLiteral("file://{home}"));
    row("file in home", QStringLiteral("~/x.html"), address,
        QStringLiteral("file://{home}/x.html"));
    row("another user's home", QStringLiteral("~user/x.html"), notAddress, none);
    row("relative file in working folder", QStringLiteral("sub/a.html"), address,
        QStringLiteral("file://{work}/sub/a.html"), none, true);
    row("relative file with space", QStringLiteral("my page.html"), address,
        QStringLiteral("file://{work}/my%20page.html"), none, true);
    // An existing file in the working folder wins over reading the text as a host name. A missing
    // one falls back to the host name.
    row("existing file before host name", QStringLiteral("page.html"), address,
        QStringLiteral("file://{work}/page.html"), none, true);
    row("missing file is a host name", QStringLiteral("missing.html"), address,
        QStringLiteral("http://missing.html/"), none, true);
    // Without a working folder, relative paths and names with spaces are refused.
    row("relative path without working folder", QStringLiteral("sub/a.html"), notAddress, none);
    row("relative name without working folder", QStringLiteral("my page.html"), notAddress, none);

    row("words searched", QStringLiteral("hello world"), address,
        QStringLiteral("https://search.example/s?q=hello%20world&ie=utf-8"), Search);
    // Query delimiters, "%", "+" and the space are encoded, and the Chinese character is encoded
    // as its UTF-8 bytes.
    row("delimiters and Chinese encoded", QStringLiteral("a&b=c#d+e%f 中"), address,
        QStringLiteral("https://search.example/s?q=a%26b%3Dc%23d%2Be%25f%20%E4%B8%AD&ie=utf-8"),
        Search);
    row("number searched", QStringLiteral("1.5"), address,
        QStringLiteral("https://search.example/s?q=1.5&ie=utf-8"), Search);
    // A template with no %s, or one that is not absolute, cannot search, so the words are refused.
    row("template without %s", QStringLiteral("hello"), notAddress, none,
        QStringLiteral("https://search.example/"));
    row("relative template", QStringLiteral("hello"), notAddress, none, QStringLiteral("s?q=%s"));
}

void TestAddressInterpreter::interpret()
{
    QFETCH(QString, text);
    QFETCH(QString, searchTemplate);
    QFETCH(bool, inWorkingDirectory);
    QFETCH(Kind, kind);
    QFETCH(QString, url);

    AddressInterpreter::Options options;
    options.searchTemplate = searchTemplate;
    options.homePath = m_home;
    if (inWorkingDirectory)
        options.workingDirectory = m_work;
    // Placeholders are filled in before the comparison, because the folders differ on every run.
    url.replace(QLatin1String("{home}"), EncodedPath(m_home));
    url.replace(QLatin1String("{work}"), EncodedPath(m_work));

    const AddressInterpreter::Interpretation result = AddressInterpreter::Interpret(text, options);
    QCOMPARE(result.kind, kind);
    // Compared as fully encoded text, so the encoding of every part is checked. Rows that expect
    // no url must get none.
    QCOMPARE(result.url.toString(QUrl::FullyEncoded), url);
}

void TestAddressInterpreter::notAnAddressPage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("escaped");
    QTest::addColumn<QString>("raw");

    // Each row gives the text, a form that must appear escaped in the page, and a raw form that
    // must not appear.
    QTest::newRow("script") << QStringLiteral("<script>alert(\"x\")</script>")
                            << QStringLiteral("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;")
                            << QStringLiteral("<script>");
    // The ampersand is escaped once, and %1 and %2 come through as literal text, so the text is
    // never used as a format string.
    QTest::newRow("ampersand and placeholders")
        << QStringLiteral("a %1 & %2 b") << QStringLiteral("a %1 &amp; %2 b")
        << QStringLiteral(" & ");
}

void TestAddressInterpreter::notAnAddressPage()
{
    QFETCH(QString, text);
    QFETCH(QString, escaped);
    QFETCH(QString, raw);

    const QString page = AddressInterpreter::NotAnAddressPage(text);
    // The page always carries this fixed title, whatever the text.
    QVERIFY(page.contains(QStringLiteral("<title>无法打开此地址</title>")));
    QVERIFY2(page.contains(escaped), qPrintable(page));
    QVERIFY2(!page.contains(raw), qPrintable(page));
}

void TestAddressInterpreter::searchAddressesTakeTheWords_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("usable");
    // Every known service, named by its name, must be usable as it stands.
    for (const SearchServices::Service &service : SearchServices::Known())
        QTest::newRow(qPrintable(service.name)) << service.address << true;
    // A web address on loopback with a port still counts. Having no %s, no host, a script scheme,
    // a file scheme or no text at all does not.
    QTest::newRow("own, on loopback") << QStringLiteral("http://127.0.0.1:8080/find?q=%s") << true;
    QTest::newRow("no place for the words") << QStringLiteral("https://example.org/") << false;
    QTest::newRow("no host") << QStringLiteral("https:///?q=%s") << false;
    QTest::newRow("a script") << QStringLiteral("javascript:alert('%s')") << false;
    QTest::newRow("a local file") << QStringLiteral("file:///tmp/%s") << false;
    QTest::newRow("empty") << QString() << false;
}

// Only a web address with a place for the words is kept as the search: anything else would load
// something other than a search, or nothing.
void TestAddressInterpreter::searchAddressesTakeTheWords()
{
    QFETCH(QString, address);
    QFETCH(bool, usable);
    QCOMPARE(SearchServices::IsUsable(address), usable);
}

// A main without widgets: the interpreter and the services need only a core application.
QTEST_GUILESS_MAIN(TestAddressInterpreter)
#include "tst_addressinterpreter.moc"
