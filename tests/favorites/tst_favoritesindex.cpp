/*
 * Tests TFavoritesIndex, which gathers every shortcut below a favorites folder and answers word
 * searches over titles and addresses. Before each test and data row, init builds a fresh tree: one
 * shortcut in the root, one a folder down, one two folders down, plus two files that must stay
 * out. Each test makes its own index. Because the first search returns nothing, tests wait with
 * WaitForReading or on the Changed signal before they search again.
 */
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesIndex.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

// The favorites as the address box searches them: every shortcut of the folder tree, read on a
// worker thread, and read again when the folder changes.
// Changes are read again at once, where a person's folder waits for a burst to pass.
constexpr int ChangeDelayMs = 20;

class TestFavoritesIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void findsShortcutsOfEveryFolder_data();
    void findsShortcutsOfEveryFolder();
    void showsWhatChangesOnTheDisk();
    void aFolderLinkedIntoItselfIsReadOnce();

private:
    QStringList Found(TFavoritesIndex &Index, const QString &Text, int Limit = 10);

    // Replaced in init, so each test starts from a new temporary tree and the earlier one is
    // deleted with its QTemporaryDir.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestFavoritesIndex::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    const QString root = m_root->path();
    // The slash in the title yields one folder named 新闻_报纸, not two nested ones, and the later
    // tests' paths rely on that name.
    const QString news = FavoritesFolder::CreateFolder(root, QStringLiteral("新闻/报纸"));
    const QString deeper = FavoritesFolder::CreateFolder(news, QStringLiteral("Tech"));
    QVERIFY(!FavoritesFolder::AddShortcut(root, QStringLiteral("Python 文档"),
                                          QStringLiteral("https://docs.python.org/3/"))
                 .isEmpty());
    QVERIFY(!FavoritesFolder::AddShortcut(news, QStringLiteral("人民日报"),
                                          QStringLiteral("http://www.people.com.cn/"))
                 .isEmpty());
    QVERIFY(!FavoritesFolder::AddShortcut(deeper, QStringLiteral("LWN: Linux news"),
                                          QStringLiteral("https://lwn.net/"))
                 .isEmpty());
    // Neither a file of another kind nor work in progress is a favorite.
    QFile other(QDir(root).filePath(QStringLiteral("notes.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    // notes.txt holds a valid shortcut, so only its extension keeps it out of the index.
    other.write("[InternetShortcut]\nURL=https://notes.example/\n");
    QFile work(QDir(root).filePath(QStringLiteral(".korvani-new.url")));
    QVERIFY(work.open(QIODevice::WriteOnly));
    // The dot-prefixed .url file also carries a valid address that must not be found.
    work.write("[InternetShortcut]\nURL=https://half.example/\n");
}

QStringList TestFavoritesIndex::Found(TFavoritesIndex &Index, const QString &Text, int Limit)
{
    QStringList found;
    // The text is split on spaces into words, and each shortcut found is written as title=url for
    // comparison.
    for (const TFavoritesIndex::Shortcut &shortcut :
         Index.Matching(Text.split(QLatin1Char(' '), Qt::SkipEmptyParts), Limit))
        found.append(shortcut.title + QLatin1Char('=') + shortcut.url);
    return found;
}

void TestFavoritesIndex::findsShortcutsOfEveryFolder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expected");

    const QString python = QStringLiteral("Python 文档=https://docs.python.org/3/");
    const QString people = QStringLiteral("人民日报=http://www.people.com.cn/");
    const QString lwn = QStringLiteral("LWN: Linux news=https://lwn.net/");
    QTest::newRow("by title, ignoring case")
        << QStringLiteral("PYTHON") << 10 << QStringList{python};
    QTest::newRow("by address, in a sub-folder")
        << QStringLiteral("people.com") << 10 << QStringList{people};
    QTest::newRow("two folders down, title and address")
        << QStringLiteral("linux lwn.net") << 10 << QStringList{lwn};
    // The order follows the tree: the root's shortcut, then the one a folder down, then the one
    // two folders down.
    QTest::newRow("folders before their sub-folders")
        << QStringLiteral("http") << 10 << QStringList{python, people, lwn};
    // The limit cuts that same order and keeps the first two.
    QTest::newRow("at most the limit")
        << QStringLiteral("http") << 2 << QStringList{python, people};
    // Only notes.txt and the dot-prefixed file hold example addresses, so nothing is found.
    QTest::newRow("no other files") << QStringLiteral("example") << 10 << QStringList();
}

void TestFavoritesIndex::findsShortcutsOfEveryFolder()
{
    QFETCH(QString, text);
    QFETCH(int, limit);
    QFETCH(QStringList, expected);
    TFavoritesIndex index(m_root->path(), ChangeDelayMs);
    QVERIFY(Found(index, text).isEmpty()); // the first search starts the reading
    index.WaitForReading();
    QCOMPARE(Found(index, text, limit), expected);
}

void TestFavoritesIndex::showsWhatChangesOnTheDisk()
{
    TFavoritesIndex index(m_root->path(), ChangeDelayMs);
    // The spy exists before the first search, so it catches the Changed of the first reading.
    QSignalSpy changed(&index, &TFavoritesIndex::Changed);
    Found(index, QStringLiteral("x"));
    // wait is true only if Changed arrives within the spy's default timeout.
    QVERIFY(changed.wait());

    const QString tech = QDir(m_root->path()).filePath(QStringLiteral("新闻_报纸/Tech"));
    QVERIFY(QDir(tech).exists());
    QVERIFY(!FavoritesFolder::AddShortcut(tech, QStringLiteral("Qt 文档"),
                                          QStringLiteral("https://doc.qt.io/"))
                 .isEmpty());
    // No search runs between the new shortcut and this wait, so the index reads the change again
    // on its own.
    QVERIFY(changed.wait());
    QCOMPARE(Found(index, QStringLiteral("doc.qt")),
             QStringList{QStringLiteral("Qt 文档=https://doc.qt.io/")});

    // Removing Tech also removes the LWN shortcut below it, so both searches come back empty.
    QVERIFY(FavoritesFolder::Remove(tech));
    QVERIFY(changed.wait());
    QCOMPARE(Found(index, QStringLiteral("doc.qt")), QStringList());
    QCOMPARE(Found(index, QStringLiteral("lwn")), QStringList());
}

void TestFavoritesIndex::aFolderLinkedIntoItselfIsReadOnce()
{
    const QString news = QDir(m_root->path()).filePath(QStringLiteral("新闻_报纸"));
    // back, inside 新闻_报纸, points at the root, so a walk that followed it unchecked would reach the
    // root again and again.
    QVERIFY(QFile::link(m_root->path(), QDir(news).filePath(QStringLiteral("back"))));
    TFavoritesIndex index(m_root->path(), ChangeDelayMs);
    Found(index, QStringLiteral("x"));
    index.WaitForReading();
    // Python is found exactly once, although every pass through back could add another copy up to
    // the limit of 10.
    QCOMPARE(Found(index, QStringLiteral("Python")).size(), 1);
}

QTEST_GUILESS_MAIN(TestFavoritesIndex)
#include "tst_favoritesindex.moc"
