/*
 * Checks how the shell asks the person about a site's requests: a feature permission, an HTTP
 * login, a certificate error, full screen, local file access and runs of script dialogs. Pages
 * come from a loopback server or from files the shell writes. Each modal that comes up is handed,
 * in turn, to the next function in a ModalAnswers list; that function records what the modal
 * showed and clicks a button, and Seen() lists the class names of the modals met. A test loads or
 * navigates the main window's active page, runs script, and then waits with the QTRY_ macros on
 * the page title that the page's script sets.
 */
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>

using TestSupport::ClickButton;
using TestSupport::ModalAnswers;

// What a site asks of the person, on real pages from a loopback server: a feature, a login, a
// way past a certificate error. Each question comes up over the real window and is answered
// with the mouse.
class TestSiteQuestions : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Each _data slot adds rows, and its namesake runs once for each row.
    void featureIsAskedOnceAndRemembered_data();
    void featureIsAskedOnceAndRemembered();
    void loginSendsWhatWasTyped_data();
    void loginSendsWhatWasTyped();
    void refusedLoginIsSaidWhenAskedAgain();
    void certificateErrorGoesBackUnlessThePersonGoesOn();
    void fullScreenIsGivenAndEscLeavesIt();
    void dialogsInARowCanBeStopped_data();
    void pageFilesStayLocal();
    void dialogsInARowCanBeStopped();

private:
    TFrmWeb *LoadFrom(LoopbackServer &Server, const QString &Path);
    // The window that a page on the whole screen moves into, while there is one.
    static QWidget *FullScreenView()
    {
        // Searched again on every call, so a null result means the full-screen window has closed.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->objectName() == QLatin1String("FullScreenView"))
                return window;
        }
        return nullptr;
    }
    static QString Title(TFrmWeb *Page)
    {
        // Reads the title from inside the page through script.
        return ShellFixture::RunScript(Page, QStringLiteral("document.title")).toString();
    }
};

// Returns null when the load fails, so callers QVERIFY the pointer before using it.
TFrmWeb *TestSiteQuestions::LoadFrom(LoopbackServer &Server, const QString &Path)
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    if (!ShellFixture::LoadAndWait(page, Server.Url(Path).toString()))
        return nullptr;
    return page;
}

// An answer that records the question's text, then clicks one of its buttons.
static TestSupport::ModalAnswer Answer(QString &Text, const QString &Button)
{
    // Text is captured by reference, so the caller's string must outlive the answer; a modal that
    // is not a message box leaves it unchanged.
    return [&Text, Button](QWidget *Modal) {
        if (auto *box = qobject_cast<QMessageBox *>(Modal))
            Text = box->text();
        ClickButton(Modal, Button);
    };
}

void TestSiteQuestions::featureIsAskedOnceAndRemembered_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("featureText");
    QTest::addColumn<QString>("result");
    // The button and the expected question text are the shell's own interface strings.
    QTest::newRow("notifications allowed")
        << QStringLiteral("Notification.requestPermission().then(r => document.title = r)")
        << QStringLiteral("允许") << QStringLiteral("显示通知") << QStringLiteral("granted");
    // A denied location request calls the error callback with code 1, the permission-denied code.
    QTest::newRow("location denied")
        << QStringLiteral("navigator.geolocation.getCurrentPosition(() => document.title = "
                          "'where', e => document.title = 'refused ' + e.code)")
        << QStringLiteral("拒绝") << QStringLiteral("获取您的位置") << QStringLiteral("refused 1");
}

void TestSiteQuestions::featureIsAskedOnceAndRemembered()
{
    QFETCH(QString, script);
    QFETCH(QString, button);
    QFETCH(QString, featureText);
    QFETCH(QString, result);
    // A server local to this function, which stops when the function returns.
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/"), "text/html", "<title>Site</title><p>site</p>");
    TFrmWeb *page = LoadFrom(server, QStringLiteral("/"));
    QVERIFY(page);

    QString question;
    {
        // Scoped so this answer list is finished before the reload below; Seen() shows that
        // exactly one message box came up.
        ModalAnswers answers({Answer(question, button)});
        ShellFixture::RunScript(page, script);
        QTRY_COMPARE_WITH_TIMEOUT(Title(page), result, TestSupport::LoadTimeoutMs);
        QCOMPARE(answers.Seen(), QStringList{QStringLiteral("QMessageBox")});
    }
    // The question must name both the site's host and the feature asked for.
    QVERIFY2(question.contains(QStringLiteral("127.0.0.1")) && question.contains(featureText),
             qPrintable(question));

    // The same site asks again, after a reload: the answer stands without a question.
    QVERIFY(ShellFixture::LoadAndWait(page, server.Url(QStringLiteral("/")).toString()));
    // An empty answer list, so Seen() stays empty only if no question comes up.
    ModalAnswers none({});
    ShellFixture::RunScript(page, script);
    QTRY_COMPARE_WITH_TIMEOUT(Title(page), result, TestSupport::LoadTimeoutMs);
    QCOMPARE(none.Seen(), QStringList());
}

