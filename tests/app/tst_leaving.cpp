/*
 * Checks that a page whose beforeunload handler objects raises a confirmation box however it is
 * closed. The handler objects when the page's field holds typed text. A second test checks that an
 * alert from a background page comes up only once its page is in front. init serves the form page,
 * and tests add further routes as they need them. OpenFormAndType clicks into the field and types
 * through the window. Close double-clicks the tab or picks a File menu entry. A ModalAnswers
 * handler answers each modal, and the tests check what it saw and which pages are left.
 */
#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TPageTabStrip.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QMessageBox>

using TestSupport::ClickButton;
using TestSupport::ModalAnswers;

// A page holding typed form data asks before it goes, whichever way the person closes it, and
// a page's script dialogs come up over their own page, in Chinese.
class TestLeaving : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void formPagesAskBeforeClosing_data();
    void formPagesAskBeforeClosing();
    void aBackgroundAlertBringsItsPageToTheFront();

private:
    // Opens the form page in a second tab, shown, and types into its field as a person does.
    TFrmWeb *OpenFormAndType();
    // False when the way to close cannot be found.
    bool Close(const QString &How, TFrmWeb *Page);

    std::unique_ptr<LoopbackServer> m_server;
};

void TestLeaving::init()
{
    ShellTestCase::init();
    m_server = std::make_unique<LoopbackServer>();
    // The handler objects only when the field has a value, so a page nobody typed into closes
    // without asking. The field sits at the top-left corner, 300 by 40 pixels.
    m_server->AddRoute(
        QStringLiteral("/form"), "text/html",
        "<html><head><title>Form</title></head><body style='margin:0'>"
        "<input id='field' style='position:absolute;left:0;top:0;width:300px;height:40px'>"
        "<script>addEventListener('beforeunload', function (e) {"
        "  if (document.getElementById('field').value) { e.preventDefault();"
        "    e.returnValue = ''; } });</script></body></html>");
}

TFrmWeb *TestLeaving::OpenFormAndType()
{
    TFrmWeb *page =
        m_shell->Main().OpenPage(m_server->Url(QStringLiteral("/form")).toString(), true);
    if (!ShellFixture::WaitForLoad(page))
        return nullptr;
    // The point 20,20 falls inside the field; the script check confirms that the click really
    // focused it.
    if (!m_shell->ClickInPage(page, QPoint(20, 20),
                              QStringLiteral("document.activeElement.id == 'field'")))
        return nullptr;
    QWindow *window = m_shell->Main().windowHandle();
    for (const char key : {'t', 'y', 'p', 'e', 'd'})
        QTest::keyClick(window, key);
    // The engine takes keys on its own schedule, so the field's value is polled until the whole
    // word is there.
    const bool typed = TestSupport::WaitUntil([page] {
        return ShellFixture::RunScript(page,
                                       QStringLiteral("document.getElementById('field').value"))
            == QStringLiteral("typed");
    });
    return typed ? page : nullptr;
}

bool TestLeaving::Close(const QString &How, TFrmWeb *Page)
{
    // Any way other than "tab" is taken as the caption of a File menu entry.
    if (How != QLatin1String("tab"))
        return m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), How);
    TPageTabStrip *tabs = m_shell->Tabs();
    const int index = tabs->IndexOfPage(Page);
    if (index < 0)
        return false;
    // The tab's centre is mapped into window coordinates, because the double click is sent to the
    // window handle.
    const QPoint onTab = tabs->mapTo(&m_shell->Main(), tabs->TabRect(index).center());
    QTest::mouseDClick(m_shell->Main().windowHandle(), Qt::LeftButton, {}, onTab);
    return true;
}

void TestLeaving::formPagesAskBeforeClosing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("answer");
    for (const QString &how :
         {QStringLiteral("tab"), QStringLiteral("关闭"), QStringLiteral("关闭所有")}) {
        // Three ways to close with two answers each give six rows.
        for (const QString &answer : {QStringLiteral("留下"), QStringLiteral("离开")})
            QTest::newRow(qPrintable(how + QLatin1Char(' ') + answer)) << how << answer;
    }
}

void TestLeaving::formPagesAskBeforeClosing()
{
    QFETCH(QString, how);
    QFETCH(QString, answer);
    QPointer<TFrmWeb> form = OpenFormAndType();
    QVERIFY(form);
    // Closing all takes the last shown page first: one that would go before the form is asked.
    if (how == QStringLiteral("关闭所有"))
        QVERIFY(ShellFixture::WaitForLoad(
            m_shell->Main().OpenPage(QStringLiteral("about:blank"), true)));
    const int pages = m_shell->Main().PageTabCount();

    // There is one handler, and exactly one box is expected, even when closing all also closes a
    // blank page.
    ModalAnswers modals({[answer](QWidget *Modal) { ClickButton(Modal, answer); }});
    QVERIFY(Close(how, form));
    QTRY_COMPARE(modals.Seen(), QStringList{QStringLiteral("QMessageBox")});

    if (answer == QStringLiteral("留下")) {
        // The checks wait until no modal is left, so the page is only looked at once the question
        // is settled.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Staying keeps the page and what was typed in it, and every other page.
        QVERIFY(form);
        QCOMPARE(m_shell->Main().PageTabCount(), pages);
        QCOMPARE(
            ShellFixture::RunScript(form, QStringLiteral("document.getElementById('field').value")),
            QVariant(QStringLiteral("typed")));
    } else {
        // form is a QPointer, so it turns null once the page has been deleted.
        QTRY_VERIFY(form.isNull());
    }
}

void TestLeaving::aBackgroundAlertBringsItsPageToTheFront()
{
    TFrmWeb *front = m_shell->Main().ActivePage();
    m_server->AddRoute(QStringLiteral("/alert"), "text/html",
                       "<title>Alerting</title><script>setTimeout(function () {"
                       " alert('hello'); document.title = 'answered'; }, 300);</script>");
    QString title;
    QString text;
    TFrmWeb *shownWhenAsked = nullptr;
    ModalAnswers modals({[&](QWidget *Modal) {
        title = Modal->windowTitle();
        // The page in front is read inside the handler, while the alert is still open, to show it
        // was brought forward before the question came up.
        shownWhenAsked = m_shell->Main().ActivePage();
        auto *box = qobject_cast<QMessageBox *>(Modal);
        if (box && box->button(QMessageBox::Ok)) {
            text = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        } else {
            Modal->close();
        }
    }});
    TFrmWeb *background =
        m_shell->Main().OpenPage(m_server->Url(QStringLiteral("/alert")).toString(), false);
    // Opened in the background, so the front page stays in front until the alert.
    QVERIFY(m_shell->Main().ActivePage() == front);

    QTRY_COMPARE(modals.Seen().size(), 1);
    QCOMPARE(shownWhenAsked, background);
    QCOMPARE(title, QStringLiteral("来自网页的消息"));
    QCOMPARE(text, QStringLiteral("hello"));
    // The title changes only after the alert returns, which shows the script carried on once it
    // was answered.
    QTRY_COMPARE(background->GetPageTitle(), QStringLiteral("answered"));
}

KORVANI_TEST_MAIN(TestLeaving)
#include "tst_leaving.moc"
