#include "support/ShellTestCase.h"

#include <QTimer>

// Quitting ends the message loop at once, asks nothing, and records no page as closed. It has
// a process of its own: the engine shuts down with the loop.
class TestQuit : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void quitEndsTheLoopAndRecordsNothing();
};

void TestQuit::quitEndsTheLoopAndRecordsNothing()
{
    m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
    QAction *quit = m_shell->Action("Ac_Quit");
    QCOMPARE(quit->text(), QStringLiteral("退出"));
    bool stillRunning = false;
    // The check below reaches into this function's locals: it goes with them.
    QObject guard;
    QTimer::singleShot(0, quit, &QAction::trigger);
    QTimer::singleShot(5000, &guard, [&stillRunning] {
        stillRunning = true;
        QCoreApplication::exit(1);
    });

    QCOMPARE(QCoreApplication::exec(), 0);

    QVERIFY(!stillRunning);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(m_shell->Main().PageTabCount(), 2);
    QCOMPARE(m_shell->Main().UndoList()->ItemCount(), 0);
}

KORVANI_TEST_MAIN(TestQuit)
#include "tst_quit.moc"
