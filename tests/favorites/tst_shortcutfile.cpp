/*
 * Checks how a favorite is stored: StoredAddress turns a typed address into the byte form written
 * to files, InternetShortcut writes and reads .url files and retitles them in place, and the
 * bookmark HTML writer and reader return the same stored address. The file-name helpers are tested
 * for shortening and numbering titles into names within a byte limit, for recognising such names,
 * and for handing out distinct numbered names. Most tests are data-driven, with each row giving an
 * input and the exact expected result.
 */
#include "platform/bookmarks/AddressForm.h"
#include "platform/bookmarks/BookmarkHtml.h"
#include "platform/bookmarks/SafeFileName.h"
#include "platform/favorites/InternetShortcut.h"

#include <QtTest>

// What a favorite's file keeps: its address in the form browsers store it, its true title beside
// it, and a file name that shows whether the title had to be rewritten.
class TestShortcutFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storesAddressesAsBrowsersDo_data();
    void storesAddressesAsBrowsersDo();
    void addressesComeBackFromBothFiles_data();
    void addressesComeBackFromBothFiles();
    void keepsTitleAndTimeBesideTheAddress();
    void titlesComeBackAsStored_data();
    void titlesComeBackAsStored();
    void retitlingKeepsEverythingElse();
    void rewrittenNamesAreRecognised_data();
    void rewrittenNamesAreRecognised();
    void ordinaryNamesCostNoRead_data();
    void ordinaryNamesCostNoRead();
    void uniqueNamesStayDistinctAndWithinTheLimit_data();
    void uniqueNamesStayDistinctAndWithinTheLimit();
    void manyUntitledNamesInOneFolder();
};

