/*
 * Exercises TOpenPagesRecord against real files in a temporary folder. Keep writes the list of
 * open pages, Left reads what an earlier record left at the same path, and Finish deletes the
 * file. A fresh record built on the same path plays the next start. The tests check which entries
 * survive, that an unchanged list is not written again, that the file ends with owner-only
 * permissions whatever the umask, and that empty, foreign or oversized files read as no pages.
 */
#include "core/OpenPagesRecord.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The record of open pages on real files: what a run leaves is what the next one reads.
class TestOpenPagesRecord : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void keptPagesAreLeftUntilAFinish();
    void writesOnlyWhenThePagesChange();
    void recordIsTheOwnersAlone_data();
    void recordIsTheOwnersAlone();
    void foreignFilesLeaveNothing_data();
    void foreignFilesLeaveNothing();

private:
    // The path lies in a "state" subfolder that nothing here creates. Keep succeeds on a fresh
    // folder, so it makes that subfolder itself.
    QString Path() const { return m_folder.filePath(QStringLiteral("state/open-pages")); }
    // One temporary folder serves every test of this object. Each test that writes the record ends
    // with Finish, so no record carries over to the next.
    QTemporaryDir m_folder;
};

void TestOpenPagesRecord::keptPagesAreLeftUntilAFinish()
{
    TOpenPagesRecord record(Path());
    // Nothing has been written yet, so Left is empty.
    QCOMPARE(record.Left(), QStringList());
    const QStringList pages{QStringLiteral("http://127.0.0.1:8080/一"),
                            QStringLiteral("about:blank"), QStringLiteral("file:///tmp/a b.html"),
                            QStringLiteral("http://x/\nsecond line"), QString()};
    // Keep reports success even though the list holds a blank page, a value with a line break and
    // an empty string.
    QVERIFY(record.Keep(pages));

    // As the next start after a crash reads it: blank pages and broken lines left out.
    const QStringList expected{QStringLiteral("http://127.0.0.1:8080/一"),
                               QStringLiteral("file:///tmp/a b.html")};
    QCOMPARE(TOpenPagesRecord(Path()).Left(), expected);

    // Finish deletes the file, so a start after a normal exit finds nothing to reopen.
    record.Finish();
    QVERIFY(!QFile::exists(Path()));
    QCOMPARE(TOpenPagesRecord(Path()).Left(), QStringList());
}

void TestOpenPagesRecord::writesOnlyWhenThePagesChange()
{
    TOpenPagesRecord record(Path());
    const QStringList pages{QStringLiteral("http://127.0.0.1/a")};
    QVERIFY(record.Keep(pages));
    // The file is removed behind the record's back so the next Keep shows whether it writes. It
    // still returns true, yet no file appears, so the record compares against the last list it
    // kept.
    QVERIFY(QFile::remove(Path()));
    QVERIFY(record.Keep(pages)); // the same pages: no write
    QVERIFY(!QFile::exists(Path()));
    // A changed list is written again, and the new file holds both pages.
    QVERIFY(record.Keep(pages + QStringList{QStringLiteral("http://127.0.0.1/b")}));
    QCOMPARE(TOpenPagesRecord(Path()).Left().size(), 2);
    record.Finish();
}

void TestOpenPagesRecord::recordIsTheOwnersAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("existing"); // left open to all by an earlier run
    // A 022 mask would let a plain file be created 0644, and 000 would allow 0666. The record must
    // still end at 0600 in both cases.
    QTest::newRow("umask 022") << 022 << false;
    QTest::newRow("umask 000") << 0 << false;
    QTest::newRow("umask 000, an open record rewritten") << 0 << true;
}

void TestOpenPagesRecord::recordIsTheOwnersAlone()
{
    QFETCH(int, mask);
    QFETCH(bool, existing);
    // umask returns the previous mask. The scope guard restores it even when a failed check leaves
    // the slot early.
    const mode_t before = umask(mode_t(mask));
    const auto restore = qScopeGuard([before] { umask(before); });
    if (existing) {
        QVERIFY(TOpenPagesRecord(Path()).Keep({QStringLiteral("http://127.0.0.1/earlier")}));
        // The earlier file is opened to everyone. Keep must bring its mode down to 0600 rather
        // than keep the existing one.
        QCOMPARE(chmod(QFile::encodeName(Path()).constData(), 0666), 0);
    }
    TOpenPagesRecord record(Path());
    QVERIFY(record.Keep({QStringLiteral("http://127.0.0.1/private")}));
    struct stat file = {};
    QCOMPARE(stat(QFile::encodeName(Path()).constData(), &file), 0);
    // Only the owner's read and write bits may remain.
    QCOMPARE(file.st_mode & 0777, 0600u);
    record.Finish();
}

void TestOpenPagesRecord::foreignFilesLeaveNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("another program's file") << QByteArray("[Session]\nurl=http://x/\n");
    // A header line followed by MaxFileSize more bytes, so the file is over the limit by the
    // header's length.
    QTest::newRow("too large") << QByteArray("Korvani open pages 1\n")
            + QByteArray(TOpenPagesRecord::MaxFileSize, 'a');
}

void TestOpenPagesRecord::foreignFilesLeaveNothing()
{
    QFETCH(QByteArray, content);
    // A different name from Path, written directly, so no record ever produced it.
    const QString path = m_folder.filePath(QStringLiteral("foreign"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Each case, whether empty, in another program's format or too large, reads as no pages.
    QCOMPARE(TOpenPagesRecord(path).Left(), QStringList());
}

QTEST_GUILESS_MAIN(TestOpenPagesRecord)
#include "tst_openpagesrecord.moc"
