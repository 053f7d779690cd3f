/*
 * Drives the shell fixture through requests a page makes on its own: script-opened windows,
 * pop-ups without a toolbar, windows that close themselves, the per-tab allowance for script
 * windows with its pop-up bar, drops onto the page and keys typed inside it. Most tests load an
 * opener page whose script body is the test's argument, written beside a shared target.html. They
 * then poll tab counts, captions and titles with QTRY macros, because opening and loading finish
 * after the script or event returns. TPageEngineDoor reaches into each page's browser for its
 * toolbar state and focus proxy.
 */
#include "page/PopupBar.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>

// What pages ask of the shell on their own: new windows from scripts and links, pop-ups that
// close themselves, dropped links and text, and Ctrl+N typed inside a page.
class TestNewWindows : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void windowOpenAddsABackgroundTab();
    void popupWithoutToolBarClosesItself();
    void scriptClosingItsWindowClosesThePage();
    void floodOfScriptWindowsIsRefused();
    void noPageEscapesItsWindowAllowance_data();
    void noPageEscapesItsWindowAllowance();
    void aWindowOpenedByAClickIsShown();
    void droppedDataOpensANewBackgroundPage_data();
    void droppedDataOpensANewBackgroundPage();
    void dropWithoutLinkOrTextDoesNothing();
    void ctrlNInsideAPageOpensABlankShellPage_data();
    void ctrlNInsideAPageOpensABlankShellPage();

private:
    TFrmWeb *LoadOpener(const QByteArray &script);
    QWidget *EngineWidget(TFrmWeb *page) const;
};

// Writes target.html and an opener page whose script is the argument, loads the opener into the
// active page and returns that page. A failed load only warns, so the caller's own checks report
// the failure.
TFrmWeb *TestNewWindows::LoadOpener(const QByteArray &script)
{
    m_shell->WriteFile(QStringLiteral("target.html"), "<title>Target</title><p>target</p>");
    const QUrl opener = m_shell->WriteFile(QStringLiteral("opener.html"),
                                           "<title>Opener</title><script>" + script + "</script>");
    TFrmWeb *page = m_shell->Main().ActivePage();
    if (!ShellFixture::LoadAndWait(page, opener.toString()))
        qWarning("the opener did not load");
    return page;
}

// Events go to the browser's focus proxy when it has one, otherwise to the browser itself, so
// drags, drops and key clicks land on the widget that holds the page's input focus.
QWidget *TestNewWindows::EngineWidget(TFrmWeb *page) const
{
    QWidget *proxy = TPageEngineDoor::Browser(page)->focusProxy();
    return proxy ? proxy : TPageEngineDoor::Browser(page);
}

void TestNewWindows::windowOpenAddsABackgroundTab()
{
    TFrmWeb *opener = LoadOpener("window.open('target.html');");

    // A window.open with no click behind it still yields a second tab; the test polls because the
    // tab appears only after the script has run.
    QTRY_COMPARE(m_shell->Main().PageTabCount(), 2);
    TFrmWeb *opened = m_shell->PageOfTab(1);
    // The new tab opens in the background: it is not shown, and the opener stays active at tab
    // index 0.
    QVERIFY(!opened->IsShown());
    QCOMPARE(m_shell->Main().ActivePage(), opener);
    QCOMPARE(m_shell->Tabs()->TabIndex(), 0);
    QTRY_COMPARE(m_shell->Tabs()->Caption(1), QStringLiteral("Target"));
    QVERIFY(opened->GetPageUrl().endsWith(QStringLiteral("/target.html")));
    // With no feature string, the opened browser reports ToolBar 1, unlike the toolbar=no pop-up
    // in the next test.
    QCOMPARE(TPageEngineDoor::Browser(opened)->ToolBar(), 1);
}

