/*
 * Presses the shell's keyboard shortcuts through QTest on the widget that has focus and checks
 * their effect on the real window. The shortcuts cover opening and closing pages, selecting the
 * address, moving between tabs, zooming and full screen. Focus turns a place name from the data
 * tables into a focused widget. Each test waits until that widget really has focus, because a key
 * sent earlier would go somewhere else. The data-driven tests have one row per shortcut and focus
 * place, so every shortcut is tried from every widget named.
 */
#include "app/commands/KeyboardCommands.h"
#include "page/PageContent.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

// The usual browser keys, pressed where a person's keyboard focus is: in the address box, on
// the tab strip, or in the page.
class TestKeys : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void pagesOpenAndCloseFromEveryWidget_data();
    void pagesOpenAndCloseFromEveryWidget();
    void addressKeysSelectTheAddress_data();
    void addressKeysSelectTheAddress();
    void tabKeysGoAlongTheStrip_data();
    void tabKeysGoAlongTheStrip();
    void arrowsMoveAlongTheStripThatHasTheFocus();
    void zoomKeysStepThroughTheLevels();
    void f11SwitchesFullScreenAndBack();

private:
    QWidget *Focus(const QString &Where);
    // Three titled pages, A B C in strip order, the first one in front.
    void OpenThreePages();
};

// Any name other than the two matched falls back to the address box. For the page it uses the
// browser's focus proxy, the widget that actually takes the keys.
QWidget *TestKeys::Focus(const QString &Where)
{
    QWidget *target = m_shell->AddressBox();
    if (Where == QLatin1String("tab strip"))
        target = m_shell->Tabs();
    else if (Where == QLatin1String("page"))
        target = TPageEngineDoor::Browser(m_shell->Main().ActivePage())->focusProxy();
    target->setFocus();
    return target;
}

// B and C open in the background, so A stays in front. The captions are checked so that each title
// is known to have arrived before a test relies on the strip order.
void TestKeys::OpenThreePages()
{
    m_shell->LoadTitled(QStringLiteral("A"));
    for (const char *title : {"B", "C"}) {
        TFrmWeb *page = m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
        const QUrl url = m_shell->WriteFile(QString::fromLatin1(title) + QStringLiteral(".html"),
                                            QByteArray("<title>") + title + "</title>");
        QVERIFY(ShellFixture::LoadAndWait(page, url.toString()));
    }
    QCOMPARE(m_shell->Tabs()->Caption(0), QStringLiteral("A"));
    QCOMPARE(m_shell->Tabs()->Caption(1), QStringLiteral("B"));
    QCOMPARE(m_shell->Tabs()->Caption(2), QStringLiteral("C"));
}

// pageChange is +1 for a page opened and -1 for one closed; three shortcuts from three places give
// nine rows.
void TestKeys::pagesOpenAndCloseFromEveryWidget_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("pageChange");
    for (const QString &focus :
         {QStringLiteral("address box"), QStringLiteral("tab strip"), QStringLiteral("page")}) {
        QTest::addRow("Ctrl+T in the %s", qPrintable(focus))
            << QKeySequence(QStringLiteral("Ctrl+T")) << focus << 1;
        QTest::addRow("Ctrl+W in the %s", qPrintable(focus))
            << QKeySequence(QStringLiteral("Ctrl+W")) << focus << -1;
        QTest::addRow("Ctrl+F4 in the %s", qPrintable(focus))
            << QKeySequence(QStringLiteral("Ctrl+F4")) << focus << -1;
    }
}

