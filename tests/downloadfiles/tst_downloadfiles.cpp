/*
 * Checks DownloadFiles on real files in temporary folders. SafeName turns a suggested name into
 * one with no folder parts or leading dot. TemporaryPath gives the ".part" name a download is
 * written to, and FreePath gives a numbered variant when a name is taken. Complete moves the
 * finished file to the chosen name, or to a free variant when the name appeared and replacing
 * wasn't agreed. It returns the final path, or an empty string when nothing could be moved.
 */
#include "platform/downloadfiles/DownloadFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool WriteFile(const QString &Path, const QByteArray &Content)
{
    QFile file(Path);
    // True only when the file opens and every byte is written.
    return file.open(QIODevice::WriteOnly) && file.write(Content) == Content.size();
}

QByteArray ReadFile(const QString &Path)
{
    QFile file(Path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The names a download's file takes, and its move to the chosen name once complete.
class TestDownloadFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void suggestedNamesAreMadeSafe_data();
    void suggestedNamesAreMadeSafe();
    void temporaryAndFreeNamesAvoidTakenOnes_data();
    void temporaryAndFreeNamesAvoidTakenOnes();
    void completeMovesWithoutReplacingUnasked_data();
    void completeMovesWithoutReplacingUnasked();
    void completeThatCannotMoveLeavesNothing();
};

void TestDownloadFiles::suggestedNamesAreMadeSafe_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QStringLiteral("报告.pdf") << QStringLiteral("报告.pdf");
    // Each '/' becomes '_', and so does a leading '.', so "../../etc/passwd" gives
    // "_._.._etc_passwd" and cannot leave the folder.
    QTest::newRow("parent folder")
        << QStringLiteral("../../etc/passwd") << QStringLiteral("_._.._etc_passwd");
    QTest::newRow("absolute") << QStringLiteral("/tmp/x.bin") << QStringLiteral("_tmp_x.bin");
    QTest::newRow("hidden") << QStringLiteral(".bashrc") << QStringLiteral("_bashrc");
    // An empty suggestion gives the fixed name "未命名".
    QTest::newRow("empty") << QString() << QStringLiteral("未命名");
}

void TestDownloadFiles::suggestedNamesAreMadeSafe()
{
    QFETCH(QString, suggested);
    QFETCH(QString, name);
    QCOMPARE(DownloadFiles::SafeName(suggested), name);
}

void TestDownloadFiles::temporaryAndFreeNamesAvoidTakenOnes_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("temporary");
    QTest::addColumn<QString>("free");
    QTest::newRow("nothing taken") << QStringList() << QStringLiteral("a.zip")
                                   << QStringLiteral("a.zip.part") << QStringLiteral("a.zip");
    // With "a.zip.part" taken, the temporary name is numbered before ".part", giving "a.zip
    // (2).part". The free name is numbered before the extension and skips the taken "(2)" to reach
    // "a (3).zip".
    QTest::newRow("name and temporary name taken")
        << QStringList{QStringLiteral("a.zip"), QStringLiteral("a.zip.part"),
                       QStringLiteral("a (2).zip")}
        << QStringLiteral("a.zip") << QStringLiteral("a.zip (2).part")
        << QStringLiteral("a (3).zip");
    // Without an extension, the number goes at the end.
    QTest::newRow("no extension") << QStringList{QStringLiteral("README")}
                                  << QStringLiteral("README") << QStringLiteral("README.part")
                                  << QStringLiteral("README (2)");
    // A hidden name is made safe first, so both names derive from "_profile". That name is free
    // even though ".profile" is taken.
    QTest::newRow("hidden name") << QStringList{QStringLiteral(".profile")}
                                 << QStringLiteral(".profile") << QStringLiteral("_profile.part")
                                 << QStringLiteral("_profile");
}

void TestDownloadFiles::temporaryAndFreeNamesAvoidTakenOnes()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, chosen);
    QFETCH(QString, temporary);
    QFETCH(QString, free);
    QTemporaryDir folder;
    for (const QString &name : taken)
        QVERIFY(WriteFile(folder.filePath(name), "old"));
    const QString path = folder.filePath(chosen);
    QCOMPARE(DownloadFiles::TemporaryPath(path), folder.filePath(temporary));
    QCOMPARE(DownloadFiles::FreePath(path), folder.filePath(free));
}

void TestDownloadFiles::completeMovesWithoutReplacingUnasked_data()
{
    QTest::addColumn<bool>("existing");
    QTest::addColumn<bool>("replace");
    QTest::addColumn<QString>("kept");
    QTest::newRow("free name") << false << false << QStringLiteral("a.bin");
    QTest::newRow("replace agreed") << true << true << QStringLiteral("a.bin");
    // The name was filled while the download ran and replacing wasn't agreed. The download goes to
    // "a (2).bin", and the old file keeps its bytes.
    QTest::newRow("appeared meanwhile") << true << false << QStringLiteral("a (2).bin");
}

void TestDownloadFiles::completeMovesWithoutReplacingUnasked()
{
    QFETCH(bool, existing);
    QFETCH(bool, replace);
    QFETCH(QString, kept);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a.bin"));
    if (existing)
        QVERIFY(WriteFile(path, "old"));
    const QString temporary = DownloadFiles::TemporaryPath(path);
    QVERIFY(WriteFile(temporary, "new bytes"));

    QCOMPARE(DownloadFiles::Complete(temporary, path, replace), folder.filePath(kept));
    QCOMPARE(ReadFile(folder.filePath(kept)), QByteArray("new bytes"));
    // In every case the temporary file is gone afterwards.
    QVERIFY(!QFile::exists(temporary));
    if (existing && !replace)
        QCOMPARE(ReadFile(path), QByteArray("old"));
}

void TestDownloadFiles::completeThatCannotMoveLeavesNothing()
{
    QTemporaryDir folder;
    // A folder in the way of the chosen name: no file can take it.
    const QString path = folder.filePath(QStringLiteral("taken"));
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("taken")));
    // The folder in the way also holds a subfolder, so it is not empty.
    QVERIFY(QDir(path).mkdir(QStringLiteral("inside")));
    const QString temporary = DownloadFiles::TemporaryPath(path);
    QVERIFY(WriteFile(temporary, "new bytes"));
    // Even with replacing agreed, the move fails and Complete returns an empty string.
    QCOMPARE(DownloadFiles::Complete(temporary, path, true), QString());
    QVERIFY(!QFile::exists(temporary));
    // The temporary file is deleted as well, so no plain file is left in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestDownloadFiles)
#include "tst_downloadfiles.moc"
