#include "platform/browser/TEmbeddedWB.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QTimer>

using TestSupport::ClickButton;
using TestSupport::ModalAnswers;

// Quitting asks a page that holds typed form data first; staying keeps the program running.
// A process of its own: the engine shuts down with the loop.
class TestQuitAsks : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void aFormPageIsAskedBeforeQuitting();
};

void TestQuitAsks::aFormPageIsAskedBeforeQuitting()
{
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/form"), "text/html",
                    "<html><body style='margin:0'><input id='field' style='width:300px;"
                    "height:40px'><script>addEventListener('beforeunload', function (e) {"
                    " e.preventDefault(); e.returnValue = ''; });</script></body></html>");
    TFrmWeb *form = m_shell->Main().OpenPage(server.Url(QStringLiteral("/form")).toString(), true);
    QVERIFY(ShellFixture::WaitForLoad(form));
    // A page asks only after the person has done something in it.
    QVERIFY(m_shell->ClickInPage(form, QPoint(20, 20),
                                 QStringLiteral("document.activeElement.id == 'field'")));

    QAction *quit = m_shell->Action("Ac_Quit");
    // The timers below reach into this function's locals: they go with it.
    QObject guard;
    bool runningAfterStaying = false;
    const auto quitAgain = [&] {
        runningAfterStaying = true;
        // The engine asks again only after the person has done something in the page again.
        m_shell->ClickInPage(form, QPoint(20, 20), QStringLiteral("true"));
        quit->trigger();
    };
    ModalAnswers modals({[&](QWidget *Modal) {
                             ClickButton(Modal, QStringLiteral("留下"));
                             QTimer::singleShot(0, &guard, quitAgain);
                         },
                         [](QWidget *Modal) { ClickButton(Modal, QStringLiteral("离开")); }});
    QTimer::singleShot(0, quit, &QAction::trigger);
    QTimer::singleShot(30000, &guard, [] { QCoreApplication::exit(1); });

    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(runningAfterStaying);
    QCOMPARE(modals.Seen().size(), 2);
    QCOMPARE(m_shell->Main().PageTabCount(), 2);
    QCOMPARE(m_shell->Main().UndoList()->ItemCount(), 0);
}

KORVANI_TEST_MAIN(TestQuitAsks)
#include "tst_quitasks.moc"