void TestShortcutFile::storesAddressesAsBrowsersDo_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("stored");

    // Existing percent escapes, including a %s placeholder and a lone % with no hex digits after
    // it, pass through unchanged.
    QTest::newRow("escapes kept") << "https://a.cn/s?q=%41%20b"
                                  << QByteArray("https://a.cn/s?q=%41%20b");
    QTest::newRow("UTF-8 escapes kept")
        << "https://a.cn/?q=%E4%B8%AD" << QByteArray("https://a.cn/?q=%E4%B8%AD");
    QTest::newRow("keyword placeholder")
        << "https://a.cn/search?q=%s" << QByteArray("https://a.cn/search?q=%s");
    QTest::newRow("lone percent") << "http://a.cn/100%" << QByteArray("http://a.cn/100%");
    // Non-ASCII hosts, typed or percent-escaped, are stored in their ASCII-compatible encoding.
    QTest::newRow("international host")
        << QStringLiteral("https://例え.テスト/") << QByteArray("https://xn--r8jz45g.xn--zckzah/");
    QTest::newRow("escaped international host")
        << "http://%E4%BE%8B%E5%AD%90.cn/" << QByteArray("http://xn--fsqu00a.cn/");
    QTest::newRow("scheme and host lower-cased")
        << "HTTP://Example.COM/Path" << QByteArray("http://example.com/Path");
    // Non-ASCII characters are written as percent-escaped UTF-8 bytes; spaces, quotes, angle
    // brackets and backticks are escaped too, while & and = are kept.
    QTest::newRow("unsafe characters encoded")
        << QStringLiteral("http://a.cn/路径 a?x=1&y=\"<2>\"#`f`")
        << QByteArray("http://a.cn/%E8%B7%AF%E5%BE%84%20a?x=1&y=%22%3C2%3E%22#%60f%60");
    // The URL standard removes tabs and line breaks before it parses, the host's too: an
    // encoded one would make an address that no browser opens.
    QTest::newRow("tabs and line breaks removed")
        << QStringLiteral("http://exa\nmple.COM/a\tb?x=\r\nIconFile=x#\ny")
        << QByteArray("http://example.com/ab?x=IconFile=x#y");
    // Only C0 controls and spaces are trimmed from the ends: U+3000 and U+00A0 stay and are
    // escaped, while the trailing \x1F and \x00 are dropped.
    QTest::newRow("C0 controls and spaces trimmed, others kept")
        << QStringLiteral("\x01 http://a.cn/\u3000x\u00A0\x1F\x00")
        << QByteArray("http://a.cn/%E3%80%80x%C2%A0");
    QTest::newRow("C1 control and DEL")
        << QStringLiteral("http://a.cn/a\u0085b\x7F") << QByteArray("http://a.cn/a%C2%85b%7F");
    // An address with an authority but no path gains a "/" before its end or its query.
    QTest::newRow("empty path") << "http://a.cn" << QByteArray("http://a.cn/");
    QTest::newRow("query without path") << "http://a.cn?x" << QByteArray("http://a.cn/?x");
    // The scheme's default port is dropped and any other port is kept.
    QTest::newRow("default port") << "https://a.cn:443/x" << QByteArray("https://a.cn/x");
    QTest::newRow("other port") << "http://a.cn:8080/" << QByteArray("http://a.cn:8080/");
    // Scheme and host are lower-cased, but user name and password keep their case.
    QTest::newRow("user and password")
        << "ftp://User:Pw@FTP.a.cn/f" << QByteArray("ftp://User:Pw@ftp.a.cn/f");
    QTest::newRow("IPv6 literal") << "http://[::1]:8080/" << QByteArray("http://[::1]:8080/");
    QTest::newRow("surrounding white space") << "  http://a.cn/ \t" << QByteArray("http://a.cn/");
    // File addresses are escaped like others, but the path keeps its case.
    QTest::newRow("file") << "file:///home/u/my page.html"
                          << QByteArray("file:///home/u/my%20page.html");
    QTest::newRow("file scheme lower-cased") << "FILE:///Home/X" << QByteArray("file:///Home/X");
    // Bookmarklets keep spaces and quotes; a line break is removed, while non-ASCII characters and
    // DEL are escaped, and the scheme is lower-cased.
    QTest::newRow("bookmarklet keeps spaces and quotes")
        << "javascript:void(alert(\"a b\" + 'c'))"
        << QByteArray("javascript:void(alert(\"a b\" + 'c'))");
    QTest::newRow("bookmarklet with a line break and a character")
        << QStringLiteral("JavaScript:a(\"中\");\nb()\x7F")
        << QByteArray("javascript:a(\"%E4%B8%AD\");b()%7F");
    // mailto addresses keep a literal space.
    QTest::newRow("mail") << "mailto:a@b.cn?subject=Hi there"
                          << QByteArray("mailto:a@b.cn?subject=Hi there");
    // When the host cannot be parsed, case is left alone and only unsafe characters are escaped.
    QTest::newRow("host that does not parse")
        << "HTTP://exa mple.COM/a b" << QByteArray("HTTP://exa%20mple.COM/a%20b");
    // A port out of range is treated the same way: the address is kept as typed, including its
    // upper-case host.
    QTest::newRow("port that does not parse")
        << "http://A.cn:99999/" << QByteArray("http://A.cn:99999/");
    // Only whole escapes are decoded in a host: "%1" followed by "%15" is not "\x1\x15".
    // A lone half of a surrogate pair is no "?": it must not start a query on the next read.
    QTest::newRow("lone surrogate")
        << (QStringLiteral("http://a.cn/x") + QChar(0xD800) + QStringLiteral("y?q"))
        << QByteArray("http://a.cn/x%EF%BF%BDy?q");
    QTest::newRow("stray percent in the host")
        << QStringLiteral("https://%1\x15/") << QByteArray("https://%1%15/");
    // Without a scheme no host handling applies, so only escaping is done.
    QTest::newRow("no scheme") << QStringLiteral("www.a.cn/x y中")
                               << QByteArray("www.a.cn/x%20y%E4%B8%AD");
}

void TestShortcutFile::storesAddressesAsBrowsersDo()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, stored);

    // Each row also checks that the stored form is a fixed point of StoredAddress.
    QCOMPARE(StoredAddress(address), stored);
    // Storing again changes nothing: no escape is ever encoded twice.
    QCOMPARE(StoredAddress(QString::fromLatin1(stored)), stored);
}

void TestShortcutFile::addressesComeBackFromBothFiles_data()
{
    QTest::addColumn<QString>("address");

    QTest::newRow("escapes") << "https://a.cn/search?q=%s&r=%41%20b";
    QTest::newRow("bookmarklet")
        << "javascript:(function(){var t=\"a b\";alert(t+'&'+document.title)})()";
    QTest::newRow("query with an ampersand and quote") << "http://a.cn/?a=1&b=%22x%22#top";
}

