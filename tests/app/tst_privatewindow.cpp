#include "core/OpenPagesRecord.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

// A private window as a person uses one: opened with its keys from the program's window, pages
// browsed in it, a favorite added, then closed, with the program's window going on as it was.
class TestPrivateWindow : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void privateWindowLeavesNothingBehind();
    void privateWindowGoesWithTheProgramsWindow();
    void anEmptyPrivateWindowCloses();
    void quittingFromAPrivateWindowAsksEveryWindow();
    void deletingSiteDataWritesNothing();

private:
    // The private window on show, once it is.
    static TFrmMain *PrivateWindow();
};

TFrmMain *TestPrivateWindow::PrivateWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *main = qobject_cast<TFrmMain *>(window);
        if (main && main->IsPrivate() && main->isVisible())
            return main;
    }
    return nullptr;
}

namespace {

QAction *Entry(QMenu *Menu, const QString &Caption)
{
    for (QAction *action : Menu->actions()) {
        if (action->text().startsWith(Caption))
            return action;
    }
    return nullptr;
}

} // namespace

void TestPrivateWindow::privateWindowLeavesNothingBehind()
{
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/"), "text/html; charset=utf-8",
                    "<title>秘密的页面</title><script>document.cookie = 'seen=yes; max-age=3600';"
                    "</script>");
    server.AddRoute(QStringLiteral("/plain"), "text/html", "<title>plain</title>");
    const QString secret = server.Url(QStringLiteral("/")).toString();
    TFrmMain &home = m_shell->Main();
    QVERIFY(FavoritesFolder::AddShortcut(m_shell->FavoritesPath(), QStringLiteral("共享的收藏"),
                                         QStringLiteral("https://shared.example/"))
                .size());

    // 文件 › 新建 offers it, and its keys open it.
    QMenu *file = nullptr;
    for (QAction *menu : home.menuBar()->actions()) {
        if (menu->text() == QStringLiteral("文件(&F)"))
            file = menu->menu();
    }
    QVERIFY(file && Entry(file, QStringLiteral("新建")));
    QVERIFY(Entry(Entry(file, QStringLiteral("新建"))->menu(), QStringLiteral("隐私窗口")));
    // The keys reach the window from inside a page too.
    QVERIFY(ShellFixture::LoadAndWait(home.ActivePage(),
                                      server.Url(QStringLiteral("/plain")).toString()));
    home.ActivePage()->FocusDocument();
    QWidget *engine = TPageEngineDoor::Browser(home.ActivePage())->focusProxy();
    QVERIFY(engine);
    QTRY_VERIFY(engine->hasFocus());
    QTest::keyClick(engine, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(PrivateWindow());
    TFrmMain *window = PrivateWindow();
    QTRY_VERIFY(window->ActivePage());
    QVERIFY(ShellFixture::LoadAndWait(window->ActivePage(), secret));
    QTRY_COMPARE(window->windowTitle(), QStringLiteral("秘密的页面 - Korvani2007 (隐私窗口)"));
    QCOMPARE(home.windowTitle().contains(QStringLiteral("隐私")), false);

    // The favorites are the program's: read, and added to.
    QMenu *favorites = window->FavoritesMenu()->Menu();
    QMenuBar *bar = window->menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(favorites->menuAction()).center());
    QTRY_VERIFY(favorites->isVisible());
    QVERIFY(Entry(favorites, QStringLiteral("共享的收藏")));
    favorites->hide();
    {
        TestSupport::ModalAnswers add({[](QWidget *Modal) {
            auto *buttons = Modal->findChild<QDialogButtonBox *>();
            if (buttons && buttons->button(QDialogButtonBox::Ok))
                QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            else
                TestSupport::Dismiss(Modal);
        }});
        Entry(favorites, QStringLiteral("添加收藏"))->trigger();
        QCOMPARE(add.Seen().size(), 1);
    }
    QVERIFY(QFile::exists(m_shell->FavoritesPath() + QStringLiteral("/秘密的页面.url")));

    // A second page, closed, leaves the window's own list of closed pages alone.
    TFrmWeb *second = window->OpenPage(secret, true);
    QVERIFY(ShellFixture::WaitForLoad(second));
    window->RunCommand(TCommandId::Ac_Close);
    QTRY_COMPARE(window->PageTabCount(), 1);
    QCOMPARE(window->UndoList()->ItemCount(), 1);

    // Closing it takes only it, and does not quit: the program's loop runs until the window has
    // gone, where quitting would end it at once.
    const QPointer<TFrmMain> gone(window);
    connect(window, &QObject::destroyed, qApp, [] { QCoreApplication::exit(2); });
    QTimer::singleShot(0, window, &QWidget::close);
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 2);
    QVERIFY(gone.isNull());
    QVERIFY(home.isVisible());
    QCOMPARE(home.PageTabCount(), 1);
    QCOMPARE(home.ActivePage()->GetPageTitle(), QStringLiteral("plain"));
    QCOMPARE(home.UndoList()->ItemCount(), 0);

    // Nothing of it was kept: no history, no record of its pages, no cookie for the program's
    // window.
    m_shell->History().Flush();
    QVERIFY(m_shell->History().Search(QStringLiteral("秘密"), 10).isEmpty());
    QVERIFY(!TOpenPagesRecord(m_shell->OpenPagesRecordPath()).Left().contains(secret));
    TFrmWeb *page = home.ActivePage();
    QVERIFY(ShellFixture::LoadAndWait(page, server.Url(QStringLiteral("/plain?again")).toString()));
    QCOMPARE(ShellFixture::RunScript(page, QStringLiteral("document.cookie")).toString(),
             QString());
}

