/*
 * Qt Test cases that switch the shell's content options through its checkable actions and check
 * two things: the download flags the engine holds, and which paths the loopback server is asked
 * for. Each test gets a fresh server from init, holding routes for the content page and each of
 * its parts, and cleanup drops it before the shell's own cleanup. LoadServedPage records only the
 * requests a load adds. It waits until every part is either asked for or listed as refused. The
 * flag checks compare against PageDefault with the matching DLCTL bits cleared or set.
 */
#include "page/PageContent.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QSignalSpy>
#include <QWebEnginePage>

#include <algorithm>
#include <memory>
#include <optional>

using namespace DownloadControl;

// The six content options, seen from the server: what a page asks for once an option is off.
class TestContentOptions : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void optionsReachTheEngine_data();
    void optionsReachTheEngine();
    void mediaThatIsOffIsNeverAskedFor_data();
    void mediaThatIsOffIsNeverAskedFor();
    void soundsOffMutesThePage();
    void scriptsOffStopsPageScripts();
    void newPageStartsWithTheOptions();
    void backgroundPagesFollowTheOptions();

private:
    void SetOption(const char *command, bool allowed);
    // Loads the content page and waits until the engine has asked for everything in it but
    // Refused; Asked gets the paths it asked for. False when the page or a part never came.
    bool LoadServedPage(TFrmWeb *page, const QStringList &refused, QStringList &asked);

    // Made anew in init and reset in cleanup, so each test starts with its own server and routes.
    std::unique_ptr<LoopbackServer> m_server;
    // The engine offers the embedded applet, a type it cannot show, as a download: its save
    // question is cancelled.
    std::unique_ptr<TestSupport::ModalAnswers> m_saveQuestions;
};

namespace {
// One element for each content option (image, video, script, object and embed), plus an iframe
// that no option refuses, so it must be asked for on every load.
const QByteArray ContentPage = "<html><head><title>Content</title></head><body>"
                               "<img src='/picture.png'>"
                               "<video src='/clip.webm' autoplay muted></video>"
                               "<script src='/code.js'></script>"
                               "<object data='/control.html' type='text/html'></object>"
                               "<embed src='/applet.class'>"
                               "<iframe src='/frame.html'></iframe>"
                               "<p>end</p></body></html>";
// What the content page asks for with every option on.
const QStringList ContentParts{QStringLiteral("/content.html"), QStringLiteral("/picture.png"),
                               QStringLiteral("/clip.webm"),    QStringLiteral("/code.js"),
                               QStringLiteral("/control.html"), QStringLiteral("/applet.class"),
                               QStringLiteral("/frame.html")};

// Runs a script apart from the page's own, which works with the page's scripts switched off.
// The answer is kept apart from this function's locals, since it may come after a time-out.
QVariant RunIsolatedScript(TFrmWeb *page, const QString &script)
{
    const auto result = std::make_shared<std::optional<QVariant>>();
    page->Content().RunOwnScript(script, [result](const QVariant &value) { *result = value; });
    // On time-out a placeholder string comes back instead of a failure, so the caller's comparison
    // fails and shows a readable value.
    if (!TestSupport::WaitUntil([&result] { return result->has_value(); },
                                TestSupport::LoadTimeoutMs))
        return QStringLiteral("(no answer)");
    return **result;
}
} // namespace

void TestContentOptions::init()
{
    ShellTestCase::init();
    m_server = std::make_unique<LoopbackServer>();
    m_saveQuestions =
        std::make_unique<TestSupport::ModalAnswers>(QList<TestSupport::ModalAnswer>());
    m_server->AddRoute(QStringLiteral("/content.html"), "text/html", ContentPage);
    // The picture and media bodies are sixteen zero bytes: the tests only look at whether a path
    // was asked for, not whether the engine could show it.
    m_server->AddRoute(QStringLiteral("/picture.png"), "image/png", QByteArray(16, '\0'));
    m_server->AddRoute(QStringLiteral("/clip.webm"), "video/webm", QByteArray(16, '\0'));
    m_server->AddRoute(QStringLiteral("/code.js"), "text/javascript", "document.title = 'ran';");
    m_server->AddRoute(QStringLiteral("/control.html"), "text/html", "<p>control</p>");
    m_server->AddRoute(QStringLiteral("/frame.html"), "text/html", "<p>frame</p>");
    m_server->AddRoute(QStringLiteral("/applet.class"), "application/java", "x");
}

void TestContentOptions::cleanup()
{
    // Torn down in the reverse order of init, with the base class last.
    m_saveQuestions.reset();
    m_server.reset();
    ShellTestCase::cleanup();
}

// Triggers the action only when its checked state differs, so calling it twice with the same value
// changes nothing. A failing QCOMPARE returns only from this helper, and the test still records
// the failure.
void TestContentOptions::SetOption(const char *command, bool allowed)
{
    QAction *action = m_shell->Action(command);
    if (action->isChecked() != allowed)
        action->trigger();
    QCOMPARE(action->isChecked(), allowed);
}

