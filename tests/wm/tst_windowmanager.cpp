#include "support/ShellTestCase.h"

#include <QScreen>
#include <QWindow>

// The main window under a real window manager (openbox on a screen of its own), which decides
// the window's final place and size from what the window asks of it.
class TestWindowManager : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void startsMaximizedAndRestoresToItsNormalSize();
};

void TestWindowManager::startsMaximizedAndRestoresToItsNormalSize()
{
    TFrmMain &main = m_shell->Main();
    const QRect screen = main.screen()->availableGeometry();
    QTRY_COMPARE(main.frameGeometry().size(), screen.size());
    QVERIFY(main.windowHandle()->windowStates() & Qt::WindowMaximized);

    main.showNormal();
    QTRY_COMPARE(main.size(), TFrmMain::NormalGeometry.size());
    QVERIFY(!(main.windowHandle()->windowStates() & Qt::WindowMaximized));
}

KORVANI_TEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