void TestKeys::pagesOpenAndCloseFromEveryWidget()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, focus);
    QFETCH(int, pageChange);
    m_shell->LoadTitled(QStringLiteral("Front"));
    // Kept opens in the background, so Front is the page in front. The closing keys take Front,
    // and Kept then becomes the first tab, as the caption check shows.
    TFrmWeb *kept = m_shell->Main().OpenPage(QStringLiteral("about:blank"), false);
    const QUrl keptUrl = m_shell->WriteFile(QStringLiteral("kept.html"), "<title>Kept</title>");
    QVERIFY(ShellFixture::LoadAndWait(kept, keptUrl.toString()));
    const int pages = m_shell->Main().PageTabCount();
    // The undo count is taken beforehand so that exactly one new entry can be seen after a close.
    const int closed = m_shell->Main().UndoList()->ItemCount();
    QWidget *target = Focus(focus);
    QTRY_VERIFY(target->hasFocus());

    QTest::keySequence(target, keys);

    QTRY_COMPARE(m_shell->Main().PageTabCount(), pages + pageChange);
    if (pageChange < 0) {
        // Closed as a double click closes it: the page can be brought back.
        QCOMPARE(m_shell->Main().UndoList()->ItemCount(), closed + 1);
        QCOMPARE(m_shell->Tabs()->Caption(0), QStringLiteral("Kept"));
    }
}

void TestKeys::addressKeysSelectTheAddress_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("focus");
    // Three keys from two places give six rows.
    for (const char *keys : {"Ctrl+L", "Alt+D", "F6"}) {
        for (const QString &focus : {QStringLiteral("tab strip"), QStringLiteral("page")})
            QTest::addRow("%s in the %s", keys, qPrintable(focus))
                << QKeySequence(QString::fromLatin1(keys)) << focus;
    }
}

void TestKeys::addressKeysSelectTheAddress()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, focus);
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Here"));
    QWidget *target = Focus(focus);
    QTRY_VERIFY(target->hasFocus());

    QTest::keySequence(target, keys);

    QLineEdit *field = m_shell->AddressBox()->lineEdit();
    QTRY_VERIFY(field->hasFocus());
    // The field holds the page's address with all of it selected, so typing replaces the whole
    // address.
    QCOMPARE(field->text(), page->GetPageUrl());
    QCOMPARE(field->selectedText(), field->text());
}

void TestKeys::tabKeysGoAlongTheStrip_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("Ctrl+Tab to the next") << QKeySequence(QStringLiteral("Ctrl+Tab")) << 0 << 1;
    // Ctrl+Tab from 2 wraps round to 0 and Ctrl+PgUp from 0 wraps round to 2. With three tabs,
    // Ctrl+8 has no eighth tab and leaves tab 1 in front, while Ctrl+9 goes to the last tab,
    // whatever its number.
    QTest::newRow("Ctrl+Tab from the last to the first")
        << QKeySequence(QStringLiteral("Ctrl+Tab")) << 2 << 0;
    QTest::newRow("Ctrl+PgDown to the next")
        << QKeySequence(QStringLiteral("Ctrl+PgDown")) << 1 << 2;
    QTest::newRow("Ctrl+Shift+Tab to the one before")
        << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab) << 1 << 0;
    QTest::newRow("Ctrl+PgUp from the first to the last")
        << QKeySequence(QStringLiteral("Ctrl+PgUp")) << 0 << 2;
    QTest::newRow("Ctrl+2 to the second") << QKeySequence(QStringLiteral("Ctrl+2")) << 0 << 1;
    QTest::newRow("Ctrl+8 past the end stays") << QKeySequence(QStringLiteral("Ctrl+8")) << 1 << 1;
    QTest::newRow("Ctrl+9 to the last") << QKeySequence(QStringLiteral("Ctrl+9")) << 0 << 2;
    QTest::newRow("Ctrl+1 to the first") << QKeySequence(QStringLiteral("Ctrl+1")) << 2 << 0;
}

void TestKeys::tabKeysGoAlongTheStrip()
{
    QFETCH(QKeySequence, keys);
    QFETCH(int, from);
    QFETCH(int, to);
    OpenThreePages();
    // The tab is chosen and waited for before the page is focused, since Focus("page") takes the
    // page that is in front.
    m_shell->Tabs()->ChooseTab(from);
    QTRY_COMPARE(m_shell->Main().ActivePage(), m_shell->PageOfTab(from));
    QWidget *target = Focus(QStringLiteral("page"));
    QTRY_VERIFY(target->hasFocus());

    QTest::keySequence(target, keys);

    QTRY_COMPARE(m_shell->Main().ActivePage(), m_shell->PageOfTab(to));
    QCOMPARE(m_shell->Tabs()->TabIndex(), to);
    // The window title follows the tab in front: its caption plus a fixed suffix.
    QCOMPARE(m_shell->Main().windowTitle(),
             m_shell->Tabs()->Caption(to) + QStringLiteral(" - Korvani2007"));
}

