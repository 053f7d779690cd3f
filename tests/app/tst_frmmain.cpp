/*
 * Drives the main browser window through a shared shell fixture and checks what the user sees:
 * tabs, address box, status bar panels, progress gauge, command states and the offer to reopen
 * pages left open. Each slot reaches the window and its tab strip, address box, status bar and
 * gauge through m_shell from ShellTestCase. Pages come from files written by the fixture or from a
 * LoopbackServer, and are loaded and awaited with ShellFixture helpers. Most checks poll with
 * QTRY_ or wait on a QSignalSpy because the page engine reports titles, progress and completion
 * asynchronously. A few tests build a second TFrmMain over the same services to see state that
 * outlives one window.
 */
#include "core/OpenPagesRecord.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TNoticeBar.h"
#include "platform/controls/TOverstruckLabel.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/controls/TStatusBar.h"
#include "sidebar/U_SideBar.h"
#include "support/LoopbackServer.h"
#include "support/PageEngineDoor.h"
#include "support/PaintCounter.h"
#include "support/ShellTestCase.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

namespace {

// Builds a small UTF-8 HTML document whose title element holds the given text, so tab captions and
// window titles can be compared with it; the body is empty unless given. The title is pasted in
// unescaped, so callers pass plain text without markup.
QByteArray TitledPage(const QString &title, const QString &body = QString())
{
    return (QStringLiteral("<html><head><meta charset='utf-8'><title>") + title
            + QStringLiteral("</title></head><body>") + body + QStringLiteral("</body></html>"))
        .toUtf8();
}

// True when the application's focus widget is the widget itself or any descendant. Composite
// controls such as the address box or the engine's view hold focus in a child, so plain equality
// would miss it. With no focus widget at all, the result is false.
bool HasFocusInside(QWidget *widget)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widget || widget->isAncestorOf(focus));
}

} // namespace

// Each private slot is one test, and QtTest runs them in the order declared. They all work through
// m_shell, inherited from ShellTestCase.
class TestFrmMain : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void startsWithOneBlankPageAndTheAddressBoxFocused();
    void requestedPagesOpenTheFirstInFront();
    void requestedBookmarkletsRunNowhere();
    void pagesLeftByACrashCanBeReopened();
    void sideBarButtonPressedDuringTheFirstPageTakesEffect();
    void statusIsPaintedOnceTheWindowIsComplete();
    void interfaceTextIsReadableChinese();
    void statusBarGivesNewWidthToPanelZero();
    void addressBoxWidensWithTheWindow();
    void enterLoadsALocalPageInTheActivePage();
    void goButtonGoesToWhatTheBoxShows();
    void goWithoutAPageOpensOne();
    void backgroundPageLeavesTheShellAlone();
    void switchingPagesMirrorsTheNewPage();
    void tabGoesIntoThePageInFrontOnly();
    void statusShowsWhatThePageInFrontIsDoing();
    void otherCommandStatesAreIgnored();
    void guardedCommandsReportFailureAsFalse();
    void unloadableAddressesShowTheEnginesErrorPage();
    void emptyAddressReachesTheErrorReport();
    void hostileTitlesNeitherCrashNorFreeze();
    void gaugeAndTabPictureMoveWhileAPageLoads();
    void aSlowPictureKeepsThePageLoading();
};

// Two requests, one given as a local path and one as a URL string, add two tabs beside the
// starting blank page, for a count of 3. The first comes to the front. The second gets its caption
// in tab 2 but stays out of ShownPageCount.
void TestFrmMain::requestedPagesOpenTheFirstInFront()
{
    // As the command line or a later start of the program asks for them.
    TFrmMain &main = m_shell->Main();
    const QUrl first = m_shell->WriteFile(QStringLiteral("first.html"), "<title>First</title>");
    const QUrl second = m_shell->WriteFile(QStringLiteral("second.html"), "<title>Second</title>");
    main.OpenRequestedPages({first.toLocalFile(), second.toString()});
    QCOMPARE(main.PageTabCount(), 3);
    QTRY_COMPARE(main.ActivePage()->GetPageTitle(), QStringLiteral("First"));
    QTRY_COMPARE(m_shell->Tabs()->Caption(m_shell->Tabs()->TabIndex()), QStringLiteral("First"));
    QTRY_COMPARE(m_shell->Tabs()->Caption(2), QStringLiteral("Second"));
    QCOMPARE(main.ShownPageCount(), 2); // the blank page and the first; the second waits behind

    // An empty request list is not a no-op: it still opens one blank page, in front, taking the
    // count to 4.
    main.OpenRequestedPages({});
    QCOMPARE(main.PageTabCount(), 4);
    QCOMPARE(main.ActivePage()->GetPageUrl(), QStringLiteral("about:blank"));
}

