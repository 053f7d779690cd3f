/*
 * Drives CommandLine::Parse with argument lists and checks what it returns: the addresses it
 * resolves, whether it ends with an exit status, and the error or help text it gathers.
 * initTestCase writes the fixture files once into a temporary folder, and every test uses that
 * folder as the working folder. Data rows write "@" for that folder, and the test swaps in the
 * real path in both the arguments and the expected addresses before parsing. The private-window
 * test also passes each request through HandOffMessage and HandedRequest, so the flag and the
 * addresses must survive being sent on to a window that is already running.
 */
#include "app/commandline/CommandLine.h"

#include <QTemporaryDir>
#include <QTest>

// The command line as a person types it in a terminal or a desktop hands it over: a table of
// arguments in a folder holding a page, a shortcut and a shortcut without an address.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void parse_data();
    void parse();
    void versionAndHelpPrintAndEnd();
    void privatePagesAreHandedOverAsPrivate_data();
    void privatePagesAreHandedOverAsPrivate();

private:
    void Write(const QString &Name, const QByteArray &Content);
    // Lives as long as the test object, so the files written in initTestCase are there for every
    // row of every test.
    QTemporaryDir m_folder;
};

// A failing QVERIFY here returns only from this helper, so the calling test goes on to its own
// checks, but the failure is still recorded.
void TestCommandLine::Write(const QString &Name, const QByteArray &Content)
{
    QFile file(m_folder.filePath(Name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Content);
}

void TestCommandLine::initTestCase()
{
    QVERIFY(m_folder.isValid());
    Write(QStringLiteral("page.html"), "<title>x</title>");
    // The suffix is in upper case to show it is matched in any case. The line ends are CRLF.
    Write(QStringLiteral("News.URL"), "[InternetShortcut]\r\nURL=http://127.0.0.1:8080/news\r\n");
    // Holds the section but no URL key, which is the shortcut the parser must skip and name in its
    // errors.
    Write(QStringLiteral("empty.url"), "[InternetShortcut]\r\n");
    // Starts with a dash, so it can only be opened as a file after "--".
    Write(QStringLiteral("-dash.html"), "");
    Write(QStringLiteral("新闻.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1:8080/news\r\n");
}

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("addresses"); // "@" stands for the test's folder
    QTest::addColumn<int>("exitStatus"); // -1: the window opens
    // When empty, no error text is expected at all. Otherwise it is a piece of text the errors
    // must contain.
    QTest::addColumn<QString>("errorHolds");

    const auto list = [](std::initializer_list<const char *> Items) {
        QStringList result;
        for (const char *item : Items)
            result.append(QString::fromUtf8(item));
        return result;
    };
    QTest::newRow("nothing: the usual blank page")
        << QStringList() << QStringList() << -1 << QString();
    QTest::newRow("addresses as typed, in order")
        << list({"example.com", "127.0.0.1:8080/a", "搜索 词"})
        << list({"example.com", "127.0.0.1:8080/a", "搜索 词"}) << -1 << QString();
    QTest::newRow("a file of the working folder opens as a file")
        << list({"page.html"}) << list({"@/page.html"}) << -1 << QString();
    QTest::newRow("a shortcut opens its address, whatever the case of its suffix")
        << list({"News.URL", "page.html"}) << list({"http://127.0.0.1:8080/news", "@/page.html"})
        << -1 << QString();
    QTest::newRow("a shortcut without an address is skipped with a word")
        << list({"empty.url", "page.html"}) << list({"@/page.html"}) << -1
        << QStringLiteral("empty.url");
    QTest::newRow("a desktop's file:// address of a shortcut opens its address")
        << list({"file://@/%E6%96%B0%E9%97%BB.url", "file://@/page.html"})
        << list({"http://127.0.0.1:8080/news", "@/page.html"}) << -1 << QString();
    QTest::newRow("a file:// address of no file is left as it is")
        << list({"file://@/gone.url"}) << list({"file://@/gone.url"}) << -1 << QString();
    QTest::newRow("an address that looks like a shortcut is still an address")
        << list({"http://127.0.0.1/x.url"}) << list({"http://127.0.0.1/x.url"}) << -1 << QString();
    QTest::newRow("after --, a dash is a name")
        << list({"--", "-dash.html", "--help"}) << list({"@/-dash.html", "--help"}) << -1
        << QString();
    // "--webEngineArgs" and everything after it are dropped without an error, not reported as
    // unknown options.
    QTest::newRow("the engine's own switches are not ours")
        << list({"page.html", "--webEngineArgs", "--remote-debugging-port=9"})
        << list({"@/page.html"}) << -1 << QString();
    // Even the valid page.html before the unknown option is dropped: a finished request carries no
    // addresses.
    QTest::newRow("an unknown option ends with status 2")
        << list({"page.html", "--frobnicate"}) << QStringList() << 2
        << QStringLiteral("--frobnicate");
    QTest::newRow("a lone dash is an unknown option too")
        << list({"-x"}) << QStringList() << 2 << QStringLiteral("-x");
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, addresses);
    QFETCH(int, exitStatus);
    QFETCH(QString, errorHolds);
    // The swap happens after fetching, so one data row works with whatever path the temporary
    // folder gets on this run.
    addresses.replaceInStrings(QStringLiteral("@"), m_folder.path());
    arguments.replaceInStrings(QStringLiteral("@"), m_folder.path());

    const CommandLine::Request request = CommandLine::Parse(arguments, m_folder.path());
    // An exitStatus of -1 means the parse must not finish, and the status is compared only when it
    // did finish.
    QCOMPARE(request.finished, exitStatus >= 0);
    if (request.finished)
        QCOMPARE(request.exitStatus, exitStatus);
    QCOMPARE(request.addresses, addresses);
    // This checks both directions. With an empty errorHolds there must be no errors, and the next
    // line then passes trivially, because any string contains the empty string.
    QCOMPARE(request.errors.isEmpty(), errorHolds.isEmpty());
    QVERIFY2(request.errors.contains(errorHolds), qPrintable(request.errors));
}