void TestNewWindows::popupWithoutToolBarClosesItself()
{
    // A QPointer turns null when the pop-up's page is deleted, which is what the later wait
    // detects.
    QPointer<TFrmWeb> popup;
    bool opened = false;
    // The connection writes to this function's locals: it goes with them.
    QObject guard;
    TFrmWeb *opener = m_shell->Main().ActivePage();
    // Connected after the browser's own answer to the request, so the popup's page is open by
    // the time this runs.
    connect(TPageEngineDoor::Browser(opener)->page(), &QWebEnginePage::newWindowRequested, &guard,
            [&] {
                // Any tab other than the opener is taken as the pop-up; with one opener and one
                // request there is at most one such tab.
                for (int i = 0; i < m_shell->Tabs()->Count(); ++i) {
                    if (m_shell->PageOfTab(i) != opener)
                        popup = m_shell->PageOfTab(i);
                }
                opened = !popup.isNull();
            });

    // The return value is not needed, since the opener was captured before the connection was
    // made.
    LoadOpener("window.open('target.html', 'pop', 'toolbar=no,width=200,height=100');");

    QTRY_VERIFY(opened);
    // The pop-up closes itself only after it has loaded, so the wait uses the load timeout rather
    // than the default QTRY one.
    QTRY_VERIFY_WITH_TIMEOUT(popup.isNull(), TestSupport::LoadTimeoutMs);
    QCOMPARE(m_shell->Main().PageTabCount(), 1);
    QCOMPARE(m_shell->Main().ActivePage(), opener);
}