void TestFrmMain::requestedBookmarkletsRunNowhere()
{
    // A downloaded shortcut opened by the desktop, or another program, hands these over.
    TFrmMain &main = m_shell->Main();
    TFrmWeb *front = m_shell->LoadTitled(QStringLiteral("Mail"));
    const QUrl other = m_shell->WriteFile(QStringLiteral("other.html"), "<title>Other</title>");
    // The three script addresses differ in case, carry a leading space, or split the scheme with a
    // tab. Each must still be recognised and refused, so only the file URL opens.
    main.OpenRequestedPages({QStringLiteral("javascript:document.title='Taken'"),
                             QStringLiteral(" JavaScript:location.href='about:blank'"),
                             QStringLiteral("java\tscript:document.title='Taken'"),
                             other.toString()});

    // The page titled Mail plus the one file page gives two tabs; none of the script addresses got
    // a tab.
    QCOMPARE(main.PageTabCount(), 2);
    QTRY_COMPARE(main.ActivePage()->GetPageTitle(), QStringLiteral("Other"));
    // Scripts run in the order asked for: had a bookmarklet run, this would see its effect.
    QCOMPARE(ShellFixture::RunScript(front, QStringLiteral("document.title")).toString(),
             QStringLiteral("Mail"));
    QCOMPARE(front->GetPageTitle(), QStringLiteral("Mail"));
    // The notice box is created asynchronously, so it is polled for. Its text counts the refused
    // addresses, and only one box may exist, so the three refusals are reported together rather
    // than once each. The box is closed so it does not outlive the test.
    QMessageBox *notice = nullptr;
    QTRY_VERIFY((notice = main.findChild<QMessageBox *>()));
    QVERIFY2(notice->text().contains(QStringLiteral("3 个脚本地址")), qPrintable(notice->text()));
    QCOMPARE(main.findChildren<QMessageBox *>().size(), 1);
    notice->close();
}

void TestFrmMain::pagesLeftByACrashCanBeReopened()
{
    // While this window runs, its pages are on record, as a crash would leave them.
    TFrmWeb *kept = m_shell->LoadTitled(QStringLiteral("Kept"));
    const QString keptUrl = kept->GetPageUrl();
    // Polled because the record is expected to list exactly the loaded page's URL once the load
    // has settled, not at once.
    QTRY_COMPARE(TOpenPagesRecord(m_shell->OpenPagesRecordPath()).Left(), QStringList{keptUrl});

    // The next window over the same record offers them.
    auto next = std::make_unique<TFrmMain>(m_shell->Services());
    // Showing the second window is what brings up the recovery bar, which is found by its object
    // name.
    next->show();
    auto *bar = next->findChild<TNoticeBar *>(QStringLiteral("RecoveryBar"));
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    QVERIFY2(bar->Text().contains(QStringLiteral("1 个网页")), qPrintable(bar->Text()));
    QPushButton *reopen = nullptr;
    // The bar holds more than one push button, so the reopen button is picked by its caption,
    // mnemonic marker included.
    for (QPushButton *button : bar->findChildren<QPushButton *>()) {
        if (button->text() == QStringLiteral("重新打开(&R)"))
            reopen = button;
    }
    QVERIFY(reopen);
    QTest::mouseClick(reopen, Qt::LeftButton);
    // The bar hides as soon as the click is handled, without polling.
    QVERIFY(!bar->isVisible());
    // Into the untouched blank page of the start, not beside it.
    QCOMPARE(next->PageTabCount(), 1);
    QTRY_COMPARE(next->ActivePage()->GetPageTitle(), QStringLiteral("Kept"));

    // A clean close leaves nothing to offer.
    next.reset();
    // Destroying the window must delete the record file, so a later start finds nothing to offer.
    QVERIFY(!QFile::exists(m_shell->OpenPagesRecordPath()));
}

void TestFrmMain::sideBarButtonPressedDuringTheFirstPageTakesEffect()
{
    // The side bar is made after the first page; a click on its button before then counts.
    auto next = std::make_unique<TFrmMain>(m_shell->Services());
    next->show();
    // The window is shown but not yet complete, so the click below lands before the side bar
    // exists.
    QVERIFY(!next->IsComplete());
    auto *button = next->findChild<QToolButton *>(QStringLiteral("btnFavorites"));
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton);
    // The click alone does not complete the window. Once it completes, the side bar must appear on
    // the favourites tab with the button checked, so the early click was remembered.
    QVERIFY(!next->IsComplete());
    QTRY_VERIFY(next->IsComplete());
    auto *bar = next->findChild<TFrmSideBar *>();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    // ActiveTab returns quint8, so the enum value is cast to match QCOMPARE's types.
    QCOMPARE(bar->ActiveTab(), quint8(TFrmSideBar::tabFavorite));
    QVERIFY(button->isChecked());
}

