/*
 * Checks how the favorites code reads, writes, names, lists and shows shortcut files and folders
 * on disk. Single .url files are parsed and written through InternetShortcut, and menu captions
 * are shortened through MenuCaption. Everything else goes through FavoritesFolder's static calls,
 * and the tests read the results back through List, Title and ReadShortcut. Each data-driven slot
 * pairs a _data function that fills columns with a test that fetches them. Tests that write under
 * the shared m_root use a sub-folder of their own, while others make a throwaway QTemporaryDir.
 */
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/InternetShortcut.h"
#include "platform/favorites/MenuCaption.h"

#include <QDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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
    void trueTitlesSurvive_data();
    void trueTitlesSurvive();
    void renamingInAFileManagerWins();
    void renameAndMoveKeepTheTrueTitle();
    void strangeFilesNeverBlock_data();
    void strangeFilesNeverBlock();
    void failedWritesLeaveNothing();

private:
    QStringList ListedNames(const QString &Folder);

    // Lives as long as the test object, so folders made under it by different slots and data rows
    // sit side by side; each test names its own sub-folder to keep them apart.
    QTemporaryDir m_root;
};

// Keeps List's order and adds a slash to folder names, so a folder and a shortcut with the same
// shown name stay apart in one QStringList comparison.
QStringList TestFavoritesFolder::ListedNames(const QString &Folder)
{
    QStringList names;
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(Folder).entries)
        names << entry.name + (entry.isFolder ? QStringLiteral("/") : QString());
    return names;
}

void TestFavoritesFolder::readsShortcuts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("url");

    // Line ends may be CRLF or LF; either way the address comes back without the line break.
    QTest::newRow("windows CRLF") << QByteArray("[InternetShortcut]\r\nURL=http://a.cn/\r\n")
                                  << "http://a.cn/";
    QTest::newRow("LF only") << QByteArray("[InternetShortcut]\nURL=http://a.cn/x\n")
                             << "http://a.cn/x";
    // A UTF-8 byte-order mark before the section header must not hide the header.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[InternetShortcut]\nURL=http://b.cn/") << "http://b.cn/";
    // Only the URL key of the [InternetShortcut] section counts: BASEURL in another section is
    // ignored, and the key still matches in lower case with spaces around the equals sign.
    QTest::newRow("other sections and keys")
        << QByteArray("[DEFAULT]\r\nBASEURL=http://wrong.cn/\r\n[InternetShortcut]\r\n"
                      "IconIndex=1\r\nurl = http://right.cn/\r\nHotKey=0\r\n"
                      "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n")
        << "http://right.cn/";
    // With both sections present, the row expects the address from [InternetShortcut.W] rather
    // than the plain URL key of [InternetShortcut].
    QTest::newRow("unicode address preferred")
        << QByteArray("[InternetShortcut]\r\nURL=http://xn--fiq228c.cn/?q=%3F\r\n"
                      "[InternetShortcut.W]\r\nURL=http://+Ti1lhw-.cn/?q=a+-b\r\n")
        << QStringLiteral("http://中文.cn/?q=a+b");
    // A shortcut section with no URL key gives an empty string, and so does a file that is no
    // shortcut at all.
    QTest::newRow("no address") << QByteArray("[InternetShortcut]\r\nIconIndex=0\r\n") << "";
    // The length 9 is passed because the literal starts with a NUL byte; built from the pointer
    // alone, the array would stop there and be empty.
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
    // The input mixes a non-ASCII host and path, a space, double quotes, and an embedded CR LF
    // followed by text shaped like another key.
    const QByteArray written =
        InternetShortcut::Write(QStringLiteral("http://例子.cn/路径 a?x=1&y=\"2\"\r\nIconFile=x"));
    // Expected: the host in ASCII form, the path as percent-encoded UTF-8, the space as %20 and
    // the quotes as %22. The CR LF is dropped, so IconFile=x stays inside the URL value and does
    // not become a line of its own.
    QCOMPARE(written,
             QByteArray("[InternetShortcut]\r\nURL=http://xn--fsqu00a.cn/%E8%B7%AF%E5%BE%84%20a"
                        "?x=1&y=%222%22IconFile=x\r\n"));
    // No byte-order mark is written, even though the reader accepts one.
    QVERIFY(!written.startsWith("\xEF\xBB\xBF"));
    // A fragment after # survives a write and read round trip unchanged.
    QCOMPARE(InternetShortcut::ReadUrl(InternetShortcut::Write(QStringLiteral("https://q.cn/a#b"))),
             QStringLiteral("https://q.cn/a#b"));
}

