/*
 * Starts the real program binary as separate processes and checks what its running window ended up
 * with by reading its open-pages record file. init gives each test a fresh temporary home with an
 * owner-only runtime folder. Start points HOME and the XDG folders into that home, defaults to the
 * offscreen platform and keeps every process in m_running. Later starts in the same test therefore
 * share the first one's folders, and cleanup kills whatever is still running. Tests poll OpenPages
 * with long timeouts, since the window starts and takes hand-offs asynchronously.
 */
#include "core/OpenPagesRecord.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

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
    void handedOverBookmarkletsRunNowhere();
    void privatePagesOpenInAPrivateWindow();
    void rootIsRefusedWithoutTheSandboxSwitchedOff_data();
    void rootIsRefusedWithoutTheSandboxSwitchedOff();
    void optionsPrintAndEnd_data();
    void optionsPrintAndEnd();

private:
    QProcess *Start(const QStringList &Arguments,
                    const QProcessEnvironment &Environment = SuiteEnvironment());
    // The engine's sandbox refuses root: the suite switches it off for itself when run as root.
    static QProcessEnvironment SuiteEnvironment();
    QStringList OpenPages() const;
    QString Page(const QString &Name, const QByteArray &Content);

    // Replaced in init for every test function. The previous temporary folder is removed with the
    // old object, so records and pages never carry from one test to the next.
    std::unique_ptr<QTemporaryDir> m_home;
    // The processes are owned here and deleted in cleanup, so one left running after a failed
    // check is still ended.
    QList<QProcess *> m_running;
};

void TestProgramStart::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("runtime")));
    // The XDG base directory spec expects the runtime folder to be readable, writable and
    // enterable by its owner alone.
    QFile::setPermissions(m_home->filePath(QStringLiteral("runtime")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgramStart::cleanup()
{
    // Processes that already exited are killed harmlessly. Each is given up to 10 s to finish
    // before it is deleted.
    for (QProcess *process : std::as_const(m_running)) {
        process->kill();
        process->waitForFinished(10000);
        delete process;
    }
    m_running.clear();
}

QProcessEnvironment TestProgramStart::SuiteEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An effective user id of 0 means root.
    if (geteuid() == 0)
        environment.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
    return environment;
}

QProcess *TestProgramStart::Start(const QStringList &Arguments,
                                  const QProcessEnvironment &Environment)
{
    auto *process = new QProcess;
    QProcessEnvironment environment = Environment;
    const QString home = m_home->path();
    // Data, config, cache and runtime folders all go under the test's home, so the program never
    // touches the real user's files. Every start in one test sees the same folders.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    // The caller's environment decides this. The display-less start sets an unknown platform on
    // purpose, and any other caller gets offscreen.
    if (!Environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process->setProcessEnvironment(environment);
    process->setWorkingDirectory(home);
    process->start(QStringLiteral(KORVANI_PROGRAM), Arguments);
    m_running.append(process);
    return process;
}

QStringList TestProgramStart::OpenPages() const
{
    // The record's path follows the XDG_DATA_HOME that Start sets, under the program's own folder.
    return TOpenPagesRecord(m_home->filePath(QStringLiteral("data/Korvani/open-pages"))).Left();
}

// The file is written into the home, which is also each process's working folder, so a bare name
// like "first.html" given as an argument names this same file. An empty string is returned if it
// cannot be opened.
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
    // The shortcut is recorded as the address it holds, third, not as the .url file itself.
    Page(QStringLiteral("third.url"), "[InternetShortcut]\r\nURL=" + third.toUtf8() + "\r\n");

    // A file named relative to the working folder, as a terminal gives it.
    QProcess *running = Start({QStringLiteral("first.html")});
    // 60 s allows for the first window's engine to start.
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), QStringList{first}, 60000);

    // The second start must exit normally with code 0 after handing over. The record then lists
    // first, second and third in the order given, while the first process keeps running.
    QProcess *later = Start({second, QStringLiteral("third.url")});
    QVERIFY(later->waitForFinished(30000));
    QCOMPARE(later->exitStatus(), QProcess::NormalExit);
    QCOMPARE(later->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), (QStringList{first, second, third}), 60000);
    QCOMPARE(running->state(), QProcess::Running);

    // Handing over needs no display: a start where none can be shown still gets its page there.
    const QString fourth = Page(QStringLiteral("fourth.html"), "<title>Fourth</title>");
    QProcessEnvironment nowhere = SuiteEnvironment();
    nowhere.remove(QStringLiteral("DISPLAY"));
    nowhere.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // With no display variables and an unknown platform, the start could not open any window of
    // its own. Exit code 0 and fourth in the record show it only handed its page over.
    nowhere.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    QProcess *displayless = Start({fourth}, nowhere);
    QVERIFY(displayless->waitForFinished(30000));
    QCOMPARE(displayless->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), (QStringList{first, second, third, fourth}), 60000);
}