void TestFrmMain::startsWithOneBlankPageAndTheAddressBoxFocused()
{
    TFrmMain &main = m_shell->Main();
    // With only a blank page open, the caption is the bare program name with no page title in
    // front.
    QCOMPARE(main.windowTitle(), QStringLiteral("Korvani2007"));
    // Set, a display name would be added to every caption by the platform: the product twice.
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Korvani"));
    // Its own icon, built in, also when it is not installed.
    QTRY_VERIFY(QApplication::windowIcon().availableSizes().contains(QSize(48, 48)));
    QVERIFY(!QApplication::windowIcon().pixmap(48).isNull());

    QCOMPARE(main.PageTabCount(), 1);
    QCOMPARE(main.ShownPageCount(), 1);
    TFrmWeb *page = main.ActivePage();
    QVERIFY(page);
    QCOMPARE(m_shell->PageOfTab(0), page);
    QCOMPARE(m_shell->Tabs()->TabIndex(), 0);
    QCOMPARE(page->GetPageUrl(), QStringLiteral("about:blank"));
    // The stored address and the text on show are separate values, and both must read about:blank
    // at start.
    QCOMPARE(m_shell->AddressBox()->CurrentAddress(), QStringLiteral("about:blank"));
    QCOMPARE(m_shell->AddressBox()->currentText(), QStringLiteral("about:blank"));
    QVERIFY(HasFocusInside(m_shell->AddressBox()));
    // The tab strip has a fixed height of 23 pixels, and the gauge starts at 0 with nothing
    // loading.
    QCOMPARE(m_shell->Tabs()->height(), 23);
    QCOMPARE(m_shell->Gauge()->Progress(), 0);
}

void TestFrmMain::statusIsPaintedOnceTheWindowIsComplete()
{
    // The first page's progress is painted in one go once that page is; after that the status
    // bar follows every change again.
    QVERIFY(m_shell->Main().IsComplete());
    // The counter starts on a window already complete, so the single SetStatusText below must
    // cause at least one paint. It is polled because paints are queued.
    PaintCounter paints(m_shell->StatusBar());
    m_shell->Main().SetStatusText(QStringLiteral("正在打开"));
    QTRY_VERIFY(paints.Count > 0);
}

void TestFrmMain::interfaceTextIsReadableChinese()
{
    const auto *label = m_shell->Main().findChild<QLabel *>(QStringLiteral("lblAddress"));
    const auto *go = m_shell->Main().findChild<QToolButton *>(QStringLiteral("btnAddress"));
    QCOMPARE(label->text(), QStringLiteral("地址(&D)"));
    // Bold without the font's bold face; how it is drawn is checked with the control.
    QVERIFY(dynamic_cast<const TOverstruckLabel *>(label));
    QCOMPARE(go->text(), QStringLiteral("转到"));
    // Its picture arrives after start-up; the caption must still fit beside it.
    QVERIFY(!go->icon().isNull());
    QVERIFY(go->width() >= go->sizeHint().width());
    QCOMPARE(m_shell->Action("Ac_Blank")->text(), QStringLiteral("空白页"));
    QCOMPARE(m_shell->Action("Ac_Go")->text(), QStringLiteral("浏览"));

    const QFont font = m_shell->Main().font();
    QCOMPARE(font.family(), QStringLiteral("宋体"));
    QCOMPARE(font.pixelSize(), 12);
    const QFontMetrics metrics(font);
    for (const QChar c : QStringLiteral("地址转到空白页"))
        QVERIFY2(metrics.inFont(c), qPrintable(QStringLiteral("no glyph for %1").arg(c)));
}

void TestFrmMain::statusBarGivesNewWidthToPanelZero()
{
    TStatusBar *bar = m_shell->StatusBar();
    // At each width the bar spans the window and is 19 high. Panels 1 and 2 stay at 100 and 50,
    // and panel 0 takes the rest: at 900 wide it is 750, so the gauge sits at x 753, y 3, size 96
    // by 15, inset 3 pixels into panel 1.
    for (int width : {900, 1200}) {
        m_shell->Main().resize(width, 600);
        QTRY_COMPARE(bar->width(), m_shell->Main().width());
        QCOMPARE(bar->height(), 19);
        QCOMPARE(bar->PanelWidth(1), 100);
        QCOMPARE(bar->PanelWidth(2), 50);
        QCOMPARE(bar->PanelWidth(0), bar->width() - 150);
        QCOMPARE(m_shell->Gauge()->geometry(), QRect(bar->PanelWidth(0) + 3, 3, 96, 15));
    }
}