void TestFavoritesFolder::listsFoldersFirstByNameIgnoringCase()
{
    QTemporaryDir root;
    QDir dir(root.path());
    // The dot-prefixed folder and file, like notes.txt, are made only to be left out of the
    // listing.
    for (const char *folder : {"beta", "Alpha", "gamma", ".korvani-import"})
        dir.mkdir(QString::fromLatin1(folder));
    // Echo.URL shows that the extension matches without regard to case; the files stay empty, and
    // that does not keep them from the listing.
    for (const char *file : {"zeta.url", "Echo.URL", "delta.url", "notes.txt", ".korvani-1.url"}) {
        QFile f(dir.filePath(QString::fromLatin1(file)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QVERIFY(FavoritesFolder::List(root.path()).readable);
    // Folders come first, and each group is sorted ignoring case (Alpha before beta, delta before
    // Echo); shortcuts are shown without .url.
    QCOMPARE(
        ListedNames(root.path()),
        (QStringList{QStringLiteral("Alpha/"), QStringLiteral("beta/"), QStringLiteral("gamma/"),
                     QStringLiteral("delta"), QStringLiteral("Echo"), QStringLiteral("zeta")}));
    // A folder that does not exist gives a listing marked unreadable, not an empty readable one.
    QVERIFY(!FavoritesFolder::List(dir.filePath(QStringLiteral("missing"))).readable);
}

void TestFavoritesFolder::captionsAreCutAtFiftyBytes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    // Fifty 'a' characters are exactly 50 bytes and pass untouched; a fifty-first character forces
    // the cut, and ... is added after the 50.
    const QString fifty(50, QLatin1Char('a'));
    QTest::newRow("exactly 50 bytes") << fifty << fifty;
    QTest::newRow("51 bytes") << fifty + QLatin1Char('b') << fifty + QStringLiteral("...");
    // Twenty-five U+4E2D characters pass whole, so the measure counts each of them as two bytes
    // and each 'a' as one.
    const QString chinese25 = QString(25, QChar(0x4E2D));
    QTest::newRow("25 Chinese characters") << chinese25 << chinese25;
    // 'a' plus 25 of them is 51 bytes. A cut at 50 would end halfway through the 25th character,
    // so that character is dropped whole, leaving 49 bytes before the ...
    QTest::newRow("never inside a character") << QStringLiteral("a")
            + chinese25 << QStringLiteral("a") + chinese25.left(24) + QStringLiteral("...");
}

void TestFavoritesFolder::captionsAreCutAtFiftyBytes()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QCOMPARE(MenuCaption::Cut(name), shown);
}

void TestFavoritesFolder::trueTitlesSurvive_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shown");

    // Each row holds a character or form that a file name cannot keep as it is; every row except
    // the line break must still show its title unchanged.
    QTest::newRow("colon") << "GitHub: Where the world builds"
                           << "GitHub: Where the world builds";
    QTest::newRow("angle brackets") << "Wiki <home>"
                                    << "Wiki <home>";
    QTest::newRow("slash and quotes") << "a/b \"c\" | d?"
                                      << "a/b \"c\" | d?";
    QTest::newRow("trailing dot") << "Example Inc."
                                  << "Example Inc.";
    // Dot-prefixed names are left out of listings, so this file must get a name that does not
    // start with a dot while List still shows the true title.
    QTest::newRow("leading dot") << ".NET 文档"
                                 << ".NET 文档";
    // CON is a device name that Windows reserves for itself.
    QTest::newRow("device") << "CON"
                            << "CON";
    // 300 of U+4E2D take 900 bytes in UTF-8, far past a 255-byte file name, yet the title comes
    // back whole.
    QTest::newRow("long") << QString(300, QChar(0x4E2D)) << QString(300, QChar(0x4E2D));
    // The one row whose shown title differs: the line break becomes a space.
    QTest::newRow("line break") << "two\nlines"
                                << "two lines";
    QTest::newRow("ordinary") << QStringLiteral("人民网") << QStringLiteral("人民网");
}

