/*
 * Checks on real files under a throwaway home that the program's own folders end up 0700 and its
 * settings file 0600 whatever the umask, while a saved page is set back to the mode a new file
 * would get under the current umask. init points HOME and the XDG variables into a fresh temporary
 * dir before each test. Every test sets its umask and a scope guard restores the old one when it
 * returns, so one row's umask cannot leak into the next.
 */
#include "core/FileModes.h"
#include "platform/shell/InternetSettings.h"

#include <QDir>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// The permission bits of Path, or -1 when it is not there.
int ModeOf(const QString &Path)
{
    // Masking with 07777 keeps the permission bits plus setuid, setgid and sticky, so a stray
    // extra bit also fails a comparison with 0700 or 0600.
    struct stat facts = {};
    return stat(QFile::encodeName(Path).constData(), &facts) == 0 ? int(facts.st_mode & 07777) : -1;
}

} // namespace

// Who may read the program's folders, its settings and the files the person saves, on real files
// under a temporary home, whatever the umask.
class TestFileModes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void programFoldersArePrivate_data();
    void programFoldersArePrivate();
    void settingsFileIsPrivate_data();
    void settingsFileIsPrivate();
    void savedFilesFollowTheUmask_data();
    void savedFilesFollowTheUmask();

private:
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestFileModes::init()
{
    // Each init replaces the dir, and the previous one is removed as its QTemporaryDir is
    // destroyed.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // The program's writable locations are meant to fall under the temporary home; the first check
    // in programFoldersArePrivate confirms it.
    qputenv("HOME", QFile::encodeName(m_home->path()));
    for (const char *variable : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
        qputenv(variable, QFile::encodeName(m_home->filePath(QString::fromLatin1(variable))));
}

void TestFileModes::programFoldersArePrivate_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("existing"); // made open to all by an earlier run
    QTest::newRow("umask 022, new") << 022 << false;
    QTest::newRow("umask 000, new") << 0 << false;
    QTest::newRow("umask 022, open ones tightened") << 022 << true;
}

void TestFileModes::programFoldersArePrivate()
{
    QFETCH(int, mask);
    QFETCH(bool, existing);
    const mode_t before = umask(mode_t(mask));
    const auto restore = qScopeGuard([before] { umask(before); });
    const QStringList folders{QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                              QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)};
    for (const QString &folder : folders) {
        QVERIFY2(folder.startsWith(m_home->path()), qPrintable(folder));
        if (existing) {
            // chmod bypasses the umask, so these folders start at 0777 and the call below must
            // tighten folders it did not create.
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0777), 0);
        }
    }

    QVERIFY(FileModes::MakeProgramFoldersPrivate());
    for (const QString &folder : folders) {
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        // 0700 under umask 000 too, so the mode is set outright rather than left to the umask.
        QCOMPARE(ModeOf(folder), 0700);
    }
}

void TestFileModes::settingsFileIsPrivate_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("existing"); // written open to all by an earlier run
    QTest::newRow("umask 022, new") << 022 << false;
    QTest::newRow("umask 000, new") << 0 << false;
    QTest::newRow("umask 000, an open one tightened") << 0 << true;
}

void TestFileModes::settingsFileIsPrivate()
{
    QFETCH(int, mask);
    QFETCH(bool, existing);
    const mode_t before = umask(mode_t(mask));
    const auto restore = qScopeGuard([before] { umask(before); });
    const QString path = InternetSettings::DefaultFilePath();
    if (existing) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile earlier(path);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("[General]\nHomePage=http://127.0.0.1/earlier\n");
        earlier.close();
        // chmod sets 0666 past the umask; the settings must keep this file's home page while
        // tightening its mode.
        QCOMPARE(chmod(QFile::encodeName(path).constData(), 0666), 0);
    }

    InternetSettings settings(path);
    settings.SetHistoryDays(7);
    QCOMPARE(ModeOf(path), 0600);
    // A second write replaces the file: the new one stays private.
    settings.SetSearchAddress(QStringLiteral("http://127.0.0.1/?q=%s"));
    QCOMPARE(ModeOf(path), 0600);
    QCOMPARE(settings.HistoryDays(), 7);
    QCOMPARE(settings.SearchAddress(), QStringLiteral("http://127.0.0.1/?q=%s"));
    // A new file falls back to about:blank for the home page.
    QCOMPARE(settings.HomePage(),
             existing ? QStringLiteral("http://127.0.0.1/earlier") : QStringLiteral("about:blank"));
}

void TestFileModes::savedFilesFollowTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 022") << 022;
    QTest::newRow("umask 077") << 077;
    QTest::newRow("umask 000") << 0;
}

void TestFileModes::savedFilesFollowTheUmask()
{
    QFETCH(int, mask);
    const mode_t before = umask(mode_t(mask));
    const auto restore = qScopeGuard([before] { umask(before); });
    const QString path = m_home->filePath(QStringLiteral("saved.mht"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::WriteOnly));
    saved.close();
    QCOMPARE(chmod(QFile::encodeName(path).constData(), 0600), 0); // as the engine writes it

    // MakeUsual widens the private file to a plain new file's mode: 0666 & ~022 is 0644, under 077
    // it stays 0600, under 000 it becomes 0666.
    QVERIFY(FileModes::MakeUsual(path));
    QCOMPARE(ModeOf(path), 0666 & ~mask);
}

QTEST_GUILESS_MAIN(TestFileModes)
#include "tst_filemodes.moc"