void TestShortcutFile::addressesComeBackFromBothFiles()
{
    QFETCH(QString, address);

    // Both formats return the normalised address, not the text first given, so their results
    // match.
    const QString stored = QString::fromLatin1(StoredAddress(address));
    QCOMPARE(InternetShortcut::Read(InternetShortcut::Write(InternetShortcut::Shortcut{
                                        address, QStringLiteral("t"), 0}))
                 .url,
             stored);
    // A bookmark tree of a root with one link child, written as bookmark HTML and read back.
    BookmarkNode root;
    BookmarkNode link;
    link.kind = BookmarkNode::Kind::Link;
    link.title = QStringLiteral("t");
    link.url = address;
    root.children = {link};
    const BookmarkReadResult read = ReadBookmarkHtml(WriteBookmarkHtml(root));
    QVERIFY2(read.ok, qPrintable(read.error));
    QCOMPARE(read.root.children.value(0).url, stored);
}

void TestShortcutFile::titlesComeBackAsStored_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("stored");
    // The title is trimmed of control characters and spaces at both ends.
    QTest::newRow("control characters at the ends")
        << QStringLiteral("\x01 News \x02") << QStringLiteral("News");
    // UTF-8 decoding drops a byte-order mark that starts a value.
    QTest::newRow("byte-order mark")
        << (QChar(QChar::ByteOrderMark) + QStringLiteral("News")) << QStringLiteral("News");
    // UTF-8 would write half a surrogate pair as "?".
    QTest::newRow("half a surrogate pair")
        << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"))
        << QStringLiteral("a\uFFFDb");
    // The halves are replaced before the mark goes, which must not join them into a pair.
    QTest::newRow("halves either side of a byte-order mark")
        << (QString(QChar(0xD83D)) + QChar(QChar::ByteOrderMark) + QChar(0xDE00))
        << QStringLiteral("\uFFFD\uFFFD");
}

// What is written is what reads back, so saving a favorite again never changes its file.
void TestShortcutFile::titlesComeBackAsStored()
{
    QFETCH(QString, title);
    QFETCH(QString, stored);
    // The address is fixed, so only the title varies between rows.
    const QByteArray file = InternetShortcut::Write(
        InternetShortcut::Shortcut{QStringLiteral("http://a.cn/"), title, 0});
    const InternetShortcut::Shortcut read = InternetShortcut::Read(file);
    QCOMPARE(read.title, stored);
    // Writing the result that was read back yields the same bytes.
    QCOMPARE(InternetShortcut::Write(read), file);
}

void TestShortcutFile::keepsTitleAndTimeBesideTheAddress()
{
    const QByteArray file = InternetShortcut::Write(InternetShortcut::Shortcut{
        QStringLiteral("https://例子.cn/a b"),
        QStringLiteral("GitHub: Where\r\nthe <world>\tbuilds"), 1700000000});

    // The file begins with the [InternetShortcut] section and its URL key, with CRLF line ends,
    // and stores the address normalised.
    QVERIFY2(file.startsWith("[InternetShortcut]\r\nURL=https://xn--fsqu00a.cn/a%20b\r\n"),
             file.constData());
    const InternetShortcut::Shortcut read = InternetShortcut::Read(file);
    QCOMPARE(read.url, QStringLiteral("https://xn--fsqu00a.cn/a%20b"));
    // A tab and each character of the CR LF pair become a space each, so "Where\r\nthe" reads back
    // with two spaces.
    QCOMPARE(read.title, QStringLiteral("GitHub: Where  the <world> builds"));
    // The time passed as the third Shortcut field returns as addDate.
    QCOMPARE(read.addDate, 1700000000);
    // A line break in the title cannot make a key of its own.
    QCOMPARE(InternetShortcut::Read(
                 InternetShortcut::Write(InternetShortcut::Shortcut{
                     QStringLiteral("http://a.cn/"), QStringLiteral("x\nURL=http://evil.cn/"), 0}))
                 .url,
             QStringLiteral("http://a.cn/"));
    // A file with no stored title reads back an empty title rather than failing.
    QCOMPARE(InternetShortcut::Read("[InternetShortcut]\r\nURL=http://a.cn/\r\n").title, QString());
}