void TestFavoritesFolder::trueTitlesSurvive()
{
    QFETCH(QString, title);
    QFETCH(QString, shown);
    // m_root is shared by every row, so each row gets a folder named after its data tag.
    const QString folder = m_root.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(folder));

    // Twice each: the second one gets a numbered name, and still its true title.
    for (int i = 0; i < 2; ++i) {
        const QString shortcut =
            FavoritesFolder::AddShortcut(folder, title, QStringLiteral("http://a.cn/"));
        QVERIFY(!shortcut.isEmpty());
        // ReadShortcut and Title must agree on the true title.
        QCOMPARE(FavoritesFolder::ReadShortcut(shortcut).title, shown);
        QCOMPARE(FavoritesFolder::Title(QFileInfo(shortcut)), shown);
        // A folder with the same title is made in the same pass, and Title must give back its true
        // title too.
        const QString sub = FavoritesFolder::CreateFolder(folder, title);
        QVERIFY(!sub.isEmpty());
        QCOMPARE(FavoritesFolder::Title(QFileInfo(sub)), shown);
    }
    // Four entries share one shown title: the two folders first, then the two shortcuts.
    QCOMPARE(ListedNames(folder),
             (QStringList{shown + QLatin1Char('/'), shown + QLatin1Char('/'), shown, shown}));
}

void TestFavoritesFolder::renamingInAFileManagerWins()
{
    const QString folder = m_root.filePath(QStringLiteral("renamed outside"));
    QVERIFY(QDir().mkpath(folder));
    const QString shortcut = FavoritesFolder::AddShortcut(folder, QStringLiteral("A: b"),
                                                          QStringLiteral("http://a.cn/"));
    const QString sub = FavoritesFolder::CreateFolder(folder, QStringLiteral("C: d"));
    // The colon becomes an underscore in both the file name and the folder name.
    QCOMPARE(QFileInfo(shortcut).fileName(), QStringLiteral("A_ b.url"));
    QCOMPARE(QFileInfo(sub).fileName(), QStringLiteral("C_ d"));

    // Still the safe form with a number: the title stays; any other name wins.
    QVERIFY(QFile::rename(shortcut, folder + QStringLiteral("/A_ b (4).url")));
    // C_ d_ is not the rewritten form of C: d, so the folder now shows its own name.
    QVERIFY(QDir().rename(sub, folder + QStringLiteral("/C_ d_")));
    QCOMPARE(ListedNames(folder), (QStringList{QStringLiteral("C_ d_/"), QStringLiteral("A: b")}));
    // The content is unchanged, yet Other_ no longer matches the stored title, so the shortcut
    // shows its file name.
    QVERIFY(QFile::rename(folder + QStringLiteral("/A_ b (4).url"),
                          folder + QStringLiteral("/Other_.url")));
    QCOMPARE(ListedNames(folder),
             (QStringList{QStringLiteral("C_ d_/"), QStringLiteral("Other_")}));
}