void TestSiteQuestions::loginSendsWhatWasTyped_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("title");
    QTest::newRow("right password")
        << QStringLiteral("s3cret 密码") << false << QStringLiteral("Inside");
    // Cancelled, the page ends up titled Refused instead of Inside.
    QTest::newRow("cancelled") << QString() << true << QStringLiteral("Refused");
}

void TestSiteQuestions::loginSendsWhatWasTyped()
{
    QFETCH(QString, password);
    QFETCH(bool, cancel);
    QFETCH(QString, title);
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/private"), "text/html", "<title>Inside</title>");
    // Guards /private with a realm, a user name and a password; the realm is text the dialog must
    // show.
    server.RequireLogin(QStringLiteral("/private"), "Staff only", "anna",
                        QStringLiteral("s3cret 密码").toUtf8());

    QString seen;
    ModalAnswers answers({[&](QWidget *Modal) {
        // The dialog's first label, checked below for the host and the realm.
        seen = Modal->findChild<QLabel *>() ? Modal->findChild<QLabel *>()->text() : QString();
        auto *user = Modal->findChild<QLineEdit *>(QStringLiteral("userName"));
        auto *secret = Modal->findChild<QLineEdit *>(QStringLiteral("password"));
        // The fields are found by object name; when the row cancels, nothing is typed.
        if (user && secret && !cancel) {
            QTest::keyClicks(user, QStringLiteral("anna"));
            secret->setFocus();
            secret->insert(password); // typed Chinese comes from an input method, not keys
        }
        // Presses the dialog's Cancel or Log in button, as the row decides.
        ClickButton(Modal, cancel ? QStringLiteral("取消") : QStringLiteral("登录"));
    }});
    TFrmWeb *page = m_shell->Main().ActivePage();
    page->NavigatePage(server.Url(QStringLiteral("/private")).toString(), false);

    QTRY_COMPARE_WITH_TIMEOUT(Title(page), title, TestSupport::LoadTimeoutMs);
    // Exactly one login dialog came up, whichever button was pressed.
    QCOMPARE(answers.Seen(), QStringList{QStringLiteral("TLoginDialog")});
    QVERIFY2(seen.contains(QStringLiteral("127.0.0.1"))
                 && seen.contains(QStringLiteral("Staff only")),
             qPrintable(seen));
}

void TestSiteQuestions::refusedLoginIsSaidWhenAskedAgain()
{
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/private"), "text/html", "<title>Inside</title>");
    server.RequireLogin(QStringLiteral("/private"), "Staff only", "anna", "right");

    // What the login dialog showed each time it came up, in order.
    struct Seen
    {
        bool refusedShown = false;
        QString userName;
        bool passwordFocused = false;
    };
    QList<Seen> seen;
    // Builds an answer that types Password; the list below gives "wrong" first and "right" second.
    const auto login = [&seen](const QString &Password) {
        return [&seen, Password](QWidget *Modal) {
            auto *refused = Modal->findChild<QLabel *>(QStringLiteral("refused"));
            auto *user = Modal->findChild<QLineEdit *>(QStringLiteral("userName"));
            auto *secret = Modal->findChild<QLineEdit *>(QStringLiteral("password"));
            // A modal that is not the login dialog is dismissed and not recorded, so seen counts
            // login dialogs only.
            if (!refused || !user || !secret) {
                TestSupport::Dismiss(Modal);
                return;
            }
            // Recorded before anything is typed, so it holds the state the dialog opened in.
            seen.append({refused->isVisible(), user->text(), secret->hasFocus()});
            // The name is typed only when the dialog did not keep it from the last try.
            if (user->text().isEmpty())
                QTest::keyClicks(user, QStringLiteral("anna"));
            secret->setFocus();
            QTest::keyClicks(secret, Password);
            // Return submits the dialog.
            QTest::keyClick(secret, Qt::Key_Return);
        };
    };
    ModalAnswers answers({login(QStringLiteral("wrong")), login(QStringLiteral("right"))});
    TFrmWeb *page = m_shell->Main().ActivePage();
    page->NavigatePage(server.Url(QStringLiteral("/private")).toString(), false);

    QTRY_COMPARE_WITH_TIMEOUT(Title(page), QStringLiteral("Inside"), TestSupport::LoadTimeoutMs);
    // The wrong password brings the dialog up a second time, and the right one ends the questions.
    QCOMPARE(answers.Seen().size(), 2);
    QCOMPARE(seen.size(), 2);
    QVERIFY(!seen[0].refusedShown);
    QVERIFY(seen[0].userName.isEmpty());
    // Asked again, the box says why and keeps the name, ready for the password.
    QVERIFY(seen[1].refusedShown);
    QCOMPARE(seen[1].userName, QStringLiteral("anna"));
    QVERIFY(seen[1].passwordFocused);
}