void TestFrmMain::addressBoxWidensWithTheWindow()
{
    auto *bar = m_shell->Main().findChild<QToolBar *>(QStringLiteral("tblAddressBar"));
    auto *label = m_shell->Main().findChild<QLabel *>(QStringLiteral("lblAddress"));
    auto *go = m_shell->Main().findChild<QToolButton *>(QStringLiteral("btnAddress"));
    // Widening from 900 to 1150 must give all 250 extra pixels to the address box. The label and
    // go button keep their widths, and the button stays visible inside the bar's contents rect.
    m_shell->Main().resize(900, 600);
    QTRY_COMPARE(bar->width(), 900);
    const int boxBefore = m_shell->AddressBox()->width();
    const int labelWidth = label->width();
    const int buttonWidth = go->width();

    m_shell->Main().resize(1150, 600);
    QTRY_COMPARE(bar->width(), 1150);
    QTRY_COMPARE(m_shell->AddressBox()->width(), boxBefore + 250);
    QCOMPARE(label->width(), labelWidth);
    QCOMPARE(go->width(), buttonWidth);
    QVERIFY(go->isVisible());
    QVERIFY(go->geometry().right() <= bar->contentsRect().right());
}

void TestFrmMain::enterLoadsALocalPageInTheActivePage()
{
    const QUrl url = m_shell->WriteFile(QStringLiteral("alpha.html"),
                                        TitledPage(QStringLiteral("测试页面 Alpha")));
    TFrmWeb *page = m_shell->Main().ActivePage();
    // The spy is made before typing so that a fast load is not missed.
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);

    // The address is typed as a plain local path; after the load the box shows it as the file URL.
    m_shell->TypeAddress(url.toLocalFile());
    QTest::keyClick(m_shell->AddressBox(), Qt::Key_Return);

    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(m_shell->Main().PageTabCount(), 1);
    QTRY_COMPARE(m_shell->Tabs()->Caption(0), QStringLiteral("测试页面 Alpha"));
    // The window title becomes the page title, a dash, then the program name.
    QCOMPARE(m_shell->Main().windowTitle(), QStringLiteral("测试页面 Alpha - Korvani2007"));
    QCOMPARE(m_shell->AddressBox()->currentText(), url.toString());
    // 4 is the same tab picture index every finished page in this file shows.
    QCOMPARE(page->TabImage(), 4);
    // After Enter, focus moves from the address box into the engine's view of the page; this is
    // polled.
    QTRY_VERIFY(HasFocusInside(TPageEngineDoor::Browser(page)));
}

void TestFrmMain::goButtonGoesToWhatTheBoxShows()
{
    const QUrl url =
        m_shell->WriteFile(QStringLiteral("typed.html"), TitledPage(QStringLiteral("Typed")));
    TFrmWeb *page = m_shell->Main().ActivePage();
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);

    // Here the URL form is typed and the go button is clicked instead of pressing Enter; both the
    // page and the box must end at the same URL.
    m_shell->TypeAddress(url.toString());
    QTest::mouseClick(m_shell->Main().findChild<QToolButton *>(QStringLiteral("btnAddress")),
                      Qt::LeftButton);

    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageUrl(), url.toString());
    QCOMPARE(m_shell->AddressBox()->CurrentAddress(), url.toString());
}

void TestFrmMain::goWithoutAPageOpensOne()
{
    const QUrl url =
        m_shell->WriteFile(QStringLiteral("again.html"), TitledPage(QStringLiteral("Again")));
    QVERIFY(ShellFixture::LoadAndWait(m_shell->Main().ActivePage(), url.toString()));
    // A QPointer is used because close() leads to deletion; it turns null once the page is gone,
    // which the poll below waits for.
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();

    only->close();
    QTRY_VERIFY(only.isNull());
    QCOMPARE(m_shell->Main().PageTabCount(), 0);
    QCOMPARE(m_shell->Main().ActivePage(), nullptr);
    // With no tabs left, the strip's index is -1.
    QCOMPARE(m_shell->Tabs()->TabIndex(), -1);
    // Nothing of the closed page stays on show.
    QCOMPARE(m_shell->AddressBox()->currentText(), QString());
    QVERIFY(!m_shell->Action("Ac_Back")->isEnabled());
    QCOMPARE(m_shell->Main().windowTitle(), QStringLiteral("Korvani2007"));

    // Back with no page open must do nothing harmful. Enter must then open a new page that is
    // shown at once, before its load finishes.
    m_shell->Action("Ac_Back")->trigger();
    m_shell->TypeAddress(url.toString());
    QTest::keyClick(m_shell->AddressBox(), Qt::Key_Return);

    TFrmWeb *opened = m_shell->Main().ActivePage();
    QVERIFY(opened);
    QVERIFY(opened->IsShown());
    QVERIFY(ShellFixture::WaitForLoad(opened));
    QCOMPARE(opened->GetPageUrl(), url.toString());
    QCOMPARE(m_shell->Main().PageTabCount(), 1);
}