void TestNewWindows::scriptClosingItsWindowClosesThePage()
{
    m_shell->WriteFile(QStringLiteral("closes.html"),
                       "<title>Closes</title><script>setTimeout(() => window.close(), 200);"
                       "</script>");
    // closes.html calls window.close 200 ms after it runs, so the tab count first rises to 2, then
    // falls back to 1.
    LoadOpener("window.open('closes.html');");
    QTRY_COMPARE(m_shell->Main().PageTabCount(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(m_shell->Main().PageTabCount(), 1, TestSupport::LoadTimeoutMs);
}

void TestNewWindows::floodOfScriptWindowsIsRefused()
{
    TFrmWeb *opener = LoadOpener("for (let i = 0; i < 30; ++i) window.open('target.html');");
    // One tab for the opener plus the allowance; with an allowance of 5, the 30 requests would
    // give 6 tabs and 25 refusals.
    const int allowed = 1 + TEmbeddedWB::MaxScriptWindowsPerTab;
    QTRY_COMPARE(m_shell->Main().PageTabCount(), allowed);
    // The refused ones are counted on a bar over the page.
    auto *bar = opener->findChild<TPopupBar *>();
    QTRY_COMPARE(bar->BlockedCount(), 30 - TEmbeddedWB::MaxScriptWindowsPerTab);
    QVERIFY(bar->isVisible());
    // The bar takes less than a quarter of the page's height.
    QVERIFY(bar->height() < opener->height() / 4);
    const int blocked = bar->BlockedCount();
    QCOMPARE(m_shell->Main().PageTabCount(), allowed);
    QCOMPARE(m_shell->Main().ActivePage(), opener);
    // The page's script still runs after the refusals: evaluating 6 * 7 gives 42.
    QCOMPARE(ShellFixture::RunScript(opener, QStringLiteral("6 * 7")).toInt(), 42);

    // The person can open them after all.
    for (QPushButton *button : bar->findChildren<QPushButton *>()) {
        // The button is matched by its exact text, mnemonic marker included.
        if (button->text() == QStringLiteral("打开这些窗口(&O)"))
            QTest::mouseClick(button, Qt::LeftButton);
    }
    // The blocked windows open as soon as the click returns, so a plain QCOMPARE is enough here,
    // and the bar hides.
    QCOMPARE(m_shell->Main().PageTabCount(), allowed + blocked);
    QVERIFY(!bar->isVisible());
}

void TestNewWindows::noPageEscapesItsWindowAllowance_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<int>("asked");
    // Six requests, then the page reloads itself with ?again and asks for six more: 12 requests,
    // and the reload must not reset the allowance.
    QTest::newRow("by reloading itself")
        << QByteArray("for (let i = 0; i < 6; ++i) window.open('target.html');"
                      "if (!location.search) location.search = '?again';")
        << 12;
    // The opener asks for chain.html, which asks for 20 more: 21 requests, all counted against one
    // allowance.
    QTest::newRow("through the windows it opens") << QByteArray("window.open('chain.html');") << 21;
}

void TestNewWindows::noPageEscapesItsWindowAllowance()
{
    QFETCH(QByteArray, script);
    QFETCH(int, asked);
    m_shell->WriteFile(QStringLiteral("chain.html"),
                       "<title>Chain</title><script>"
                       "for (let i = 0; i < 20; ++i) window.open('target.html');</script>");
    LoadOpener(script);
    // Sums the bars of every tab, since the refusals may fall to the opener's tab or to
    // chain.html's.
    const auto refused = [this] {
        int count = 0;
        for (int tab = 0; tab < m_shell->Main().PageTabCount(); ++tab)
            count += m_shell->PageOfTab(tab)->findChild<TPopupBar *>()->BlockedCount();
        return count;
    };
    // The refusals come in the order the windows were asked for: once all are counted, every
    // window that was let through is open too.
    QTRY_COMPARE(refused(), asked - TEmbeddedWB::MaxScriptWindowsPerTab);
    // With an allowance of 5, the chain row ends with 6 tabs (opener, chain.html and four targets)
    // and 21 - 5 = 16 refusals.
    QCOMPARE(m_shell->Main().PageTabCount(), 1 + TEmbeddedWB::MaxScriptWindowsPerTab);
}

void TestNewWindows::aWindowOpenedByAClickIsShown()
{
    // The button is drawn at the page's top-left corner; the window.opened flag keeps any further
    // click from opening a second window.
    TFrmWeb *opener = LoadOpener(
        "document.write(\"<button id='b' style='position:absolute;left:0;top:0;width:200px;"
        "height:40px'>open</button>\");"
        "document.getElementById('b').onclick = function () { if (window.opened) return;"
        "  window.opened = true; window.open('target.html', 'pop', 'width=300,height=200'); };");
    // (20, 20) falls inside the 200 by 40 button; the script expression tells the click was
    // handled.
    QVERIFY(m_shell->ClickInPage(opener, QPoint(20, 20), QStringLiteral("window.opened === true")));

    QTRY_COMPARE(m_shell->Main().PageTabCount(), 2);
    QPointer<TFrmWeb> popup = m_shell->PageOfTab(1);
    // Opened from a click, the pop-up comes to the front, unlike the script-opened tab of the
    // first test.
    QTRY_COMPARE(m_shell->Main().ActivePage(), popup.data());
    QTRY_COMPARE(popup->GetPageTitle(), QStringLiteral("Target"));
    QCOMPARE(TPageEngineDoor::Browser(popup)->ToolBar(), 1);
}

void TestNewWindows::droppedDataOpensANewBackgroundPage_data()
{
    QTest::addColumn<bool>("withUrl");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // With both a URL list and text, the URL is opened and the text dropped.html is ignored.
    QTest::newRow("link with text: the link wins") << true << "dropped.html"
                                                   << "target.html";
    QTest::newRow("plain text") << false << "TARGET"
                                << "target.html";
}

void TestNewWindows::droppedDataOpensANewBackgroundPage()
{
    QFETCH(bool, withUrl);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    const QUrl target = m_shell->WriteFile(QStringLiteral("target.html"), "<title>Target</title>");
    TFrmWeb *page = m_shell->Main().ActivePage();
    QMimeData data;
    if (withUrl)
        data.setUrls({target});
    // TARGET is a marker: the text becomes target's absolute URL, known only once WriteFile has
    // returned.
    data.setText(text == QStringLiteral("TARGET") ? target.toString() : text);

    QWidget *engine = EngineWidget(page);
    const QPoint point = engine->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(engine, &enter);
    // The engine widget has to accept the drag enter before the drop is sent, as in a real drag.
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction | Qt::LinkAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(engine, &drop);

    // The background tab exists as soon as sendEvent returns; only its load is waited for below.
    QCOMPARE(m_shell->Main().PageTabCount(), 2);
    TFrmWeb *opened = m_shell->PageOfTab(1);
    QVERIFY(!opened->IsShown());
    QCOMPARE(m_shell->Main().ActivePage(), page);
    QVERIFY(ShellFixture::WaitForLoad(opened));
    QVERIFY(opened->GetPageUrl().endsWith(expected));
    // The page dropped on is not navigated: it stays at about:blank.
    QCOMPARE(page->GetPageUrl(), QStringLiteral("about:blank"));
}

void TestNewWindows::dropWithoutLinkOrTextDoesNothing()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    QMimeData data;
    // Only raw bytes under an unrelated MIME type, with no URL and no text.
    data.setData(QStringLiteral("application/octet-stream"), "\x01\x02");
    QWidget *engine = EngineWidget(page);
    QDropEvent drop(QPointF(engine->rect().center()), Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(engine, &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(m_shell->Main().PageTabCount(), 1);
}

void TestNewWindows::ctrlNInsideAPageOpensABlankShellPage_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("pagesAdded");

    // Only Ctrl+N opens a page; N alone and Ctrl+M must reach the page unchanged.
    QTest::newRow("Ctrl+N") << Qt::Key_N << Qt::KeyboardModifiers(Qt::ControlModifier) << 1;
    QTest::newRow("N alone") << Qt::Key_N << Qt::KeyboardModifiers() << 0;
    QTest::newRow("Ctrl+M") << Qt::Key_M << Qt::KeyboardModifiers(Qt::ControlModifier) << 0;
}

void TestNewWindows::ctrlNInsideAPageOpensABlankShellPage()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, pagesAdded);

    TFrmWeb *page = m_shell->Main().ActivePage();
    // The page notes the keys it is given: a key the shell leaves alone reaches it.
    const QUrl url = m_shell->WriteFile(
        QStringLiteral("keys.html"),
        "<title>Keys</title><script>window.keys = [];"
        " addEventListener('keydown', function (e) { keys.push(e.code); });</script>");
    QVERIFY(ShellFixture::LoadAndWait(page, url.toString()));
    page->FocusDocument();
    QWidget *engine = EngineWidget(page);
    // The key is sent only once the engine widget reports focus, so the page's keydown listener is
    // the one meant to get it.
    QTRY_VERIFY(engine->hasFocus());

    QTest::keyClick(engine, key, modifiers);

    if (pagesAdded == 0) {
        // Once the page has the key, the shell has let it pass.
        const QString code = QStringLiteral("Key") + QKeySequence(key).toString();
        QTRY_VERIFY_WITH_TIMEOUT(
            ShellFixture::RunScript(page, QStringLiteral("keys.indexOf('%1') >= 0").arg(code))
                .toBool(),
            TestSupport::LoadTimeoutMs);
        QCOMPARE(m_shell->Main().PageTabCount(), 1);
        return;
    }
    // The new page takes the keyboard for its address once it is open.
    QTRY_VERIFY(m_shell->AddressBox()->hasFocus());
    // Exactly one page is added, and it becomes the active one at about:blank.
    QCOMPARE(m_shell->Main().PageTabCount(), 1 + pagesAdded);
    TFrmWeb *blank = m_shell->Main().ActivePage();
    QVERIFY(blank != page);
    QCOMPARE(blank->GetPageUrl(), QStringLiteral("about:blank"));
}

KORVANI_TEST_MAIN(TestNewWindows)
#include "tst_newwindows.moc"