bool TestContentOptions::LoadServedPage(TFrmWeb *page, const QStringList &refused,
                                        QStringList &asked)
{
    // Counting the log first lets asked hold just this load's requests, even when the page was
    // loaded before; for example, with 7 requests already logged, mid(7) keeps only the new ones.
    const int before = int(m_server->Requests().size());
    if (!ShellFixture::LoadAndWait(page, m_server->Url(QStringLiteral("/content.html")).toString()))
        return false;
    // Media and objects may be asked for a little after the document is complete.
    return TestSupport::WaitUntil(
        [&] {
            // Rebuilt on each poll, so the caller still gets the latest list when the wait ends on
            // time-out and returns false.
            asked = m_server->Requests().mid(before);
            return std::all_of(ContentParts.cbegin(), ContentParts.cend(),
                               [&](const QString &part) {
                                   // A refused path counts as done without being asked for, so a
                                   // working option does not make the wait run to its time-out.
                                   // Checking that refused paths are absent is left to the
                                   // callers.
                                   return refused.contains(part) || asked.contains(part);
                               });
        },
        TestSupport::LoadTimeoutMs);
}

void TestContentOptions::optionsReachTheEngine_data()
{
    QTest::addColumn<QString>("command");
    // The expected DownloadOptions once the option is off: pictures and video clear a DL bit,
    // while the other options add NO_ bits.
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("refused");

    // Besides the picture, /favicon.ico is refused. The first load waits until the icon has been
    // asked for, and the second load must not ask for it again.
    QTest::newRow("pictures") << "Ac_AllowImage" << (PageDefault & ~DLCTL_DLIMAGES)
                              << QStringList{QStringLiteral("/picture.png"),
                                             QStringLiteral("/favicon.ico")};
    QTest::newRow("video") << "Ac_AllowVideo" << (PageDefault & ~DLCTL_VIDEOS)
                           << QStringList{QStringLiteral("/clip.webm")};
    QTest::newRow("scripts") << "Ac_AllowScript" << (PageDefault | DLCTL_NO_SCRIPTS)
                             << QStringList{QStringLiteral("/code.js")};
    // ActiveX refuses both the object and the embed part, while Java refuses only the embed.
    QTest::newRow("ActiveX") << "Ac_AllowActivex"
                             << (PageDefault | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS)
                             << QStringList{QStringLiteral("/control.html"),
                                            QStringLiteral("/applet.class")};
    QTest::newRow("Java") << "Ac_AllowJava" << (PageDefault | DLCTL_NO_JAVA)
                          << QStringList{QStringLiteral("/applet.class")};
}

void TestContentOptions::optionsReachTheEngine()
{
    QFETCH(QString, command);
    QFETCH(int, flags);
    QFETCH(QStringList, refused);

    // First load with every option on, as the baseline.
    TFrmWeb *page = m_shell->Main().ActivePage();
    QStringList allowedRun;
    QVERIFY(LoadServedPage(page, {}, allowedRun));
    // The site's icon is asked for after the page is complete.
    for (const QString &path : refused) {
        QTRY_VERIFY2(m_server->Requests().contains(path),
                     qPrintable(path + QStringLiteral(" never asked for")));
    }
    // Replaced by the whole log so far, which also holds the icon. Every entry but the refused
    // ones and the icon must come back in the second run.
    allowedRun = m_server->Requests();

    // The temporary QByteArray lives to the end of the full expression, so the pointer stays valid
    // inside SetOption.
    SetOption(command.toLatin1().constData(), false);
    QCOMPARE(TPageEngineDoor::Browser(page)->DownloadOptions(), flags);
    QStringList refusedRun;
    // Passing the refused paths keeps the wait from stalling on parts that should never be asked
    // for.
    QVERIFY(LoadServedPage(page, refused, refusedRun));
    // Shows that the reload really reached the server, so the absence checks below mean something.
    QVERIFY(refusedRun.contains(QStringLiteral("/content.html")));
    for (const QString &path : refused)
        QVERIFY2(!refusedRun.contains(path), qPrintable(path + QStringLiteral(" was asked for")));
    for (const QString &path : allowedRun) {
        // The engine asks for a site's icon once, whatever the options.
        if (!refused.contains(path) && path != QLatin1String("/favicon.ico"))
            QVERIFY2(refusedRun.contains(path), qPrintable(path + QStringLiteral(" went missing")));
    }

    SetOption(command.toLatin1().constData(), true);
    // Switching back on must restore exactly PageDefault, not leave a bit behind.
    QCOMPARE(TPageEngineDoor::Browser(page)->DownloadOptions(), PageDefault);
}

void TestContentOptions::mediaThatIsOffIsNeverAskedFor_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("allowed");
    // Each row switches one medium off and expects the other to be asked for, so a page that asks
    // for nothing fails instead of passing.
    QTest::newRow("video off") << "Ac_AllowVideo"
                               << "/movie.webm"
                               << "/tune.ogg";
    QTest::newRow("sounds off") << "Ac_AllowBkSound"
                                << "/tune.ogg"
                                << "/movie.webm";
}