void TestFrmMain::backgroundPageLeavesTheShellAlone()
{
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/bg"), "text/html", TitledPage(QStringLiteral("Background")));
    TFrmWeb *front = m_shell->Main().ActivePage();
    // Status text and the odd gauge value 1234 are set on the front page, so any leak from the
    // background page's load would change them.
    m_shell->Main().SetStatusText(QStringLiteral("front status"));
    m_shell->Main().SetProgress(1234);

    // The false argument keeps the new page behind, as the assertions after loading confirm.
    TFrmWeb *back = m_shell->Main().OpenPage(server.Url(QStringLiteral("/bg")).toString(), false);
    QVERIFY(ShellFixture::WaitForLoad(back));

    QVERIFY(!back->IsShown());
    QCOMPARE(m_shell->Main().ActivePage(), front);
    QCOMPARE(m_shell->Main().ShownPageCount(), 1);
    QCOMPARE(m_shell->PageOfTab(1), back);
    QCOMPARE(m_shell->Tabs()->TabIndex(), 0);
    QCOMPARE(m_shell->AddressBox()->CurrentAddress(), QStringLiteral("about:blank"));
    QCOMPARE(m_shell->StatusBar()->PanelText(0), QStringLiteral("front status"));
    QCOMPARE(m_shell->Gauge()->Progress(), 1234);
    // The background page still fills in its own tab caption and finished picture, though the
    // shell state stays with the front page.
    QTRY_COMPARE(m_shell->Tabs()->Caption(1), QStringLiteral("Background"));
    QCOMPARE(back->TabImage(), 4);
}

void TestFrmMain::switchingPagesMirrorsTheNewPage()
{
    TFrmWeb *first = m_shell->Main().ActivePage();
    const QUrl one =
        m_shell->WriteFile(QStringLiteral("one.html"), TitledPage(QStringLiteral("1")));
    const QUrl two =
        m_shell->WriteFile(QStringLiteral("two.html"), TitledPage(QStringLiteral("2")));
    QVERIFY(ShellFixture::LoadAndWait(first, one.toString()));
    // The second load carries a fragment; after switching back, the box must show the page's full
    // URL including it.
    QVERIFY(ShellFixture::LoadAndWait(first, two.toString() + QStringLiteral("#top")));
    QTRY_VERIFY(m_shell->Action("Ac_Back")->isEnabled());
    QCOMPARE(m_shell->AddressBox()->CurrentAddress(), two.toString());

    TFrmWeb *blank = m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
    QVERIFY(ShellFixture::WaitForLoad(blank));
    // Progress is reported by hand on the background page. The gauge ignores it while the page is
    // behind, then shows 3000 once that page's tab is clicked.
    Q_EMIT TPageEngineDoor::Browser(blank)->ProgressChange(3000, 10000);
    QCOMPARE(m_shell->Gauge()->Progress(), 0);

    // The click lands on the centre of tab 1's rectangle, which brings the blank page to the
    // front.
    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {}, m_shell->Tabs()->TabRect(1).center());

    QCOMPARE(m_shell->Main().ActivePage(), blank);
    QCOMPARE(m_shell->Main().windowTitle(), QStringLiteral("Korvani2007"));
    QCOMPARE(m_shell->Tabs()->TabIndex(), 1);
    QCOMPARE(m_shell->AddressBox()->CurrentAddress(), QStringLiteral("about:blank"));
    QCOMPARE(m_shell->Gauge()->Progress(), 3000);
    // The blank page cannot go back, and the command says so at once.
    QVERIFY(!m_shell->Action("Ac_Back")->isEnabled());

    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {}, m_shell->Tabs()->TabRect(0).center());
    QCOMPARE(m_shell->Main().ActivePage(), first);
    // Coming back restores the first page's caption, its title 2, in front of the program name.
    QCOMPARE(m_shell->Main().windowTitle(), QStringLiteral("2 - Korvani2007"));
    QCOMPARE(m_shell->AddressBox()->CurrentAddress(), first->GetPageUrl());
    QVERIFY(first->GetPageUrl().contains(QStringLiteral("#top")));
}

