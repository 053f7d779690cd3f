/*
 * Tests TFrmWeb against a shell that records each call a page makes. Every page is opened through
 * Open with a host built from the fixture's window area, profile, shell, config and settings.
 * Tests then load real files or fire engine signals through TPageEngineDoor::Browser and compare
 * the recorded calls; cleanup deletes every page before the shell and profile go.
 */
#include "page/U_WebForm.h"
#include "page/userconfig/U_UserConfig.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/shell/EngineEnvironment.h"
#include "platform/shell/InternetSettings.h"
#include "support/PageEngineDoor.h"
#include "support/TestMain.h"

#include <QMdiArea>
#include <QSignalSpy>

namespace {

// A shell that writes down every call a page makes, in order, so the page's side of the two
// contracts can be checked call by call.
class RecordingShell : public IMainUiHandler, public IPageTabHandler, public IPageShell
{
public:
    // Each entry is the method name plus its arguments as text, so tests compare or filter the
    // list as strings.
    QStringList Calls;
    QMdiArea MdiClient;
    // Pages in tab order: AddPageTab appends and returns the new index, RemovePageTab drops the
    // page, and cleanup deletes whatever is left.
    QList<TFrmWeb *> Pages;
    // Set by init to TestWebForm::Open; OpenPage calls it, so it must be set before any page asks
    // for a new one.
    std::function<TFrmWeb *(const QString &, bool)> Opener;

    virtual ~RecordingShell() = default;

    void ActivePageChanged() override { Calls << QStringLiteral("ActivePageChanged"); }
    void SetProgress(int Value) override { Calls << QStringLiteral("SetProgress %1").arg(Value); }
    void SetAddressText(const QString &Address) override
    {
        Calls << QStringLiteral("SetAddressText ") + Address;
    }
    void SetStatusText(const QString &Text) override
    {
        Calls << QStringLiteral("SetStatusText ") + Text;
    }
    void CommandStateChanged(TCommandState Command, bool Enabled) override
    {
        Calls << QStringLiteral("CommandStateChanged %1 %2").arg(int(Command)).arg(Enabled);
    }
    IPageTabHandler *GetTabHandler() override { return this; }

    int AddPageTab(const QString &Caption, TFrmWeb *Page) override
    {
        Calls << QStringLiteral("AddPageTab ") + Caption;
        Pages << Page;
        return int(Pages.size()) - 1;
    }
    void RemovePageTab(TFrmWeb *Page) override
    {
        Calls << QStringLiteral("RemovePageTab");
        Pages.removeOne(Page);
    }
    void SetPageTabImage(TFrmWeb *, int ImageIndex) override
    {
        Calls << QStringLiteral("SetPageTabImage %1").arg(ImageIndex);
    }
    int PageTabCount() override { return int(Pages.size()); }
    void SetPageTabCaption(TFrmWeb *, const QString &Caption) override
    {
        Calls << QStringLiteral("SetPageTabCaption ") + Caption;
    }
    QString GetPageTabCaption(TFrmWeb *) override { return QString(); }

    TFrmWeb *OpenPage(const QString &Address, bool Activate) override
    {
        return Opener(Address, Activate);
    }
    void RunCommand(TCommandId Command) override
    {
        Calls << QStringLiteral("RunCommand %1").arg(int(Command));
    }
};

} // namespace

class TestWebForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void constructionTalksToTheShellInOrder();
    void backgroundPageUpdatesOnlyItsOwnTab();
    void progressSendsATabImageOnlyWhenTheLevelChanges_data();
    void progressSendsATabImageOnlyWhenTheLevelChanges();
    void activePageMirrorsStatusProgressAndCommands();
    void untitledDocumentIsTitledByTheEngine();
    void destructionRemovesTheTab();
    void renderersShareTheThreadHeapLimit();

private:
    TFrmWeb *Open(const QString &Address, bool Activate);
    QUrl WriteFile(const QString &name, const QByteArray &content);

    std::unique_ptr<BrowserProfile> m_profile;
    std::unique_ptr<RecordingShell> m_shell;
    QTemporaryDir m_files;
    TUserConfig m_config;
    // Built from m_files, which is declared above it and so is created first; moving this field
    // above m_files would hand it a path from an uninitialised dir.
    InternetSettings m_settings{m_files.filePath(QStringLiteral("internet.ini"))};
};

void TestWebForm::init()
{
    m_profile = std::make_unique<BrowserProfile>();
    m_shell = std::make_unique<RecordingShell>();
    // Pages opened by a page come back through Open, so they share this test's host and end up in
    // Pages.
    m_shell->Opener = [this](const QString &address, bool activate) {
        return Open(address, activate);
    };
    m_shell->MdiClient.resize(600, 400);
    m_shell->MdiClient.show();
    // Pages are placed in MdiClient, so it is shown and exposed before any test opens one.
    QVERIFY(QTest::qWaitForWindowExposed(&m_shell->MdiClient));
}