void TestFavoritesFolder::renameAndMoveKeepTheTrueTitle()
{
    const QString folder = m_root.filePath(QStringLiteral("organized"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = FavoritesFolder::CreateFolder(folder, QStringLiteral("Target"));
    const QString site = FavoritesFolder::AddShortcut(folder, QStringLiteral("Site"),
                                                      QStringLiteral("http://a.cn/"));
    const QString sub = FavoritesFolder::CreateFolder(folder, QStringLiteral("Sub"));
    // Target already holds a shortcut and a folder with the titles the moved items will bring, so
    // the moves below must number them.
    FavoritesFolder::AddShortcut(target, QStringLiteral("New: name"),
                                 QStringLiteral("http://b.cn/"));
    FavoritesFolder::CreateFolder(target, QStringLiteral("Folder?"));

    // There is no clash inside folder, so the rewritten name carries no number.
    const QString renamed = FavoritesFolder::Rename(site, QStringLiteral("New: name"));
    QCOMPARE(QFileInfo(renamed).fileName(), QStringLiteral("New_ name.url"));
    // Renaming to the title it already has returns the same path, with no number taken against
    // itself.
    QCOMPARE(FavoritesFolder::Rename(renamed, QStringLiteral("New: name")), renamed);
    const QString renamedFolder = FavoritesFolder::Rename(sub, QStringLiteral("Folder?"));
    QCOMPARE(QFileInfo(renamedFolder).fileName(), QStringLiteral("Folder_"));

    // Both moves clash with the entries made in target above and get (2); the moved shortcut keeps
    // the site's address.
    const QString moved = FavoritesFolder::Move(renamed, target);
    const QString movedFolder = FavoritesFolder::Move(renamedFolder, target);
    QCOMPARE(QFileInfo(moved).fileName(), QStringLiteral("New_ name (2).url"));
    QCOMPARE(QFileInfo(movedFolder).fileName(), QStringLiteral("Folder_ (2)"));
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(moved), QStringLiteral("http://a.cn/"));
    QCOMPARE(ListedNames(target),
             (QStringList{QStringLiteral("Folder?/"), QStringLiteral("Folder?/"),
                          QStringLiteral("New: name"), QStringLiteral("New: name")}));

    // A plain title on a numbered name is kept too.
    const QString plain = FavoritesFolder::AddShortcut(folder, QStringLiteral("Target"),
                                                       QStringLiteral("http://c.cn/"));
    // A title already written with an underscore is taken as it is, not as a rewritten one.
    const QString renamedPlain = FavoritesFolder::Rename(plain, QStringLiteral("New_ name"));
    FavoritesFolder::AddShortcut(target, QStringLiteral("New_ name"),
                                 QStringLiteral("http://d.cn/"));
    const QString movedPlain = FavoritesFolder::Move(renamedPlain, target);
    // Target holds New_ name.url and New_ name (2).url, and the shortcut added above takes the
    // next free number, so the moved one lands on (4). Title still gives the plain title.
    QCOMPARE(QFileInfo(movedPlain).fileName(), QStringLiteral("New_ name (4).url"));
    QCOMPARE(FavoritesFolder::Title(QFileInfo(movedPlain)), QStringLiteral("New_ name"));
}

void TestFavoritesFolder::strangeFilesNeverBlock_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("url");

    // Each row makes a file that a plain read would hang on or spend time on; listing, Title and
    // both readers must still return.
    QTest::newRow("FIFO") << "x.url"
                          << "fifo" << QString();
    // Names with an underscore or a bracketed number could come from rewritten titles, so the
    // shown title can rest on more than the name; the row still expects the bare name.
    QTest::newRow("FIFO under a rewritten name") << "x_ (2).url"
                                                 << "fifo" << QString();
    // A link to /dev/zero, which never ends when read, must yield no address.
    QTest::newRow("link to an endless device") << "y.url"
                                               << "zero" << QString();
    QTest::newRow("link to a device, rewritten name") << "y_.url"
                                                      << "zero" << QString();
    // Over 64 KiB of padding follows a valid shortcut, and the row still expects no address.
    QTest::newRow("oversized file") << "big_.url"
                                    << "big" << QString();
    // A symbolic link to a real shortcut file is followed; this is the one row that expects an
    // address.
    QTest::newRow("link to a shortcut") << "link_.url"
                                        << "link"
                                        << "http://ok.cn/";
}

void TestFavoritesFolder::strangeFilesNeverBlock()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, url);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    const QByteArray shortcut = "[InternetShortcut]\r\nURL=http://ok.cn/\r\n";
    if (kind == QLatin1String("fifo")) {
        // Opening a FIFO for reading waits for a writer, and none ever opens this one.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // Only the big case writes at path itself; the link case writes a file named real, with no
        // .url, so the listing still holds a single entry.
        QFile file(kind == QLatin1String("big") ? path : folder.filePath(QStringLiteral("real")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(kind == QLatin1String("big") ? shortcut + QByteArray(64 * 1024, ' ') : shortcut);
        file.close();
        if (kind == QLatin1String("link"))
            QVERIFY(QFile::link(file.fileName(), path));
    }

    // chopped(4) drops the .url, which leaves the name List and Title are expected to show.
    const QString shown = name.chopped(4);
    QCOMPARE(ListedNames(folder.path()), QStringList{shown});
    QCOMPARE(FavoritesFolder::Title(QFileInfo(path)), shown);
    QCOMPARE(FavoritesFolder::ReadShortcut(path).url, url);
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(path), url);
}

void TestFavoritesFolder::failedWritesLeaveNothing()
{
    QTemporaryDir folder;
    // Files may grow to 100 bytes only: a long title cannot be written whole.
    const QString title = QStringLiteral("A title: far longer than the hundred bytes that each "
                                         "file may take while this test runs, so writing fails");
    // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending the test
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit before = {};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit is lowered, so it can be raised back to its earlier value.
    small.rlim_cur = 100;
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // Both calls run while the limit holds, and it is restored before any check, because a failing
    // QCOMPARE returns at once and would leave the limit in force for later tests.
    const QString shortcut =
        FavoritesFolder::AddShortcut(folder.path(), title, QStringLiteral("http://a.cn/"));
    const QString sub = FavoritesFolder::CreateFolder(folder.path(), title.repeated(2));
    ::setrlimit(RLIMIT_FSIZE, &before);

    QCOMPARE(shortcut, QString());
    QCOMPARE(sub, QString());
    // QDir::Hidden is included so that dot-prefixed leftovers of a failed write would show up too.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_GUILESS_MAIN(TestFavoritesFolder)
#include "tst_favoritesfolder.moc"