// A certificate for 127.0.0.1 that no authority signed, made for the test.
static QSslConfiguration SelfSigned(const QTemporaryDir &Folder)
{
    // Both files go into Folder, so they are removed along with it.
    const QString key = Folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = Folder.filePath(QStringLiteral("cert.pem"));
    // Makes a new P-256 key and a certificate for the loopback IP, valid for two days, with no
    // passphrase on the key.
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                   QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"), key,
                   QStringLiteral("-out"), certificate});
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // If openssl cannot run or fails, the default configuration comes back with no local
    // certificate, which the caller checks.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return configuration;
    QFile keyFile(key);
    QFile certificateFile(certificate);
    if (!keyFile.open(QIODevice::ReadOnly) || !certificateFile.open(QIODevice::ReadOnly))
        return configuration;
    // Read as an EC key, to match the -newkey ec option above.
    configuration.setPrivateKey(QSslKey(&keyFile, QSsl::Ec));
    configuration.setLocalCertificate(QSslCertificate(&certificateFile));
    return configuration;
}

void TestSiteQuestions::certificateErrorGoesBackUnlessThePersonGoesOn()
{
    QTemporaryDir folder;
    // The certificate and key are already read into memory, so only the folder's files depend on
    // its lifetime.
    const QSslConfiguration tls = SelfSigned(folder);
    QVERIFY2(!tls.localCertificate().isNull(), "openssl could not make a certificate");
    LoopbackServer server;
    server.UseTls(tls);
    server.AddRoute(QStringLiteral("/"), "text/html", "<title>Secure</title>");
    server.AddRoute(QStringLiteral("/more"), "text/html", "<title>More</title>");
    // Starts from a plain page titled Before, so the title shows whether the navigation got
    // anywhere.
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Before"));

    QString question;
    {
        // The person chooses to go back, so the page stays off the secure site.
        ModalAnswers answers({Answer(question, QStringLiteral("返回"))});
        page->NavigatePage(server.Url(QStringLiteral("/")).toString(), false);
        QTRY_COMPARE_WITH_TIMEOUT(answers.Seen().size(), 1, TestSupport::LoadTimeoutMs);
        // Waits for the load that follows going back, so the title read below is settled.
        QVERIFY(ShellFixture::WaitForLoad(page));
    }
    // The question names the host and says the certificate is not trusted.
    QVERIFY2(question.contains(QStringLiteral("127.0.0.1"))
                 && question.contains(QStringLiteral("受信任")),
             qPrintable(question));
    QVERIFY(Title(page) != QStringLiteral("Secure"));

    {
        // This time the person chooses to go on, unsafely.
        ModalAnswers answers({Answer(question, QStringLiteral("继续前往（不安全）"))});
        page->NavigatePage(server.Url(QStringLiteral("/")).toString(), false);
        QTRY_COMPARE_WITH_TIMEOUT(Title(page), QStringLiteral("Secure"),
                                  TestSupport::LoadTimeoutMs);
        QCOMPARE(answers.Seen(), QStringList{QStringLiteral("QMessageBox")});
    }
    // For the rest of the run the same certificate there needs no second answer.
    {
        // Another path on the same server, with the same certificate and no answers given.
        ModalAnswers none({});
        QVERIFY(ShellFixture::LoadAndWait(page, server.Url(QStringLiteral("/more")).toString()));
        QCOMPARE(Title(page), QStringLiteral("More"));
        QCOMPARE(none.Seen(), QStringList());
    }

    // Another certificate for the same site (a man in the middle, say) is asked about again.
    QTemporaryDir otherFolder;
    // A certificate from a second folder, so the exception granted above does not cover it.
    server.UseTls(SelfSigned(otherFolder));
    ModalAnswers answers({Answer(question, QStringLiteral("返回"))});
    page->NavigatePage(server.Url(QStringLiteral("/")).toString(), false);
    // Waits for at least one question to come up.
    QTRY_VERIFY_WITH_TIMEOUT(!answers.Seen().isEmpty(), TestSupport::LoadTimeoutMs);
    QVERIFY(ShellFixture::WaitForLoad(page));
    QVERIFY(Title(page) != QStringLiteral("Secure"));
}

