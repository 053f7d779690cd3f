/*
 * Sends a page's web notification through the shell's desktop notifications to a private test bus.
 * It checks that choosing the notification's default action brings the sending page to the front
 * and fires its onclick handler. initTestCase starts the test desktop and a loopback server whose
 * root page defines notify(). init puts the service on the bus and builds TDesktopNotifications
 * before the ShellFixture that uses it; cleanup tears them down in reverse order and fails on any
 * leftover error report.
 */
#include "platform/notifications/DesktopNotifications.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/NotificationBus.h"
#include "support/ShellFixture.h"
#include "support/TestMain.h"

// A site's notification in the real main window, on a desktop of the test's own: a private bus
// with the test's notification service. The person allows the site in the window's own question,
// and clicks the notification on the desktop.
class TestPageNotifications : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void clickBringsTheNotifyingPageToTheFront();

private:
    TFrmWeb *OpenAt(const QString &Host);

    TestSupport::TNotificationDesktop m_desktop;
    LoopbackServer m_server;
    // Reset after m_shell in cleanup, because the fixture was given this object's raw pointer.
    std::unique_ptr<TDesktopNotifications> m_notifications;
    std::unique_ptr<ShellFixture> m_shell;
};

void TestPageNotifications::initTestCase()
{
    QVERIFY2(m_desktop.Start(), qPrintable(m_desktop.Problem()));
    m_server.AddRoute(QStringLiteral("/"), "text/html; charset=utf-8",
                      "<title>邮件</title><script>function notify() {"
                      "  const n = new Notification('新邮件', {body: '来自同事'});"
                      "  n.onclick = () => document.title = 'clicked';"
                      "}</script>");
}

void TestPageNotifications::init()
{
    QVERIFY(m_desktop.PutService());
    m_notifications = std::make_unique<TDesktopNotifications>(m_desktop.PresenterBus());
    m_shell = std::make_unique<ShellFixture>(QString(), m_notifications.get());
}

void TestPageNotifications::cleanup()
{
    m_shell.reset();
    m_notifications.reset();
    m_desktop.TakeServiceAway();
    QCOMPARE(TestSupport::TakeErrorReports(), QStringList());
}

TFrmWeb *TestPageNotifications::OpenAt(const QString &Host)
{
    TFrmWeb *page = m_shell->Main().OpenPage(QStringLiteral("about:blank"), true);
    const QString url = QStringLiteral("http://%1:%2/").arg(Host).arg(m_server.serverPort());
    return page && ShellFixture::LoadAndWait(page, url) ? page : nullptr;
}

void TestPageNotifications::clickBringsTheNotifyingPageToTheFront()
{
    TFrmWeb *mail = OpenAt(QStringLiteral("127.0.0.1"));
    QVERIFY(mail);
    {
        // The block limits this answer to the permission question.
        TestSupport::ModalAnswers allow(
            {[](QWidget *Modal) { TestSupport::ClickButton(Modal, QStringLiteral("允许")); }});
        ShellFixture::RunScript(
            mail, QStringLiteral("Notification.requestPermission().then(r => document.title = r)"));
        QTRY_COMPARE_WITH_TIMEOUT(mail->GetPageTitle(), QStringLiteral("granted"),
                                  TestSupport::LoadTimeoutMs);
    }
    // Another site in front, and the window behind another one.
    TFrmWeb *other = OpenAt(QStringLiteral("localhost"));
    QVERIFY(other);
    QCOMPARE(m_shell->Main().ActivePage(), other);
    // The cover window takes activation, so the main window sits behind another one.
    QWidget cover;
    cover.show();
    cover.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&cover));

    ShellFixture::RunScript(mail, QStringLiteral("notify()"));
    QTRY_COMPARE_WITH_TIMEOUT(m_desktop.Service().Notified().size(), 1, TestSupport::LoadTimeoutMs);
    QCOMPARE(m_desktop.Service().Notified().first().summary, QStringLiteral("新邮件"));
    QCOMPARE(m_desktop.Service().Notified().first().body, QStringLiteral("来自同事"));
    // The notification alone does not change the active page.
    QCOMPARE(m_shell->Main().ActivePage(), other);

    // default is the key of a notification's default action on the desktop bus.
    m_desktop.Service().Choose(m_desktop.Service().Notified().first().id,
                               QStringLiteral("default"));
    QTRY_COMPARE(m_shell->Main().ActivePage(), mail);
    QTRY_COMPARE(mail->GetPageTitle(), QStringLiteral("clicked"));
    // The main window is brought forward over the cover as well.
    QVERIFY(QTest::qWaitForWindowActive(&m_shell->Main()));
}

KORVANI_TEST_MAIN(TestPageNotifications)
#include "tst_pagenotifications.moc"