void TestShortcutFile::retitlingKeepsEverythingElse()
{
    // A file with extra keys, a second Title key and a trailing section without a final line
    // break.
    const QByteArray windows = "[InternetShortcut]\r\nURL=http://a.cn/\r\nIconFile=x.ico\r\n"
                               "[Korvani]\r\nTitle=Old\r\nAdded=5\r\nTitle=Older\r\n[Other]\r\nk=v";
    const QByteArray retitled = InternetShortcut::WithTitle(windows, QStringLiteral("新: 标题"));
    // Only the first Title of [Korvani] is replaced, in place and as UTF-8 bytes; the duplicate is
    // dropped, other keys and sections are kept, and the last line gains CRLF.
    QCOMPARE(retitled,
             QByteArray("[InternetShortcut]\r\nURL=http://a.cn/\r\nIconFile=x.ico\r\n"
                        "[Korvani]\r\nTitle=\xE6\x96\xB0: \xE6\xA0\x87\xE9\xA2\x98\r\n"
                        "Added=5\r\n[Other]\r\nk=v\r\n"));
    // A file with LF line ends and no [Korvani] section still takes a title that reads back, with
    // the address intact.
    const QByteArray plain = "[InternetShortcut]\nURL=http://b.cn/\n";
    const InternetShortcut::Shortcut added =
        InternetShortcut::Read(InternetShortcut::WithTitle(plain, QStringLiteral("B")));
    QCOMPARE(added.url, QStringLiteral("http://b.cn/"));
    QCOMPARE(added.title, QStringLiteral("B"));
}

void TestShortcutFile::rewrittenNamesAreRecognised_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("number");

    const QString url = QStringLiteral(".url");
    // Each row gives a title that cannot be used as is, or a number above 1, so the name must
    // differ from title + extension.
    QTest::newRow("reserved characters") << "GitHub: Where the world builds" << url << 1;
    QTest::newRow("angle brackets") << "Wiki <home>" << url << 1;
    QTest::newRow("leading dot") << ".profile" << QString() << 1;
    QTest::newRow("trailing dot") << "Example Inc." << url << 1;
    QTest::newRow("trailing dots and spaces") << QStringLiteral("报告. . .") << QString() << 1;
    QTest::newRow("device") << "CON" << url << 1;
    QTest::newRow("device with extension") << "nul.txt" << QString() << 1;
    QTest::newRow("empty") << QString() << url << 1;
    QTest::newRow("control characters") << QStringLiteral("a\tb\u0085c") << url << 1;
    QTest::newRow("broken surrogate pair") << QString(QChar(0xD800)) << url << 1;
    QTest::newRow("numbered") << "Site" << url << 2;
    QTest::newRow("numbered folder") << "News" << QString() << 12;
    QTest::newRow("numbered folder with a dot") << "f(x).y" << QString() << 2;
    // The long rows are cut: 100 Chinese characters are 300 UTF-8 bytes and 70 emoji are 280, and
    // cuts fall between whole characters.
    QTest::newRow("cut at the limit") << QString(300, u'a') << url << 1;
    QTest::newRow("cut between Chinese characters") << QString(100, QChar(0x4E2D)) << url << 1;
    QTest::newRow("cut between emoji") << QStringLiteral("😀").repeated(70) << QString() << 1;
    QTest::newRow("cut before trailing dots")
        << QStringLiteral("a") + QString(300, u'.') + QStringLiteral("b") << url << 1;
    QTest::newRow("cut before a space")
        << QString(250, u'a') + QStringLiteral(" bcdefgh") << url << 1;
    // 251 'a' plus ".url" is 255 bytes; the number suffix is what forces the cut here.
    QTest::newRow("cut for the number") << QString(251, u'a') << url << 2;
}

void TestShortcutFile::rewrittenNamesAreRecognised()
{
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(int, number);

    const QString name = NumberedFileName(title, extension, number);
    QVERIFY(!name.isEmpty());
    QVERIFY2(name != title + extension, qPrintable(name));
    QVERIFY2(CouldBeRewritten(name), qPrintable(name));
    // A rewritten name must still be traced back to its own title and no other, here not to the
    // title with an "x" in front.
    QVERIFY(IsNameFor(name, title, extension));
    QVERIFY(!IsNameFor(name, QLatin1Char('x') + title, extension));
}