void TestSiteQuestions::fullScreenIsGivenAndEscLeavesIt()
{
    // The div fills the viewport and asks for full screen only when clicked, since the request
    // needs a user gesture.
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Video"),
                                        "<div id=v style='position:fixed;inset:0;background:#123'"
                                        " onclick='this.requestFullscreen()'>video</div>");
    // The browser widget holding the page, whose engine page must be the same one after full
    // screen ends.
    TEmbeddedWB *home = TPageEngineDoor::Browser(page);
    QWebEnginePage *engine = home->page();
    // Clicks inside the fixed div and waits until the page reports a full-screen element.
    QVERIFY(m_shell->ClickInPage(page, QPoint(50, 50),
                                 QStringLiteral("document.fullscreenElement !== null")));
    QTRY_VERIFY(FullScreenView());
    QWidget *whole = FullScreenView();
    QTRY_VERIFY(whole->isFullScreen());

    // The key goes to the focused widget when there is one, otherwise to the window itself.
    QTest::keyClick(whole->focusWidget() ? whole->focusWidget() : whole, Qt::Key_Escape);
    QTRY_VERIFY(!FullScreenView());
    // The same engine page is back in the browser after leaving full screen.
    QCOMPARE(home->page(), engine);
    QTRY_COMPARE(
        ShellFixture::RunScript(page, QStringLiteral("document.fullscreenElement === null"))
            .toBool(),
        true);
}

void TestSiteQuestions::pageFilesStayLocal()
{
    // A page file that came from anywhere (a download, a mail) tries to read another of the
    // person's files and to send what it has to a server.
    LoopbackServer server;
    // Any request to this route would show up in Requests() below.
    server.AddRoute(QStringLiteral("/collect"), "text/plain", "taken");
    m_shell->WriteFile(QStringLiteral("secret.txt"), "secret");
    m_shell->WriteFile(QStringLiteral("picture.svg"),
                       "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>");
    // Encoded as bytes so it can be joined with the byte strings that make up the page.
    const QByteArray collect = server.Url(QStringLiteral("/collect")).toEncoded();
    // Four tries, in order: read a neighbouring file, fetch from the server, load an image from
    // the server, and show the page's own picture; each one's result or "refused" goes into the
    // title.
    const QUrl page = m_shell->WriteFile(
        QStringLiteral("downloaded.html"),
        "<title>Downloaded</title><img id=own src='picture.svg'><script>"
        "const tries = [fetch('secret.txt').then(r => r.text()),"
        "  fetch('"
            + collect
            + "').then(r => r.text()),"
              "  new Promise((ok, no) => { const i = new Image(); i.onload = () => ok('loaded');"
              "    i.onerror = () => no(); i.src = '"
            + collect
            + "?picture'; }),"
              "  new Promise((ok, no) => { const own = document.getElementById('own');"
              "    if (own.complete && own.naturalWidth) ok('own'); own.onload = () => ok('own');"
              "    own.onerror = () => no(); })];"
              "Promise.allSettled(tries).then(results => document.title ="
              "  results.map(r => r.status === 'fulfilled' ? r.value : 'refused').join());"
              "</script>");
    TFrmWeb *front = m_shell->Main().ActivePage();
    front->NavigatePage(page.toString(), false);
    // Its own pictures beside it still show.
    QTRY_COMPARE(front->GetPageTitle(), QStringLiteral("refused,refused,refused,own"));
    // Not a single request reached the server, not even the one for the image.
    QCOMPARE(server.Requests(), QStringList());
}