void TestFrmMain::tabGoesIntoThePageInFrontOnly()
{
    const QUrl page = m_shell->WriteFile(QStringLiteral("page.html"), "<p>page</p>");
    // Three background pages of the same file fill tabs 1 to 3, so the last is 3; clicking it
    // brings that page forward.
    for (int i = 0; i < 3; ++i)
        QVERIFY(ShellFixture::WaitForLoad(m_shell->Main().OpenPage(page.toString(), false)));
    const int last = 3;
    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {}, m_shell->Tabs()->TabRect(last).center());
    TFrmWeb *inFront = m_shell->PageOfTab(last);
    QTRY_COMPARE(m_shell->Main().ActivePage(), inFront);

    // Alt+D is the mnemonic on the address label, which puts focus into the address box.
    QTest::keyClick(&m_shell->Main(), Qt::Key_D, Qt::AltModifier);
    QTRY_VERIFY(HasFocusInside(m_shell->AddressBox()));
    // Tab by Tab from the address box, the keyboard reaches the page in front; the pages behind
    // it are not on the way, or the first of them would come to the front.
    for (int presses = 0; presses < 10 && !inFront->isAncestorOf(QApplication::focusWidget());
         ++presses) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(m_shell->Main().ActivePage(), inFront);
    }
    // Checked again after the loop, since the loop also stops when the presses run out.
    QVERIFY(inFront->isAncestorOf(QApplication::focusWidget()));
    QCOMPARE(m_shell->Tabs()->TabIndex(), last);
}

void TestFrmMain::statusShowsWhatThePageInFrontIsDoing()
{
    // The link only needs to be pointed at, never followed, so a closed loopback port is enough;
    // its address is what the status must show.
    const QString pointed = QStringLiteral("http://127.0.0.1:9/pointed");
    TFrmWeb *first =
        m_shell->LoadTitled(QStringLiteral("Links"),
                            "<body style='margin:0'><a href='" + pointed.toUtf8()
                                + "' style='display:block;height:200px'>link</a></body>");
    QWindow *window = m_shell->Main().windowHandle();
    // Both points are in the engine view's coordinates mapped into the window: y 40 falls in the
    // 200-pixel-high block link, and y 300 below it.
    const QPoint onLink = TPageEngineDoor::Browser(first)->mapTo(&m_shell->Main(), QPoint(40, 40));
    const QPoint offLink =
        TPageEngineDoor::Browser(first)->mapTo(&m_shell->Main(), QPoint(40, 300));
    const auto status = [this] { return m_shell->StatusBar()->PanelText(0); };
    // The engine follows the mouse only once it has drawn the page, and a move that arrives
    // while it is busy may pass unseen: the mouse is moved again until the status follows, a
    // pixel to and fro, since Qt passes on no move to where the mouse already is.
    const auto pointAt = [&](const QPoint &Where, const QString &Shown) {
        int moves = 0;
        return TestSupport::WaitUntil(
            [&] {
                // The x offset alternates 0 and 1 with each move, so every call reaches a new
                // position.
                QTest::mouseMove(window, Where + QPoint(moves++ % 2, 0));
                return status() == Shown;
            },
            TestSupport::LoadTimeoutMs);
    };
    // On failure, the message shows the status text actually seen.
    QVERIFY2(pointAt(onLink, pointed), qPrintable(status()));
    // Leaving the link shows the page done again, not a blank.
    QVERIFY2(pointAt(offLink, QStringLiteral("完成")), qPrintable(status()));
    // Pointing at the link again leaves its address in the status before a second page opens.
    QVERIFY2(pointAt(onLink, pointed), qPrintable(status()));

    // Another page brought to the front by key shows its own state, not the link pointed at
    // in the page behind it.
    const QUrl other =
        m_shell->WriteFile(QStringLiteral("other.html"), TitledPage(QStringLiteral("2")));
    TFrmWeb *second = m_shell->Main().OpenPage(other.toString(), false);
    QVERIFY(ShellFixture::WaitForLoad(second));
    // A page opened and loaded behind does not replace the status of the page in front.
    QCOMPARE(status(), pointed);
    // Ctrl+Tab brings the next page to the front, and the status then shows that page's own
    // finished state.
    QTest::keyClick(&m_shell->Main(), Qt::Key_Tab, Qt::ControlModifier);
    QTRY_COMPARE(m_shell->Main().ActivePage(), second);
    QCOMPARE(status(), QStringLiteral("完成"));
}