void TestWebForm::cleanup()
{
    // std::exchange empties Pages before the deletes, so the RemovePageTab each page makes as it
    // goes edits the empty member, not the list being walked; pages go before the shell and
    // profile they were built on.
    qDeleteAll(std::exchange(m_shell->Pages, {}));
    m_shell.reset();
    m_profile.reset();
    QCOMPARE(TestSupport::TakeErrorReports(), QStringList());
}

TFrmWeb *TestWebForm::Open(const QString &Address, bool Activate)
{
    const TPageHost host{&m_shell->MdiClient, m_profile->Profile(), m_shell.get(), &m_config,
                         &m_settings};
    // The new page reports itself through AddPageTab while it is built, which is how it lands in
    // Pages for cleanup to delete.
    return new TFrmWeb(Address, Activate, m_shell.get(), host);
}

QUrl TestWebForm::WriteFile(const QString &name, const QByteArray &content)
{
    QFile file(m_files.filePath(name));
    // A short write counts as failure too; qFatal stops the run rather than testing against a
    // missing page.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("could not write a test page");
    return QUrl::fromLocalFile(file.fileName());
}

void TestWebForm::constructionTalksToTheShellInOrder()
{
    TFrmWeb *page = Open(QStringLiteral("http://127.0.0.1:9/start.html"), true);

    // The tab is added and the page made active before its caption and address are sent; anything
    // after the fourth call is left unchecked.
    QCOMPARE(m_shell->Calls.mid(0, 3),
             (QStringList{QStringLiteral("AddPageTab http://127.0.0.1:9/start.html"),
                          QStringLiteral("ActivePageChanged"),
                          QStringLiteral("SetPageTabCaption http://127.0.0.1:9/start.html")}));
    QCOMPARE(m_shell->Calls.value(3),
             QStringLiteral("SetAddressText http://127.0.0.1:9/start.html"));
    QVERIFY(page->IsShown());
    QVERIFY(page->IsActive());
    QCOMPARE(page->GetPageUrl(), QStringLiteral("http://127.0.0.1:9/start.html"));
}

void TestWebForm::backgroundPageUpdatesOnlyItsOwnTab()
{
    TFrmWeb *front = Open(QStringLiteral("about:blank"), true);
    TFrmWeb *back = Open(QStringLiteral("about:blank"), false);
    QVERIFY(!back->IsShown());
    // Both pages first finish their about:blank load (Progress -1); without the wait those reports
    // could land after Calls is cleared.
    QVERIFY(
        TestSupport::WaitUntil([&] { return front->Progress() == -1 && back->Progress() == -1; },
                               TestSupport::LoadTimeoutMs));
    const QUrl url = WriteFile(QStringLiteral("b.html"), "<title>Back page</title>");
    QSignalSpy loaded(back, &TFrmWeb::DocumentComplete);
    m_shell->Calls.clear();

    back->NavigatePage(url.toString(), false);
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    // These fire the engine's signals straight at the background page to see that it does not pass
    // them to the shell.
    Q_EMIT TPageEngineDoor::Browser(back)->StatusTextChange(QStringLiteral("hidden"));
    Q_EMIT TPageEngineDoor::Browser(back)->CommandStateChange(TCommandState::NavigateBack, true);

    // Anchored names of the shell-wide calls; Command matches CommandStateChanged but not
    // RunCommand.
    const QStringList shellWide = m_shell->Calls.filter(QRegularExpression(
        QStringLiteral("^(ActivePageChanged|SetProgress|SetAddressText|SetStatusText|Command)")));
    QCOMPARE(shellWide, QStringList());
    QVERIFY(m_shell->Calls.contains(QStringLiteral("SetPageTabCaption Back page")));
    QCOMPARE(back->TabImage(), 4);
}

void TestWebForm::progressSendsATabImageOnlyWhenTheLevelChanges_data()
{
    QTest::addColumn<QList<int>>("reports");
    QTest::addColumn<QStringList>("images");

    const auto images = [](std::initializer_list<int> levels) {
        QStringList calls;
        for (int level : levels)
            calls << QStringLiteral("SetPageTabImage %1").arg(level);
        return calls;
    };
    // Reports are (progress, max) pairs. From these rows: 1, 2 and 3 of 10 give levels 0, 1, 1; 7
    // of 10 gives 3; 10 and 25 of 10 give 4; -1 of 10000 gives 0 but -1 of 5 gives -1.
    QTest::newRow("first level 0 sends none") << QList<int>{1, 10} << images({});
    QTest::newRow("3 of 10, then the same level") << QList<int>{3, 10, 2, 10} << images({1});
    QTest::newRow("idle, then capped") << QList<int>{0, 10, 25, 10} << images({4});
    QTest::newRow("-1 of 5 goes below 0") << QList<int>{-1, 5} << images({-1});
    QTest::newRow("a whole load") << QList<int>{2, 10, 5, 10, 7, 10, 10, 10, -1, 10000}
                                  << images({1, 2, 3, 4, 0});
}