void TestContentOptions::mediaThatIsOffIsNeverAskedFor()
{
    QFETCH(QString, command);
    QFETCH(QString, refused);
    QFETCH(QString, allowed);
    // These routes are added here because the server is new for each test and init does not add
    // them.
    m_server->AddRoute(QStringLiteral("/media.html"), "text/html",
                       "<html><body><video src='/movie.webm'></video>"
                       "<audio src='/tune.ogg' autoplay></audio></body></html>");
    m_server->AddRoute(QStringLiteral("/movie.webm"), "video/webm", QByteArray(16, '\0'));
    m_server->AddRoute(QStringLiteral("/tune.ogg"), "audio/ogg", QByteArray(16, '\0'));
    // Switched off while the page waits in the background; it loads when shown.
    TFrmWeb *page = m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
    QVERIFY(ShellFixture::WaitForLoad(page));
    SetOption(command.toLatin1().constData(), false);
    page->ActivatePage();

    QVERIFY(
        ShellFixture::LoadAndWait(page, m_server->Url(QStringLiteral("/media.html")).toString()));
    // Waiting for the allowed medium first means the refused check runs after the page has started
    // asking for media.
    QTRY_VERIFY(m_server->Requests().contains(allowed));
    QVERIFY(!m_server->Requests().contains(refused));
}

void TestContentOptions::soundsOffMutesThePage()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    // The page starts unmuted, so the muting below comes from the option.
    QVERIFY(!TPageEngineDoor::Browser(page)->page()->isAudioMuted());
    SetOption("Ac_AllowBkSound", false);
    QVERIFY(TPageEngineDoor::Browser(page)->page()->isAudioMuted());
    // Switching sounds off also clears the background-sound download bit, besides muting.
    QCOMPARE(TPageEngineDoor::Browser(page)->DownloadOptions(), PageDefault & ~DLCTL_BGSOUNDS);
    SetOption("Ac_AllowBkSound", true);
    QVERIFY(!TPageEngineDoor::Browser(page)->page()->isAudioMuted());
}

void TestContentOptions::scriptsOffStopsPageScripts()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    // Written through the shell and loaded from its file URL, so the script is inline and no
    // server request is involved.
    const QUrl inline_ = m_shell->WriteFile(QStringLiteral("inline.html"),
                                            "<title>before</title><script>document.title = "
                                            "'ran';</script>");
    SetOption("Ac_AllowScript", false);
    QVERIFY(ShellFixture::LoadAndWait(page, inline_.toString()));
    // The script would have run while the document was read, before it was complete.
    QCOMPARE(RunIsolatedScript(page, QStringLiteral("document.title")).toString(),
             QStringLiteral("before"));
    // The title the shell shows must also stay at the document's own title.
    QTRY_COMPARE(page->GetPageTitle(), QStringLiteral("before"));

    SetOption("Ac_AllowScript", true);
    QVERIFY(ShellFixture::LoadAndWait(page, inline_.toString()));
    // With scripts back on, the same file sets the title while it is read.
    QTRY_COMPARE(page->GetPageTitle(), QStringLiteral("ran"));
}

void TestContentOptions::newPageStartsWithTheOptions()
{
    // Both options are switched off before Ac_Blank opens the new page, so that page must start
    // with both applied.
    SetOption("Ac_AllowImage", false);
    SetOption("Ac_AllowJava", false);
    m_shell->Action("Ac_Blank")->trigger();
    TFrmWeb *page = m_shell->Main().ActivePage();
    // The flags combine a cleared image bit with an added NO_JAVA bit.
    QCOMPARE(TPageEngineDoor::Browser(page)->DownloadOptions(),
             (PageDefault & ~DLCTL_DLIMAGES) | DLCTL_NO_JAVA);
    QStringList requests;
    QVERIFY(LoadServedPage(page, {QStringLiteral("/picture.png"), QStringLiteral("/applet.class")},
                           requests));
    QVERIFY(!requests.contains(QStringLiteral("/picture.png")));
    // The script is still asked for, so only the switched-off parts were dropped.
    QVERIFY(requests.contains(QStringLiteral("/code.js")));
}

void TestContentOptions::backgroundPagesFollowTheOptions()
{
    TFrmWeb *background = m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
    // A page opened in the background starts with the default flags.
    QCOMPARE(TPageEngineDoor::Browser(background)->DownloadOptions(), PageDefault);
    SetOption("Ac_AllowImage", false);
    // Switching an option while another page is active changes the active page and the background
    // page alike.
    QCOMPARE(TPageEngineDoor::Browser(m_shell->Main().ActivePage())->DownloadOptions(),
             PageDefault & ~DLCTL_DLIMAGES);
    QCOMPARE(TPageEngineDoor::Browser(background)->DownloadOptions(),
             PageDefault & ~DLCTL_DLIMAGES);

    // After it becomes active, a second option adds to the first: both the image and the video
    // bits end up cleared.
    background->ActivatePage();
    SetOption("Ac_AllowVideo", false);
    QCOMPARE(TPageEngineDoor::Browser(background)->DownloadOptions(),
             PageDefault & ~(DLCTL_DLIMAGES | DLCTL_VIDEOS));
}

KORVANI_TEST_MAIN(TestContentOptions)
#include "tst_contentoptions.moc"