void TestShortcutFile::ordinaryNamesCostNoRead_data()
{
    QTest::addColumn<QString>("name");

    // Names that CouldBeRewritten rejects can be taken as the title itself, with no need to read
    // the file.
    QTest::newRow("ASCII") << "Qt Documentation.url";
    QTest::newRow("Chinese") << QStringLiteral("人民网 - 首页.url");
    QTest::newRow("numbers not at the end") << "Report (2023) final.url";
    QTest::newRow("dots inside") << "v1.2 notes.url";
    QTest::newRow("folder") << QStringLiteral("新闻");
    // 80 Chinese characters are 240 UTF-8 bytes, and 244 with ".url".
    QTest::newRow("80 Chinese characters") << QString(80, QChar(0x4E2D)) + QStringLiteral(".url");
}

void TestShortcutFile::ordinaryNamesCostNoRead()
{
    QFETCH(QString, name);
    QVERIFY(!CouldBeRewritten(name));
}

void TestShortcutFile::uniqueNamesStayDistinctAndWithinTheLimit_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("names");
    QTest::addColumn<QString>("last");

    // Room for " (N)" shrinks the base, down to one character, then no name is left.
    QTest::newRow("cut further for the number") << "abcdefgh"
                                                << ".txt" << 10 << 99 << "a (99).txt";
    // 8 bytes fit "abcd.txt", but with " (2)" no base character is left, so only one name exists.
    QTest::newRow("no room for any number") << "abcdefgh"
                                            << ".txt" << 8 << 1 << "abcd.txt";
    // ".html" alone takes all 5 bytes, so not even the first name exists.
    QTest::newRow("no room at all") << "abc"
                                    << ".html" << 5 << 0 << QString();
    // Then the name of an empty title takes over, cut to "_".
    QTest::newRow("Chinese cut between characters")
        << QString(5, QChar(0x4E2D)) << QString() << 7 << 999 << "_ (999)";
}

void TestShortcutFile::uniqueNamesStayDistinctAndWithinTheLimit()
{
    QFETCH(QString, title);
    QFETCH(QString, extension);
    QFETCH(int, maxBytes);
    QFETCH(int, names);
    QFETCH(QString, last);

    TUniqueNames folder(maxBytes);
    QSet<QString> seen;
    QString name;
    QString previous;
    // The loop stops at the first empty name, or once it has seen one more name than expected so
    // that the count check fails.
    while (!(name = folder.Take(title, extension)).isEmpty() && seen.size() <= names) {
        QVERIFY2(name.toUtf8().size() <= maxBytes, qPrintable(name));
        QVERIFY2(name.endsWith(extension), qPrintable(name));
        // Names are kept case-folded, so names that differ only in case count as one.
        seen.insert(name.toCaseFolded());
        previous = name;
    }
    QCOMPARE(seen.size(), names);
    QCOMPARE(previous, last);
    // The free function UniqueFileName, asked with the same limit about every taken name, must
    // also find none left.
    QCOMPARE(
        UniqueFileName(
            title, extension,
            [&seen](const QString &candidate) { return seen.contains(candidate.toCaseFolded()); },
            maxBytes),
        QString());
}

void TestShortcutFile::manyUntitledNamesInOneFolder()
{
    TUniqueNames folder;
    // Add marks an existing name as used; the extension in a different case still blocks the .url
    // name.
    folder.Add(QStringLiteral("未命名 (3).URL"));
    QSet<QString> seen;
    // Untitled shortcuts take the base name, then (2), skip the already used (3), and run up to
    // (8001), making 8000 distinct names.
    for (int i = 0; i < 8000; ++i)
        seen.insert(folder.Take(QString(), QStringLiteral(".url")));
    QCOMPARE(seen.size(), 8000);
    QVERIFY(seen.contains(QStringLiteral("未命名.url")));
    QVERIFY(seen.contains(QStringLiteral("未命名 (2).url")));
    QVERIFY(!seen.contains(QStringLiteral("未命名 (3).url")));
    QVERIFY(seen.contains(QStringLiteral("未命名 (8001).url")));
    QCOMPARE(folder.Take(QStringLiteral("Site"), QStringLiteral(".url")),
             QStringLiteral("Site.url"));
    // "SITE" collides with "Site" regardless of case and is numbered.
    QCOMPARE(folder.Take(QStringLiteral("SITE"), QStringLiteral(".url")),
             QStringLiteral("SITE (2).url"));
}

QTEST_GUILESS_MAIN(TestShortcutFile)
#include "tst_shortcutfile.moc"