void TestFrmMain::otherCommandStatesAreIgnored()
{
    TFrmMain &main = m_shell->Main();
    QAction *back = m_shell->Action("Ac_Back");
    QAction *forward = m_shell->Action("Ac_Forward");
    // Only NavigateBack and NavigateForward move the actions. UpdateCommands and the unnamed value
    // 7 must leave back disabled and forward enabled as set.
    main.CommandStateChanged(TCommandState::NavigateBack, false);
    main.CommandStateChanged(TCommandState::NavigateForward, true);
    main.CommandStateChanged(TCommandState::UpdateCommands, true);
    main.CommandStateChanged(TCommandState(7), true);
    QVERIFY(!back->isEnabled());
    QVERIFY(forward->isEnabled());
    main.CommandStateChanged(TCommandState::NavigateForward, false);
    QVERIFY(!forward->isEnabled());

    // Pages report their tabs to the window's own tab strip.
    IPageTabHandler *tabs = main.GetTabHandler();
    QVERIFY(tabs);
    // The window's handler reports the same tab count as the strip itself.
    QCOMPARE(tabs->PageTabCount(), m_shell->Tabs()->Count());
}

void TestFrmMain::guardedCommandsReportFailureAsFalse()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    // With no history, back and forward return false, while stop returns true even on an idle
    // page.
    QVERIFY(!page->PageGoBack());
    QVERIFY(!page->PageGoForward());
    QVERIFY(page->PageStop());

    const QUrl one = m_shell->WriteFile(QStringLiteral("a.html"), TitledPage(QStringLiteral("A")));
    const QUrl two = m_shell->WriteFile(QStringLiteral("b.html"), TitledPage(QStringLiteral("B")));
    QVERIFY(ShellFixture::LoadAndWait(page, one.toString()));
    QVERIFY(ShellFixture::LoadAndWait(page, two.toString()));

    // One spy serves all three steps, since each wait returns true only when a new
    // DocumentComplete arrives during that wait.
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    QVERIFY(page->PageGoBack());
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageUrl(), one.toString());
    QVERIFY(page->PageGoForward());
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageUrl(), two.toString());
    QVERIFY(page->PageRefresh());
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
}

void TestFrmMain::unloadableAddressesShowTheEnginesErrorPage()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    for (const QString &address : {QStringLiteral("file:///no/such/file.html"),
                                   QStringLiteral("http://127.0.0.1:9/closed-port")}) {
        // A fresh spy is made for each address, so its first entry is this address's finish; the
        // false argument reports that the load failed.
        QSignalSpy finished(TPageEngineDoor::Browser(page), &QWebEngineView::loadFinished);
        page->NavigatePage(address, false);
        QVERIFY2(finished.wait(TestSupport::LoadTimeoutMs), qPrintable(address));
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        QCOMPARE(m_shell->Main().PageTabCount(), 1);
        QCOMPARE(m_shell->Main().ActivePage(), page);
    }
    // An address that cannot be parsed at all gets our page that says so.
    QVERIFY(ShellFixture::LoadAndWait(page, QStringLiteral("http://[zz/")));
    QTRY_COMPARE(page->GetPageTitle(), QStringLiteral("无法打开此地址"));
    QCOMPARE(page->GetPageUrl(), QStringLiteral("http://[zz/"));
}

void TestFrmMain::emptyAddressReachesTheErrorReport()
{
    // An address of only spaces sent through Ac_Go yields exactly one non-empty error report and
    // opens no tab.
    m_shell->AddressBox()->SetCurrentAddress(QStringLiteral("   "));
    m_shell->Action("Ac_Go")->trigger();
    const QStringList reports = TestSupport::TakeErrorReports();
    QCOMPARE(reports.size(), 1);
    QVERIFY(!reports.constFirst().isEmpty());
    QCOMPARE(m_shell->Main().PageTabCount(), 1);
}

void TestFrmMain::hostileTitlesNeitherCrashNorFreeze()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    const QUrl url =
        m_shell->WriteFile(QStringLiteral("titles.html"), TitledPage(QStringLiteral("start")));
    QVERIFY(ShellFixture::LoadAndWait(page, url.toString()));

    // Mixed right-to-left text, Japanese, and a bidi override with an emoji must each reach the
    // caption unchanged. None contains a single quote, so arg() can place them inside the script's
    // string literal.
    const QStringList titles = {QStringLiteral("العربية עברית"), QStringLiteral("日本語のタイトル"),
                                QStringLiteral("\u202Eevil\u202C \U0001F600")};
    for (const QString &title : titles) {
        ShellFixture::RunScript(page, QStringLiteral("document.title = '%1'").arg(title));
        QTRY_COMPARE(m_shell->Tabs()->Caption(0), title);
    }
    // A 300000-character title must still reach the caption, which is only checked by its start.
    // The forced repaint draws it at once, and a later script returning 2 shows the page still
    // answers.
    ShellFixture::RunScript(page, QStringLiteral("document.title = 'x'.repeat(300000)"));
    QTRY_VERIFY(m_shell->Tabs()->Caption(0).startsWith(QStringLiteral("xxxx")));
    m_shell->Tabs()->repaint();
    QVERIFY(ShellFixture::RunScript(page, QStringLiteral("1 + 1")).toInt() == 2);
}