void TestKeys::arrowsMoveAlongTheStripThatHasTheFocus()
{
    OpenThreePages();
    TPageTabStrip *strip = m_shell->Tabs();
    strip->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(strip->hasFocus());

    QTest::keyClick(strip, Qt::Key_Right);
    QTRY_COMPARE(m_shell->Main().ActivePage(), m_shell->PageOfTab(1));
    QTest::keyClick(strip, Qt::Key_Right);
    QTRY_COMPARE(m_shell->Main().ActivePage(), m_shell->PageOfTab(2));
    // The last tab is the end of the way; the page that came forward left the keys to the strip.
    QTest::keyClick(strip, Qt::Key_Right);
    QTest::keyClick(strip, Qt::Key_Home);
    QTRY_COMPARE(m_shell->Main().ActivePage(), m_shell->PageOfTab(0));
    QVERIFY(strip->hasFocus());
    // Left on the first tab does not wrap round, unlike Ctrl+PgUp.
    QTest::keyClick(strip, Qt::Key_Left);
    QCOMPARE(strip->TabIndex(), 0);
    QTest::keyClick(strip, Qt::Key_End);
    QTRY_COMPARE(m_shell->Main().ActivePage(), m_shell->PageOfTab(2));
}

void TestKeys::zoomKeysStepThroughTheLevels()
{
    TFrmWeb *page = m_shell->LoadTitled(QStringLiteral("Zoom"));
    QWidget *target = Focus(QStringLiteral("page"));
    QTRY_VERIFY(target->hasFocus());
    const auto zoom = [page] { return page->Content().ZoomFactor(); };

    // Ctrl+= and Ctrl with the plus key both step up, 1.0 to 1.1 to 1.25. Four steps down from
    // 1.25 reach 0.8, and Ctrl+0 returns to 1.0.
    QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+=")));
    QTRY_COMPARE(zoom(), 1.1);
    QTest::keyClick(target, Qt::Key_Plus, Qt::ControlModifier);
    QTRY_COMPARE(zoom(), 1.25);
    for (int i = 0; i < 4; ++i)
        QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+-")));
    QTRY_COMPARE(zoom(), 0.8);
    QTest::keySequence(target, QKeySequence(QStringLiteral("Ctrl+0")));
    QTRY_COMPARE(zoom(), 1.0);
    // At either end the level stays.
    QCOMPARE(TKeyboardCommands::NextZoom(3.0, 1), 3.0);
    QCOMPARE(TKeyboardCommands::NextZoom(0.25, -1), 0.25);
    // 1.05 is not one of the levels; stepping down from it gives 1.0, the level below.
    QCOMPARE(TKeyboardCommands::NextZoom(1.05, -1), 1.0);
}

void TestKeys::f11SwitchesFullScreenAndBack()
{
    TFrmMain &window = m_shell->Main();
    // The window is maximized first, so leaving full screen has to restore the maximized state
    // rather than a normal window.
    window.showMaximized();
    QTRY_VERIFY(window.isMaximized());
    QWidget *target = Focus(QStringLiteral("address box"));
    QTRY_VERIFY(target->hasFocus());

    QTest::keyClick(target, Qt::Key_F11);
    QTRY_VERIFY(window.isFullScreen());
    QTest::keyClick(target, Qt::Key_F11);
    QTRY_VERIFY(!window.isFullScreen());
    QVERIFY(window.isMaximized());
}

KORVANI_TEST_MAIN(TestKeys)
#include "tst_keys.moc"
