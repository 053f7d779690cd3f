#include "core/OpenPagesRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

// The program itself, started as a desktop or a terminal starts it: with addresses, a shortcut,
// a second time while it runs, and with options. What its window opened is read from the record
// of open pages that it keeps in its data folder.
class TestProgramStart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void laterStartsHandTheirPagesToTheRunningWindow();
    void optionsPrintAndEnd_data();
    void optionsPrintAndEnd();

private:
    QProcess *Start(const QStringList &Arguments);
    QStringList OpenPages() const;
    QString Page(const QString &Name, const QByteArray &Content);

    std::unique_ptr<QTemporaryDir> m_home;
    QList<QProcess *> m_running;
};

void TestProgramStart::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("runtime")));
    QFile::setPermissions(m_home->filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgramStart::cleanup()
{
    for (QProcess *process : std::as_const(m_running)) {
        process->kill();
        process->waitForFinished(10000);
        delete process;
    }
    m_running.clear();
}

QProcess *TestProgramStart::Start(const QStringList &Arguments)
{
    auto *process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString home = m_home->path();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(home);
    process->start(QStringLiteral(KORVANI_PROGRAM), Arguments);
    m_running.append(process);
    return process;
}

QStringList TestProgramStart::OpenPages() const
{
    return TOpenPagesRecord(m_home->filePath(QStringLiteral("data/Korvani/open-pages"))).Left();
}

QString TestProgramStart::Page(const QString &Name, const QByteArray &Content)
{
    QFile file(m_home->filePath(Name));
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(Content);
    return QUrl::fromLocalFile(file.fileName()).toString();
}

void TestProgramStart::laterStartsHandTheirPagesToTheRunningWindow()
{
    const QString first = Page(QStringLiteral("first.html"), "<title>First</title>");
    const QString second = Page(QStringLiteral("second.html"), "<title>Second</title>");
    const QString third = Page(QStringLiteral("third.html"), "<title>Third</title>");
    Page(QStringLiteral("third.url"), "[InternetShortcut]\r\nURL=" + third.toUtf8() + "\r\n");

    // A file named relative to the working folder, as a terminal gives it.
    QProcess *running = Start({QStringLiteral("first.html")});
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), QStringList{first}, 60000);

    QProcess *later = Start({second, QStringLiteral("third.url")});
    QVERIFY(later->waitForFinished(30000));
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), (QStringList{first, second, third}), 60000);
    QCOMPARE(running->state(), QProcess::Running);
}

void TestProgramStart::optionsPrintAndEnd_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("printed");
    QTest::newRow("--help") << QStringLiteral("--help") << 0 << QStringLiteral("用法：korvani");
    QTest::newRow("--version") << QStringLiteral("--version") << 0 << QStringLiteral("Korvani 0.");
    QTest::newRow("unknown") << QStringLiteral("--frobnicate") << 2
                             << QStringLiteral("未知的选项“--frobnicate”");
}

void TestProgramStart::optionsPrintAndEnd()
{
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QString, printed);
    QProcess *process = Start({option});
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitCode(), exitCode);
    const QString output =
        QString::fromLocal8Bit(process->readAllStandardOutput() + process->readAllStandardError());
    QVERIFY2(output.contains(printed), qPrintable(output));
    QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("data/Korvani/open-pages"))));
}

QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