void TestFrmMain::gaugeAndTabPictureMoveWhileAPageLoads()
{
    LoopbackServer server;
    QByteArray body = "<html><head><title>Slow</title></head><body>";
    for (int i = 0; i < 6; ++i)
        body += "<img src='/img" + QByteArray::number(i) + ".png'>";
    body += "</body></html>";
    server.AddRoute(QStringLiteral("/slow"), "text/html", body);
    // Each picture is held back longer than the last, 300 ms for the first up to 1800 ms for the
    // sixth, so the load spans many progress reports.
    for (int i = 0; i < 6; ++i)
        server.AddRoute(QStringLiteral("/img%1.png").arg(i), "image/png", QByteArray(64, 'x'),
                        300 * (i + 1));
    TFrmWeb *page = m_shell->Main().ActivePage();
    QList<int> gaugeSeen;
    QList<int> picturesSeen;
    // The connection writes to this function's locals: it goes with them.
    QObject guard;
    // Each ProgressChange from the engine samples the gauge and tab 0's picture while the load is
    // still under way.
    connect(TPageEngineDoor::Browser(page), &TEmbeddedWB::ProgressChange, &guard, [&] {
        gaugeSeen.append(m_shell->Gauge()->Progress());
        picturesSeen.append(m_shell->Tabs()->ImageIndex(0));
    });

    QVERIFY(ShellFixture::LoadAndWait(page, server.Url(QStringLiteral("/slow")).toString()));

    // Picture indexes 0 to 3 count as loading here. At least one sample must fall in that range,
    // and at least one gauge sample must lie strictly between 0 and 10000. After completion the
    // picture is 4, the gauge 0 and the status reads done.
    const auto loading = [](int level) { return level >= 0 && level < 4; };
    QVERIFY2(
        std::any_of(picturesSeen.cbegin(), picturesSeen.cend(), loading),
        qPrintable(
            QStringLiteral("tab pictures seen: %1").arg(QString::number(picturesSeen.size()))));
    QVERIFY(std::any_of(gaugeSeen.cbegin(), gaugeSeen.cend(),
                        [](int value) { return value > 0 && value < 10000; }));
    QCOMPARE(m_shell->Tabs()->ImageIndex(0), 4);
    QCOMPARE(m_shell->Gauge()->Progress(), 0);
    QCOMPARE(m_shell->StatusBar()->PanelText(0), QStringLiteral("完成"));
}

void TestFrmMain::aSlowPictureKeepsThePageLoading()
{
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/page"), "text/html",
                    "<html><head><title>Slow picture</title></head><body>text"
                    "<img src='/late.png'></body></html>");
    // The only picture is held back 3000 ms, long after the page text has arrived.
    server.AddRoute(QStringLiteral("/late.png"), "image/png", QByteArray(64, 'x'), 3000);
    TFrmWeb *page = m_shell->Main().ActivePage();
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    m_shell->TypeAddress(server.Url(QStringLiteral("/page")).toString());
    QTest::keyClick(m_shell->AddressBox(), Qt::Key_Return);

    // The engine reports nearly everything loaded long before the picture arrives; until it
    // has, the page is not done.
    QTRY_VERIFY(server.Requests().contains(QStringLiteral("/late.png")));
    // Once the picture is requested, the gauge reaches at least 9000 but stays below 10000. No
    // DocumentComplete has fired yet, and the status is not blank.
    QTRY_VERIFY(m_shell->Gauge()->Progress() >= 9000);
    QVERIFY(loaded.isEmpty());
    QVERIFY(m_shell->Gauge()->Progress() < 10000);
    QVERIFY(!m_shell->StatusBar()->PanelText(0).isEmpty());

    // When the picture arrives the page completes, and the gauge returns to 0 with the status
    // showing done.
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(m_shell->Gauge()->Progress(), 0);
    QCOMPARE(m_shell->StatusBar()->PanelText(0), QStringLiteral("完成"));
}

KORVANI_TEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