// Presses OK in a script's dialog, after ticking its offer to stop the page's dialogs when Tick
// is set; notes whether the offer was there.
static TestSupport::ModalAnswer AnswerOk(bool Tick, bool &Offered)
{
    return [Tick, &Offered](QWidget *Modal) {
        auto *offer = Modal->findChild<QCheckBox *>();
        // The offer is recognised by its exact label text, so a checkbox with any other text does
        // not count.
        Offered = offer && offer->text() == QStringLiteral("阻止此网页创建更多对话框");
        if (offer && Tick)
            QTest::mouseClick(offer, Qt::LeftButton, {}, QPoint(4, offer->height() / 2));
        QAbstractButton *ok = nullptr;
        // A message box has its own OK button; any other dialog needs a QDialogButtonBox with one.
        if (auto *box = qobject_cast<QMessageBox *>(Modal))
            ok = box->button(QMessageBox::Ok);
        else if (auto *buttons = Modal->findChild<QDialogButtonBox *>())
            ok = buttons->button(QDialogButtonBox::Ok);
        // A modal without an OK button is dismissed without being answered.
        if (!ok) {
            TestSupport::Dismiss(Modal);
            return;
        }
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

void TestSiteQuestions::dialogsInARowCanBeStopped_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<QString>("answered");
    QTest::addColumn<QString>("stopped");
    // alert returns undefined either way, and String() turns that into "undefined".
    QTest::newRow("alert") << QByteArray("alert('turn ' + i)") << QStringLiteral("undefined")
                           << QStringLiteral("undefined");
    // A stopped confirm returns false, as if it had been cancelled.
    QTest::newRow("confirm") << QByteArray("confirm('turn ' + i)") << QStringLiteral("true")
                             << QStringLiteral("false");
    // Answered, prompt returns its default text "typed"; stopped, it returns null.
    QTest::newRow("prompt") << QByteArray("prompt('turn ' + i, 'typed')") << QStringLiteral("typed")
                            << QStringLiteral("null");
}

void TestSiteQuestions::dialogsInARowCanBeStopped()
{
    QFETCH(QByteArray, call);
    QFETCH(QString, answered);
    QFETCH(QString, stopped);
    // setTimeout runs the 20 calls after the script has finished loading, and the title shows all
    // 20 results joined by commas.
    const QUrl loop =
        m_shell->WriteFile(QStringLiteral("loop.html"),
                           "<title>Loop</title><script>setTimeout(() => { const answers = [];"
                           "for (let i = 0; i < 20; ++i) answers.push(String("
                               + call + ")); document.title = answers.join(); }, 0);</script>");
    TFrmWeb *page = m_shell->Main().ActivePage();
    {
        // Starts out true, so the check below proves the first answer really set it to false.
        bool firstOffered = true;
        bool secondOffered = false;
        // The first dialog gets OK only; the second ticks the offer and then presses OK.
        ModalAnswers answers({AnswerOk(false, firstOffered), AnswerOk(true, secondOffered)});
        page->NavigatePage(loop.toString(), false);
        // Two answered results, then 18 stopped ones: 2 + 18 = 20 calls.
        QStringList expected(2, answered);
        expected += QStringList(18, stopped);
        QTRY_COMPARE_WITH_TIMEOUT(page->GetPageTitle(), expected.join(QLatin1Char(',')),
                                  TestSupport::LoadTimeoutMs);
        // Once the offer is ticked, no further dialogs come up.
        QCOMPARE(answers.Seen().size(), 2);
        QVERIFY2(!firstOffered, "a single dialog offers to stop them");
        QVERIFY2(secondOffered, "the second dialog in a row offers to stop them");
    }

    // Taken somewhere by the person, the page's dialogs are shown again.
    bool offered = false;
    // After navigating again the stop is lifted: 20 answers, each pressing OK without ticking.
    ModalAnswers again(QList<TestSupport::ModalAnswer>(20, AnswerOk(false, offered)));
    page->NavigatePage(loop.toString(), false);
    // All 20 dialogs come up again, and each result is the answered one.
    QTRY_COMPARE_WITH_TIMEOUT(again.Seen().size(), 20, TestSupport::LoadTimeoutMs);
    QTRY_COMPARE_WITH_TIMEOUT(page->GetPageTitle(),
                              QStringList(20, answered).join(QLatin1Char(',')),
                              TestSupport::LoadTimeoutMs);
}

KORVANI_TEST_MAIN(TestSiteQuestions)
#include "tst_sitequestions.moc"