void TestProgramStart::handedOverBookmarkletsRunNowhere()
{
    const QString first = Page(QStringLiteral("first.html"), "<title>First</title>");
    const QString second = Page(QStringLiteral("second.html"), "<title>Second</title>");
    const QString third = Page(QStringLiteral("third.html"), "<title>Third</title>");
    const QString elsewhere = Page(QStringLiteral("elsewhere.html"), "<title>Elsewhere</title>");
    // What a downloaded shortcut would hold: it takes the page in front somewhere else.
    Page(QStringLiteral("taken.url"),
         "[InternetShortcut]\r\nURL=javascript:location.href='" + elsewhere.toUtf8() + "'\r\n");
    QProcess *running = Start({QStringLiteral("first.html")});
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), QStringList{first}, 60000);

    QProcess *later = Start(
        {QStringLiteral("taken.url"),
         QStringLiteral("javascript:location.href='") + elsewhere + QLatin1Char('\''), second});
    QVERIFY(later->waitForFinished(30000));
    QCOMPARE(later->exitCode(), 0);
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), (QStringList{first, second}), 60000);
    // One more hand-off through the same window: whatever the first asked has been done by then.
    QProcess *last = Start({third});
    QVERIFY(last->waitForFinished(30000));
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), (QStringList{first, second, third}), 60000);
    QCOMPARE(running->state(), QProcess::Running);
}

void TestProgramStart::privatePagesOpenInAPrivateWindow()
{
    // The private page shows it is asked for by connecting to the test; the program's window
    // never records it among its pages.
    QTcpServer asked;
    // The server listens on a free localhost port. A pending connection proves a private window
    // was opened and went to fetch the secret address.
    QVERIFY(asked.listen(QHostAddress::LocalHost));
    const QString first = Page(QStringLiteral("first.html"), "<title>First</title>");
    const QString secret = QStringLiteral("http://127.0.0.1:%1/secret").arg(asked.serverPort());

    QProcess *running = Start({first});
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), QStringList{first}, 60000);
    QProcess *later = Start({QStringLiteral("--private"), secret});
    QVERIFY(later->waitForFinished(30000));
    QCOMPARE(later->exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(asked.hasPendingConnections(), 60000);
    // A usual page handed over after it is recorded beside the first alone.
    const QString third = Page(QStringLiteral("third.html"), "<title>Third</title>");
    QProcess *usual = Start({third});
    QVERIFY(usual->waitForFinished(30000));
    // The private address never enters the record. Only first and third appear, even after a later
    // ordinary hand-off.
    QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), (QStringList{first, third}), 60000);
    QCOMPARE(running->state(), QProcess::Running);
}

void TestProgramStart::rootIsRefusedWithoutTheSandboxSwitchedOff_data()
{
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("refused");
    // An empty flag list must be refused. "--no-sandboxing" is refused too, so only the whole flag
    // "--no-sandbox" counts, not a name that merely begins with it.
    QTest::newRow("nothing switched off") << QString() << true;
    QTest::newRow("a flag among others, not the sandbox")
        << QStringLiteral("--disable-gpu --no-sandboxing") << true;
    QTest::newRow("engine flags") << QStringLiteral("--disable-gpu --no-sandbox") << false;
}

void TestProgramStart::rootIsRefusedWithoutTheSandboxSwitchedOff()
{
    if (geteuid() != 0)
        QSKIP("only root is refused the engine's sandbox");
    QFETCH(QString, flags);
    QFETCH(bool, refused);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The suite's own switch is removed, so only the flags in this row decide whether root may
    // start.
    environment.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), flags);
    const QString page = Page(QStringLiteral("page.html"), "<title>Page</title>");
    QProcess *process = Start({page}, environment);
    if (!refused) {
        QTRY_COMPARE_WITH_TIMEOUT(OpenPages(), QStringList{page}, 60000);
        return;
    }
    QVERIFY(process->waitForFinished(30000));
    // A refused start exits with code 1 and names both the reason and the environment variable
    // that would allow it. It writes no open-pages record.
    QCOMPARE(process->exitCode(), 1);
    const QString errors = QString::fromLocal8Bit(process->readAllStandardError());
    QVERIFY2(errors.contains(QStringLiteral("不能以 root 身份运行"))
                 && errors.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX=1")),
             qPrintable(errors));
    QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("data/Korvani/open-pages"))));
}

void TestProgramStart::optionsPrintAndEnd_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("printed");
    QTest::newRow("--help") << QStringLiteral("--help") << 0 << QStringLiteral("用法：korvani");
    QTest::newRow("--version") << QStringLiteral("--version") << 0 << QStringLiteral("Korvani 0.");
    // Help and version end with code 0. An unknown option ends with code 2 and is named in the
    // message.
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
    // These options end the program before any window opens, so no open-pages record is written.
    QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("data/Korvani/open-pages"))));
}

// The test process itself needs no GUI; only the programs it starts show windows.
QTEST_GUILESS_MAIN(TestProgramStart)
#include "tst_programstart.moc"