void TestPrivateWindow::privateWindowGoesWithTheProgramsWindow()
{
    // As at the end of the program: the private window still open, its page loaded, when the
    // program's window goes; its pages go before its profile.
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/"), "text/html", "<title>open</title>");
    m_shell->Windows().OpenPrivateWindow({server.Url(QStringLiteral("/")).toString()});
    QTRY_VERIFY(PrivateWindow());
    const QPointer<TFrmMain> window(PrivateWindow());
    QTRY_VERIFY(window->ActivePage());
    QVERIFY(ShellFixture::WaitForLoad(window->ActivePage()));
    QTRY_COMPARE(window->ActivePage()->GetPageTitle(), QStringLiteral("open"));
    m_shell.reset();
    QVERIFY(window.isNull());
}

void TestPrivateWindow::anEmptyPrivateWindowCloses()
{
    m_shell->Windows().OpenPrivateWindow({});
    QTRY_VERIFY(PrivateWindow());
    const QPointer<TFrmMain> window(PrivateWindow());
    QTRY_COMPARE(window->PageTabCount(), 1);
    window->RunCommand(TCommandId::Ac_CloseAll);
    QTRY_COMPARE(window->PageTabCount(), 0);
    window->close();
    QTRY_VERIFY(window.isNull());
    QVERIFY(m_shell->Main().isVisible());
}

void TestPrivateWindow::quittingFromAPrivateWindowAsksEveryWindow()
{
    // A page of the program's window holds something typed; "退出" in a private window asks it.
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/form"), "text/html",
                    "<html><body style='margin:0'><input id='field' style='width:300px;"
                    "height:40px'><script>addEventListener('beforeunload', function (e) {"
                    " e.preventDefault(); e.returnValue = ''; });</script></body></html>");
    TFrmWeb *form = m_shell->Main().ActivePage();
    QVERIFY(ShellFixture::LoadAndWait(form, server.Url(QStringLiteral("/form")).toString()));
    QVERIFY(m_shell->ClickInPage(form, QPoint(20, 20),
                                 QStringLiteral("document.activeElement.id == 'field'")));
    m_shell->Windows().OpenPrivateWindow({});
    QTRY_VERIFY(PrivateWindow());
    TFrmMain *window = PrivateWindow();

    TestSupport::ModalAnswers stay(
        {[](QWidget *Modal) { TestSupport::ClickButton(Modal, QStringLiteral("留下")); }});
    window->RunCommand(TCommandId::Ac_Quit);
    QTRY_COMPARE(stay.Seen().size(), 1);
    QVERIFY(PrivateWindow() == window);
    QCOMPARE(m_shell->Main().ActivePage(), form);
}

void TestPrivateWindow::deletingSiteDataWritesNothing()
{
    m_shell->Windows().OpenPrivateWindow({});
    QTRY_VERIFY(PrivateWindow());
    const QString engineData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/QtWebEngine");

    QString told;
    TestSupport::ModalAnswers options(
        {[&told](QWidget *Modal) {
             auto *clear = Modal->findChild<QPushButton *>(QStringLiteral("clearCookies"));
             auto *cleared = Modal->findChild<QLabel *>(QStringLiteral("cleared"));
             if (clear && cleared) {
                 QTest::mouseClick(clear, Qt::LeftButton);
                 told = cleared->text();
             }
             TestSupport::Dismiss(Modal);
         },
         [](QWidget *Modal) { TestSupport::ClickButton(Modal, QStringLiteral("删除")); }});
    PrivateWindow()->RunCommand(TCommandId::Ac_IeOption);
    QTRY_COMPARE(options.Seen().size(), 2);
    QVERIFY2(told.contains(QStringLiteral("关闭此隐私窗口时")), qPrintable(told));
    // Nothing is left for the next start to delete: the window's site data is in memory alone.
    QDirIterator left(engineData, {QStringLiteral("site-data-to-clear")}, QDir::Files,
                      QDirIterator::Subdirectories);
    QVERIFY(!left.hasNext());
}

KORVANI_TEST_MAIN(TestPrivateWindow)
#include "tst_privatewindow.moc"