void TestWebForm::progressSendsATabImageOnlyWhenTheLevelChanges()
{
    QFETCH(QList<int>, reports);
    QFETCH(QStringList, images);

    TFrmWeb *page = Open(QStringLiteral("about:blank"), false);
    QVERIFY(TestSupport::WaitUntil([page] { return page->Progress() == -1; },
                                   TestSupport::LoadTimeoutMs));
    // Completion sets image 4 and -1 of 10000 then brings it to 0, so every row starts from level
    // 0 and its first report only sends an image if the level differs.
    Q_EMIT TPageEngineDoor::Browser(page)->DocumentComplete(QUrl());
    QCOMPARE(page->TabImage(), 4);
    Q_EMIT TPageEngineDoor::Browser(page)->ProgressChange(-1, 10000);
    QCOMPARE(page->TabImage(), 0);
    m_shell->Calls.clear();

    for (int i = 0; i + 1 < reports.size(); i += 2)
        Q_EMIT TPageEngineDoor::Browser(page)->ProgressChange(reports.at(i), reports.at(i + 1));

    QCOMPARE(m_shell->Calls.filter(QStringLiteral("SetPageTabImage")), images);
    QCOMPARE(page->Progress(), reports.at(reports.size() - 2));
}

void TestWebForm::activePageMirrorsStatusProgressAndCommands()
{
    TFrmWeb *page = Open(QStringLiteral("about:blank"), true);
    QVERIFY(TestSupport::WaitUntil([page] { return page->Progress() == -1; },
                                   TestSupport::LoadTimeoutMs));
    m_shell->Calls.clear();

    Q_EMIT TPageEngineDoor::Browser(page)->StatusTextChange(QStringLiteral("正在打开"));
    Q_EMIT TPageEngineDoor::Browser(page)->ProgressChange(4200, 10000);
    Q_EMIT TPageEngineDoor::Browser(page)->CommandStateChange(TCommandState::UpdateCommands, true);

    // An active page sends each report to the shell-wide call before its own tab image;
    // UpdateCommands goes out as -1.
    QCOMPARE(m_shell->Calls,
             (QStringList{QStringLiteral("SetStatusText 正在打开"),
                          QStringLiteral("SetProgress 4200"), QStringLiteral("SetPageTabImage 2"),
                          QStringLiteral("CommandStateChanged -1 1")}));
}

void TestWebForm::untitledDocumentIsTitledByTheEngine()
{
    TFrmWeb *page = Open(QStringLiteral("about:blank"), true);
    const QUrl titled = WriteFile(QStringLiteral("titled.html"), "<title>Known title</title>");
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    // loaded is reused: wait returns on the next emission, so the second navigation needs no new
    // spy.
    page->NavigatePage(titled.toString(), false);
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageTitle(), QStringLiteral("Known title"));

    const QUrl untitled = WriteFile(QStringLiteral("untitled.html"), "<p>no title here</p>");
    page->NavigatePage(untitled.toString(), false);
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageUrl(), untitled.toString());
    // The engine names an untitled document after its address, so a tab never keeps the title
    // of the page it came from.
    QTRY_COMPARE(page->GetPageTitle(), QStringLiteral("untitled.html"));
    QVERIFY(m_shell->Calls.contains(QStringLiteral("SetPageTabCaption untitled.html")));
}

void TestWebForm::destructionRemovesTheTab()
{
    QPointer<TFrmWeb> page = Open(QStringLiteral("about:blank"), true);
    QVERIFY(page->SubWindow());
    m_shell->Calls.clear();

    // The page may be deleted after close returns, so the QPointer is polled until it goes null.
    page->close();
    QTRY_VERIFY(page.isNull());

    // Exactly one RemovePageTab, with no subwindow left in MdiClient and Pages emptied by it.
    QCOMPARE(m_shell->Calls.filter(QStringLiteral("RemovePageTab")).size(), 1);
    QCOMPARE(m_shell->MdiClient.subWindowList().size(), 0);
    QCOMPARE(m_shell->Pages.size(), 0);
}

void TestWebForm::renderersShareTheThreadHeapLimit()
{
    TFrmWeb *page = Open(QStringLiteral("about:blank"), true);
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    page->NavigatePage(WriteFile(QStringLiteral("p.html"), "<p>text</p>").toString(), false);
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    // The renderer runs as its own process once a page has loaded; its id is read from the engine
    // page behind TFrmWeb.
    const qint64 renderer = TPageEngineDoor::Browser(page)->page()->renderProcessPid();
    QVERIFY(renderer > 0);

    // /proc/<pid>/environ holds the renderer's start-up environment as NUL-separated NAME=value
    // entries.
    QFile environ(QStringLiteral("/proc/%1/environ").arg(renderer));
    if (!environ.open(QIODevice::ReadOnly))
        QSKIP("the sandbox keeps the renderer's environment from other processes");
    const QByteArray limit = qgetenv(EngineEnvironment::MallocArenaVariable);
    QVERIFY(!limit.isEmpty());
    // The renderer must carry the same arena variable and value as this test process.
    QVERIFY(environ.readAll().split('\0').contains(
        QByteArray(EngineEnvironment::MallocArenaVariable) + '=' + limit));
}

KORVANI_TEST_MAIN(TestWebForm)
#include "tst_webform.moc"