void TestCommandLine::privatePagesAreHandedOverAsPrivate_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("privateWindow");
    QTest::addColumn<QStringList>("addresses");

    const QString address = QStringLiteral("127.0.0.1:8080/a");
    QTest::newRow("the usual window") << QStringList{address} << false << QStringList{address};
    QTest::newRow("--private before the addresses")
        << QStringList{QStringLiteral("--private"), address} << true << QStringList{address};
    QTest::newRow("--private after them, without any")
        << QStringList{QStringLiteral("--private")} << true << QStringList();
    // After "--", "--private" is a file name. It resolves to its full path in the folder, and the
    // window stays an ordinary one.
    QTest::newRow("after --, a name")
        << QStringList{QStringLiteral("--"), QStringLiteral("--private")} << false
        << QStringList{m_folder.filePath(QStringLiteral("--private"))};
}

void TestCommandLine::privatePagesAreHandedOverAsPrivate()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, privateWindow);
    QFETCH(QStringList, addresses);
    // Written again for every row, because the "--" row needs the file to exist to resolve it as a
    // file. Opening it WriteOnly replaces the earlier content.
    Write(QStringLiteral("--private"), "<p>a page named like the option</p>");

    const CommandLine::Request request = CommandLine::Parse(arguments, m_folder.path());
    QVERIFY(!request.finished);
    QCOMPARE(request.privateWindow, privateWindow);
    QCOMPARE(request.addresses, addresses);
    // What the running window reads back from the message a later start sends it.
    const CommandLine::Request handed =
        CommandLine::HandedRequest(CommandLine::HandOffMessage(request));
    QCOMPARE(handed.privateWindow, privateWindow);
    QCOMPARE(handed.addresses, addresses);
}

void TestCommandLine::versionAndHelpPrintAndEnd()
{
    // Help ends the run even with an address after the option, and that address is not returned.
    for (const char *option : {"-h", "--help"}) {
        const CommandLine::Request help = CommandLine::Parse(
            {QString::fromLatin1(option), QStringLiteral("page.html")}, m_folder.path());
        QVERIFY(help.finished);
        QCOMPARE(help.exitStatus, 0);
        QVERIFY2(help.output.contains(QStringLiteral("用法：korvani")), qPrintable(help.output));
        QVERIFY(help.addresses.isEmpty());
    }
    for (const char *option : {"-v", "--version"}) {
        const CommandLine::Request version =
            CommandLine::Parse({QString::fromLatin1(option)}, m_folder.path());
        QVERIFY(version.finished);
        QCOMPARE(version.exitStatus, 0);
        // Only the prefix is compared, so the check holds for any version number after "0.".
        QVERIFY2(version.output.startsWith(QStringLiteral("Korvani 0.")),
                 qPrintable(version.output));
    }
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
