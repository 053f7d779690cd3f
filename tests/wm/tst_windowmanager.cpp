#include "sidebar/U_SideBar.h"
#include "support/ShellTestCase.h"

#include <QAbstractButton>
#include <QScreen>
#include <QWindow>

// The main window under a real window manager (openbox on a screen of its own), which decides
// the window's final place and size from what the window asks of it.
class TestWindowManager : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void startsMaximizedAndRestoresToItsNormalSize();
    void floatingSideBarStaysOnTheScreen();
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

void TestWindowManager::floatingSideBarStaysOnTheScreen()
{
    // A window low on the screen, whose docked side bar floats where it was docked.
    TFrmMain &main = m_shell->Main();
    const QRect screen = main.screen()->availableGeometry();
    QTRY_COMPARE(main.frameGeometry().size(), screen.size());
    main.showNormal();
    QTRY_COMPARE(main.size(), TFrmMain::NormalGeometry.size());
    main.move(screen.left() + 50, screen.bottom() - main.height() / 2);
    QTRY_VERIFY(main.geometry().bottom() > screen.bottom());
    QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);
    auto *bar = main.findChild<TFrmSideBar *>();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());

    // Floated from the float button in its title, as a person does: the whole of it, frame
    // and title included, is on the screen, where it can be taken and moved.
    auto *floatButton =
        bar->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_floatbutton"));
    QVERIFY(floatButton);
    QTest::mouseClick(floatButton, Qt::LeftButton);
    QTRY_VERIFY(bar->isFloating() && bar->isVisible());
    QTRY_VERIFY2(screen.contains(bar->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4 on a screen of %5x%6")
                                .arg(bar->frameGeometry().x())
                                .arg(bar->frameGeometry().y())
                                .arg(bar->frameGeometry().width())
                                .arg(bar->frameGeometry().height())
                                .arg(screen.width())
                                .arg(screen.height())));
}

KORVANI_TEST_MAIN(TestWindowManager)
#include "tst_windowmanager.moc"
