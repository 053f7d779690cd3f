/*
 * Exercises the main window's commands through the shell fixture: the layout of the menus and the
 * tool bar, the checkable groups and their aliases, how shortcuts reach commands, the home
 * command, and the list of closed pages with its popup menu. Helpers in the anonymous namespace
 * turn a menu into a list of captions, so a whole layout can be compared as one joined string.
 * Member helpers open pages from files the fixture writes and close them so they enter the undo
 * list. Other helpers read that list both directly and through the menu as it looks after being
 * popped up. Most tests start from one page in tab 0 and an empty undo list.
 */
#include "about/U_FrmAbout.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/shell/InternetSettings.h"
#include "support/ModalAnswers.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"
#include "undo/U_UndoList.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// The entries of a menu as captions, "-" for a separator and "name>" for a submenu.
QStringList Entries(const QMenu *menu)
{
    // A submenu entry gets ">" after its caption, for example "新建>". A separator becomes "-", so
    // groups show in the joined string.
    QStringList entries;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            entries << QStringLiteral("-");
        else if (action->menu())
            entries << action->text() + QLatin1Char('>');
        else
            entries << action->text();
    }
    return entries;
}

// Clicks an entry of an open menu.
void ChooseMenuEntry(QMenu *menu, int index)
{
    // Clicks the centre of the entry's rectangle. Callers pop the menu up first so the entry has a
    // place on screen.
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().at(index)).center());
}

QMenu *Submenu(const QMenu *menu, const QString &caption)
{
    // Matches the caption exactly, with no "&" marks in it. Returns the first submenu that
    // matches, or nullptr when there is none.
    for (QAction *action : menu->actions()) {
        if (action->menu() && action->text() == caption)
            return action->menu();
    }
    return nullptr;
}

} // namespace

class TestCommands : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void mainMenuHoldsEveryCommandInItsPlace();
    void mainToolBarButtonsInTheirOrder();
    void checkGroupAllowsAllUp();
    void menuAliasRunsAndFollowsItsCommand();
    void disabledCommandIgnoresItsShortcut();
    void shortcutsReachCommandsFromEveryWidget_data();
    void shortcutsReachCommandsFromEveryWidget();
    void ctrlZInAPageReopensOutsideTextFields();
    void commandsWithoutAPageDoNothing();
    void homeGoesToTheConfiguredHomePage();
    void closeAllGoesShownFirstThenByTab();
    void twentyOneClosedPagesKeepTheNewestTwenty();
    void undoReopensNewestFirstInTheBackground();
    void reopenedPageKeepsItsBackAndForward();
    void choosingAMiddleEntryRemovesOnlyIt();
    void loweringTheMaximumShortensTheMenu();
    void theEntryChosenIsReopenedThoughTheListChangedUnderTheMenu();
    void closingTheMainWindowRecordsNothing();
    void aboutBoxShowsItsTextsAndCloses();

private:
    // Looks the command up by its object name through the fixture, for example "Ac_Back".
    QAction *Command(const char *name) const { return m_shell->Action(name); }
    TFrmWeb *OpenTitled(const QString &title, bool activate);
    QStringList UndoTitles() const;
    QStringList UndoMenuCaptions() const;
    QMenu *UndoMenu() const;
    QMenu *PopUpUndoMenu() const;
    QMenu *ShownUndoMenu() const;
    void CloseTitled(const QStringList &titles);
};

// The file is named after the title and carries it in its title tag, so tab captions and undo
// entries show that title. When activate is false the page opens in the background. A failed load
// only warns, and the later checks are what fail.
TFrmWeb *TestCommands::OpenTitled(const QString &title, bool activate)
{
    const QUrl url = m_shell->WriteFile(title + QStringLiteral(".html"),
                                        "<title>" + title.toUtf8() + "</title>");
    TFrmWeb *page = m_shell->Main().OpenPage(url.toString(), activate);
    if (!ShellFixture::WaitForLoad(page))
        qWarning("a page did not load");
    return page;
}

QMenu *TestCommands::UndoMenu() const
{
    return m_shell->Main().findChild<QMenu *>(QStringLiteral("pmnUndo"));
}

QMenu *TestCommands::PopUpUndoMenu() const
{
    QMenu *menu = UndoMenu();
    // Pops up near the window's top-left corner in screen coordinates. Opening the menu is what
    // fills its entries from the undo list.
    menu->popup(m_shell->Main().mapToGlobal(QPoint(10, 10)));
    return menu;
}

// The undo menu opened and closed again: its entries are what it showed.
QMenu *TestCommands::ShownUndoMenu() const
{
    QMenu *menu = PopUpUndoMenu();
    menu->close();
    return menu;
}

// Opens a page for each title in the background and closes it again, in that order.
void TestCommands::CloseTitled(const QStringList &titles)
{
    // Waits until each page is destroyed before opening the next, so the list order follows the
    // titles: the last title ends up first.
    for (const QString &title : titles) {
        QPointer<TFrmWeb> page = OpenTitled(title, false);
        page->close();
        // QPointer turns null only once the page object is really gone, which is later than the
        // return from close().
        QTRY_VERIFY(page.isNull());
    }
}

QStringList TestCommands::UndoTitles() const
{
    QStringList titles;
    // Index 0 is the newest closed page, as every expected order in these tests shows.
    IPageUndoList *list = m_shell->Main().UndoList();
    for (int i = 0; i < list->ItemCount(); ++i)
        titles << list->GetItem(i)->Title;
    return titles;
}

QStringList TestCommands::UndoMenuCaptions() const
{
    QStringList captions;
    // Reads the menu after it was popped up and closed, so the captions are what opening the menu
    // built, checked apart from the list itself.
    for (QAction *item : ShownUndoMenu()->actions())
        captions << item->text();
    return captions;
}

void TestCommands::mainMenuHoldsEveryCommandInItsPlace()
{
    // Waits until the bar holds its six top menus before reading them.
    QTRY_COMPARE(m_shell->Main().menuBar()->actions().size(), 6);
    const QList<QAction *> top = m_shell->Main().menuBar()->actions();
    QStringList captions;
    for (QAction *action : top)
        captions << action->text();
    QCOMPARE(captions,
             (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                          QStringLiteral("收藏夹(&A)"), QStringLiteral("查看(&V)"),
                          QStringLiteral("工具(&O)"), QStringLiteral("帮助(&H)")}));

    QMenu *file = top.at(0)->menu();
    // Joined with "|" so one failed comparison shows the whole order, with the separators and
    // submenu marks added by Entries.
    QCOMPARE(
        Entries(file).join(QLatin1Char('|')),
        QStringLiteral("新建>|-|打开|另存为...|-|发送>|-|打印设置|打印预览|打印|-|关闭|关闭所有"
                       "|-|脱机工作|-|属性|-|退出"));
    QCOMPARE(Entries(Submenu(file, QStringLiteral("新建"))).join(QLatin1Char('|')),
             QStringLiteral("空白页|当前页|隐私窗口"));
    QCOMPARE(Entries(Submenu(file, QStringLiteral("发送"))).join(QLatin1Char('|')),
             QStringLiteral("发送邮件链接|发送邮件页面|桌面快捷方式"));
    QCOMPARE(Entries(top.at(1)->menu()).join(QLatin1Char('|')),
             QStringLiteral("剪切|复制|粘贴|-|全选|-|搜索|-|查看源文件|高亮显示"));
    QMenu *view = top.at(3)->menu();
    QCOMPARE(Entries(view).join(QLatin1Char('|')), QStringLiteral("转到>|-|刷新|停止"));
    QCOMPARE(Entries(Submenu(view, QStringLiteral("转到"))).join(QLatin1Char('|')),
             QStringLiteral("后退|主页|前进"));
    QMenu *tools = top.at(4)->menu();
    QCOMPARE(Entries(tools).join(QLatin1Char('|')), QStringLiteral("下载选项>|Internet选项|下载"));
    QMenu *options = Submenu(tools, QStringLiteral("下载选项"));
    QCOMPARE(Entries(options).join(QLatin1Char('|')),
             QStringLiteral("允许下载ACTIVEX|允许背景音乐|允许下载图片|允许执行JAVA|允许执行Script"
                            "|允许下载视频"));
    // All six download options must start checkable and checked.
    for (QAction *option : options->actions())
        QVERIFY2(option->isCheckable() && option->isChecked(), qPrintable(option->text()));
    QCOMPARE(Entries(top.at(5)->menu()), QStringList{QStringLiteral("关于")});

    QCOMPARE(Command("Ac_Blank")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    QCOMPARE(Command("Ac_HomePage")->shortcut(), QKeySequence(QStringLiteral("Alt+Home")));
    QCOMPARE(Command("Ac_UnDo")->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    QCOMPARE(Command("Ac_Back")->toolTip(), QStringLiteral("后退"));
    QCOMPARE(Command("Ac_OffLine")->isChecked(), false);
    QVERIFY(Command("Ac_OffLine")->isCheckable());
    QCOMPARE(Command("Ac_Go")->text(), QStringLiteral("浏览"));
    // Category is a dynamic property on the action, read by name.
    QCOMPARE(Command("Ac_Favorites")->property("Category").toString(), QStringLiteral("查看"));
}

void TestCommands::mainToolBarButtonsInTheirOrder()
{
    auto *bar = m_shell->Main().findChild<QToolBar *>(QStringLiteral("tblMainToolBar"));
    QStringList order;
    // Each entry becomes the object name of the widget the bar made for it, or "-" for a
    // separator.
    for (QAction *action : bar->actions()) {
        if (action->isSeparator())
            order << QStringLiteral("-");
        else
            order << bar->widgetForAction(action)->objectName();
    }
    QCOMPARE(order.join(QLatin1Char('|')),
             QStringLiteral("ToolButton1|-|btnBack|btnForward|-|ToolButton3|-|ToolButton5|"
                            "ToolButton4|-|btnFavorites|btnHistory|-|ToolButton10"));

    const auto button = [bar](const char *name) {
        return bar->findChild<QToolButton *>(QString::fromLatin1(name));
    };
    QCOMPARE(button("btnBack")->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(button("btnBack")->menu()->objectName(), QStringLiteral("pmnBack"));
    QCOMPARE(button("btnForward")->menu()->objectName(), QStringLiteral("pmnForward"));
    QCOMPARE(button("ToolButton3")->menu(), UndoMenu());
    QCOMPARE(button("ToolButton3")->text(), QStringLiteral("撤销"));
    QCOMPARE(button("btnFavorites")->text(), QStringLiteral("收藏"));
    QCOMPARE(button("btnHistory")->text(), QStringLiteral("历史"));
    QVERIFY(!button("ToolButton10")->text().isEmpty());
    // These four buttons must each be at least 75 pixels wide and have an icon.
    for (const char *name : {"ToolButton1", "btnBack", "ToolButton5", "btnFavorites"}) {
        QVERIFY2(button(name)->width() >= 75, name);
        QVERIFY2(!button(name)->icon().isNull(), name);
    }
}

// Favorites and History act as one group that may also have neither checked. Checking one unchecks
// the other, and triggering the checked one again leaves both unchecked.
void TestCommands::checkGroupAllowsAllUp()
{
    QAction *favorites = Command("Ac_Favorites");
    QAction *history = Command("Ac_History");
    QSignalSpy ran(favorites, &QAction::triggered);

    favorites->trigger();
    QVERIFY(favorites->isChecked());
    history->trigger();
    QVERIFY(history->isChecked());
    QVERIFY(!favorites->isChecked());
    history->trigger();
    QVERIFY(!history->isChecked());
    QVERIFY(!favorites->isChecked());

    // setChecked does not emit triggered, so the count stays at the single trigger from the start
    // of the test.
    favorites->setChecked(true);
    QCOMPARE(ran.count(), 1);
}

void TestCommands::menuAliasRunsAndFollowsItsCommand()
{
    auto *bar = m_shell->Main().findChild<QToolBar *>(QStringLiteral("tblMainToolBar"));
    auto *favoritesButton = bar->findChild<QToolButton *>(QStringLiteral("btnFavorites"));
    // The button clicks through to the command and mirrors its checked state. When History takes
    // the group, the button drops its check and keeps its caption.
    QTest::mouseClick(favoritesButton, Qt::LeftButton);
    QVERIFY(Command("Ac_Favorites")->isChecked());
    QVERIFY(favoritesButton->isChecked());
    Command("Ac_History")->trigger();
    QVERIFY(!favoritesButton->isChecked());
    QCOMPARE(favoritesButton->text(), QStringLiteral("收藏"));

    QMenu *tools = nullptr;
    for (QAction *entry : m_shell->Main().menuBar()->actions()) {
        if (entry->text() == QStringLiteral("工具(&O)"))
            tools = entry->menu();
    }
    QVERIFY(tools);
    // The first download option in the Tools menu is an alias of Ac_AllowActivex. Triggering the
    // alias unchecks the command, and triggering the command checks the alias again.
    QAction *activexEntry = Submenu(tools, QStringLiteral("下载选项"))->actions().constFirst();
    activexEntry->trigger();
    QVERIFY(!Command("Ac_AllowActivex")->isChecked());
    QVERIFY(!activexEntry->isChecked());
    // With ActiveX off the page's value is 0x670, and with it back on it is 0x70, so the two
    // differ by 0x600.
    QCOMPARE(TPageEngineDoor::Browser(m_shell->Main().ActivePage())->DownloadOptions(), 0x670);
    Command("Ac_AllowActivex")->trigger();
    QVERIFY(activexEntry->isChecked());
    QCOMPARE(TPageEngineDoor::Browser(m_shell->Main().ActivePage())->DownloadOptions(), 0x70);
}

void TestCommands::disabledCommandIgnoresItsShortcut()
{
    QAction *back = Command("Ac_Back");
    // With Back disabled, Alt+Left on the tab strip must not fire it. Once Back is enabled again,
    // the same keys fire it exactly once.
    m_shell->Main().CommandStateChanged(TCommandState::NavigateBack, false);
    QSignalSpy ran(back, &QAction::triggered);
    QTest::keyClick(m_shell->Tabs(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(ran.count(), 0);
    m_shell->Main().CommandStateChanged(TCommandState::NavigateBack, true);
    QTest::keyClick(m_shell->Tabs(), Qt::Key_Left, Qt::AltModifier);
    QCOMPARE(ran.count(), 1);
}

void TestCommands::shortcutsReachCommandsFromEveryWidget_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("focus");

    // Nine commands, each tried with focus in three widgets, give 27 rows, for example "F5 in the
    // page".
    const QList<std::pair<const char *, const char *>> commands = {
        {"Ac_Refresh", "F5"},     {"Ac_Stop", "Esc"},         {"Ac_Search", "Ctrl+F"},
        {"Ac_Open", "Ctrl+O"},    {"Ac_Print", "Ctrl+P"},     {"Ac_SaveAs", "Ctrl+S"},
        {"Ac_History", "Ctrl+H"}, {"Ac_Favorites", "Ctrl+I"}, {"Ac_HomePage", "Alt+Home"}};
    for (const QString &focus :
         {QStringLiteral("address box"), QStringLiteral("tab strip"), QStringLiteral("page")}) {
        for (const auto &[command, keys] : commands) {
            QTest::addRow("%s in the %s", keys, qPrintable(focus))
                << QString::fromLatin1(command) << QKeySequence(QString::fromLatin1(keys)) << focus;
        }
    }
}

void TestCommands::shortcutsReachCommandsFromEveryWidget()
{
    QFETCH(QString, command);
    QFETCH(QKeySequence, keys);
    QFETCH(QString, focus);

    TFrmWeb *page = m_shell->Main().ActivePage();
    const QUrl url = m_shell->WriteFile(QStringLiteral("keys.html"), "<title>Keys</title><p>x</p>");
    // Each row starts from a loaded page, so commands that act on the page have a document to act
    // on.
    QVERIFY(ShellFixture::LoadAndWait(page, url.toString()));
    QWidget *target = m_shell->AddressBox();
    if (focus == QLatin1String("tab strip"))
        target = m_shell->Tabs();
    else if (focus == QLatin1String("page"))
        target = TPageEngineDoor::Browser(page)->focusProxy();
    target->setFocus();
    // Focus can move asynchronously, so this waits for it before sending the keys.
    QTRY_VERIFY(target->hasFocus());
    QSignalSpy ran(m_shell->Action(command.toLatin1().constData()), &QAction::triggered);
    // A command that asks (Ctrl+O's file dialog) is answered, so that the keys are all it takes.
    TestSupport::ModalAnswers dismissing({});

    QTest::keySequence(target, keys);

    // Exactly one trigger is expected. A key that reached the command through two routes would
    // count two.
    QTRY_COMPARE(ran.count(), 1);
}

void TestCommands::ctrlZInAPageReopensOutsideTextFields()
{
    // A closed page gives undo something to reopen, so a Ctrl+Z that wrongly reached the shell
    // would add a tab.
    QPointer<TFrmWeb> closed = OpenTitled(QStringLiteral("Closed"), false);
    closed->close();
    QTRY_VERIFY(closed.isNull());
    TFrmWeb *page = m_shell->Main().ActivePage();
    const QUrl url =
        m_shell->WriteFile(QStringLiteral("field.html"),
                           "<title>Field</title><input id=f value=''><p id=p tabindex=0>text</p>");
    QVERIFY(ShellFixture::LoadAndWait(page, url.toString()));
    QWidget *engine = TPageEngineDoor::Browser(page)->focusProxy();
    engine->setFocus();
    QTRY_VERIFY(engine->hasFocus());

    // With the input field focused, Ctrl+Z undoes the typing in the page, taking "abc" back to
    // empty, and no page is reopened.
    ShellFixture::RunScript(page, QStringLiteral("document.getElementById('f').focus()"));
    QTest::keyClicks(engine, QStringLiteral("abc"));
    QTRY_COMPARE(ShellFixture::RunScript(page, QStringLiteral("document.getElementById('f').value"))
                     .toString(),
                 QStringLiteral("abc"));
    QTest::keyClick(engine, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(ShellFixture::RunScript(page, QStringLiteral("document.getElementById('f').value"))
                     .toString(),
                 QString());
    // The shell decides on Ctrl+Z once the page says whether a text field has the focus; a
    // question asked after the key is answered after that one.
    const auto answered = std::make_shared<bool>(false);
    TPageEngineDoor::Browser(page)->QueryFocusEditable([answered](bool) { *answered = true; });
    QTRY_VERIFY_WITH_TIMEOUT(*answered, TestSupport::LoadTimeoutMs);
    // Still a single tab once the focus question asked after the key has been answered.
    QCOMPARE(m_shell->Main().PageTabCount(), 1);

    // The paragraph can take focus but is not editable, so this time Ctrl+Z reaches the shell and
    // reopens "Closed" as tab 1.
    ShellFixture::RunScript(page, QStringLiteral("document.getElementById('p').focus()"));
    QTest::keyClick(engine, Qt::Key_Z, Qt::ControlModifier);
    QTRY_COMPARE(m_shell->Main().PageTabCount(), 2);
    QTRY_COMPARE(m_shell->Tabs()->Caption(1), QStringLiteral("Closed"));
}

void TestCommands::commandsWithoutAPageDoNothing()
{
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    // Closing the only page leaves no page for the commands below to act on.
    only->close();
    QTRY_VERIFY(only.isNull());
    // Not undo: the closed page would come back, which is undo's job, tested elsewhere.
    for (const char *name : {"Ac_Forward", "Ac_Back", "Ac_Stop", "Ac_Refresh", "Ac_HomePage",
                             "Ac_Close", "Ac_CloseAll"}) {
        Command(name)->trigger();
        QVERIFY2(m_shell->Main().PageTabCount() == 0, name);
    }
    // The one entry is the page closed above; none of the commands added or reopened anything.
    QCOMPARE(m_shell->Main().UndoList()->ItemCount(), 1);
}

void TestCommands::homeGoesToTheConfiguredHomePage()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    const QUrl start = m_shell->WriteFile(QStringLiteral("start.html"), "<title>Start</title>");
    QVERIFY(ShellFixture::LoadAndWait(page, start.toString()));
    // The same spy serves both waits, because wait() returns on the next emission after the call.
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    // With no home page configured, home goes to about:blank.
    Command("Ac_HomePage")->trigger();
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageUrl(), QStringLiteral("about:blank"));

    const QUrl home = m_shell->WriteFile(QStringLiteral("home.html"), "<title>Home</title>");
    m_shell->Settings().SetHomePage(home.toString());
    Command("Ac_HomePage")->trigger();
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    QCOMPARE(page->GetPageUrl(), home.toString());
}

void TestCommands::closeAllGoesShownFirstThenByTab()
{
    QCOMPARE(UndoTitles(), QStringList());
    QCOMPARE(UndoMenuCaptions(), QStringList());
    OpenTitled(QStringLiteral("B"), false);
    OpenTitled(QStringLiteral("C"), false);
    OpenTitled(QStringLiteral("D"), true);
    OpenTitled(QStringLiteral("E"), false);
    // Tabs: the first blank page, B, C (in the background), D (shown), E (in the background).
    QCOMPARE(m_shell->Main().ShownPageCount(), 2);
    // Starts at 1 to skip the first blank page, whose caption is not fixed here.
    QStringList tabs;
    for (int i = 1; i < m_shell->Tabs()->Count(); ++i)
        tabs << m_shell->Tabs()->Caption(i);
    QCOMPARE(tabs,
             (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                          QStringLiteral("E")}));

    Command("Ac_CloseAll")->trigger();

    // Each page is asked before it goes, one after another.
    QTRY_COMPARE(m_shell->Main().PageTabCount(), 0);
    QCOMPARE(m_shell->Main().ShownPageCount(), 0);
    // The shown pages went first, the last child first; then the background pages from the
    // leftmost tab on. The list shows them newest first.
    const QString blank = m_shell->Main().UndoList()->GetItem(3)->Title;
    QCOMPARE(m_shell->Main().UndoList()->GetItem(3)->Url, QStringLiteral("about:blank"));
    const QStringList newestFirst{QStringLiteral("E"), QStringLiteral("C"), QStringLiteral("B"),
                                  blank, QStringLiteral("D")};
    QCOMPARE(UndoTitles(), newestFirst);
    QCOMPARE(UndoMenuCaptions(), newestFirst);
}

void TestCommands::twentyOneClosedPagesKeepTheNewestTwenty()
{
    // Pages #0 to #20 close in that order. The list keeps twenty and drops the oldest, #0, so #20
    // is at index 0 and #1 at index 19.
    QList<QPointer<TFrmWeb>> pages;
    for (int i = 0; i < 21; ++i)
        pages << m_shell->Main().OpenPage(QStringLiteral("about:blank#%1").arg(i), false);
    for (const QPointer<TFrmWeb> &page : pages) {
        page->close();
        QTRY_VERIFY(page.isNull());
    }
    const QStringList titles = UndoTitles();
    QCOMPARE(titles.size(), 20);
    QCOMPARE(UndoMenuCaptions(), titles);
    QCOMPARE(m_shell->Main().UndoList()->GetItem(0)->Url, QStringLiteral("about:blank#20"));
    QCOMPARE(m_shell->Main().UndoList()->GetItem(19)->Url, QStringLiteral("about:blank#1"));
    // The menu entry's tooltip carries the page's address.
    QCOMPARE(ShownUndoMenu()->actions().constFirst()->toolTip(), QStringLiteral("about:blank#20"));
    // ClosedAt is an OLE date counted in days, so 1.0/24 allows one hour of difference.
    const double now = DateTimeToOleDate(QDateTime::currentDateTime());
    QVERIFY(qAbs(m_shell->Main().UndoList()->GetItem(0)->ClosedAt - now) < 1.0 / 24);
}

// As in other browsers, a page reopened with Ctrl+Z can go back where it had been.
void TestCommands::reopenedPageKeepsItsBackAndForward()
{
    const QUrl first = m_shell->WriteFile(QStringLiteral("first.html"), "<title>First</title>");
    const QUrl second = m_shell->WriteFile(QStringLiteral("second.html"), "<title>Second</title>");
    QPointer<TFrmWeb> page = m_shell->Main().OpenPage(first.toString(), false);
    QVERIFY(ShellFixture::WaitForLoad(page));
    QVERIFY(ShellFixture::LoadAndWait(page, second.toString()));
    page->close();
    QTRY_VERIFY(page.isNull());

    // Ctrl+Z on the tab strip brings the page back as tab 1, with its history, on the second
    // address.
    QTest::keyClick(m_shell->Tabs(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_shell->Main().PageTabCount(), 2);
    TFrmWeb *reopened = m_shell->PageOfTab(1);
    QTRY_COMPARE(reopened->GetPageUrl(), second.toString());
    QTRY_VERIFY(reopened->CanGoBack());
    QVERIFY(!reopened->CanGoForward());
    QVERIFY(reopened->PageGoBack());
    QTRY_COMPARE(reopened->GetPageUrl(), first.toString());
    QTRY_COMPARE(reopened->GetPageTitle(), QStringLiteral("First"));
    QTRY_VERIFY(reopened->CanGoForward());
    // The tab caption follows the title after going back.
    QTRY_COMPARE(m_shell->Tabs()->Caption(1), QStringLiteral("First"));
}

void TestCommands::undoReopensNewestFirstInTheBackground()
{
    TFrmWeb *front = m_shell->Main().ActivePage();
    CloseTitled({QStringLiteral("One"), QStringLiteral("Two"), QStringLiteral("Three")});
    const QStringList newestFirst{QStringLiteral("Three"), QStringLiteral("Two"),
                                  QStringLiteral("One")};
    QCOMPARE(UndoTitles(), newestFirst);
    QCOMPARE(UndoMenuCaptions(), newestFirst);

    // Three presses reopen Three, then Two, then One, each in the background, so the front page
    // stays active.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_shell->Tabs(), Qt::Key_Z, Qt::ControlModifier);

    QCOMPARE(m_shell->Main().PageTabCount(), 4);
    QCOMPARE(m_shell->Main().ActivePage(), front);
    QCOMPARE(UndoTitles(), QStringList());
    QCOMPARE(UndoMenuCaptions(), QStringList());
    // Reopened pages stand after the selected tab in the order they were reopened.
    QTRY_COMPARE(m_shell->Tabs()->Caption(1), QStringLiteral("Three"));
    QTRY_COMPARE(m_shell->Tabs()->Caption(2), QStringLiteral("Two"));
    QTRY_COMPARE(m_shell->Tabs()->Caption(3), QStringLiteral("One"));

    // With the list empty, undo opens nothing, and the count stays at four tabs.
    Command("Ac_UnDo")->trigger();
    QCOMPARE(m_shell->Main().PageTabCount(), 4);

    // Closing One again puts only it back in the list.
    QPointer<TFrmWeb> again = m_shell->PageOfTab(3);
    again->close();
    QTRY_VERIFY(again.isNull());
    QCOMPARE(UndoTitles(), QStringList{QStringLiteral("One")});
    QCOMPARE(UndoMenuCaptions(), QStringList{QStringLiteral("One")});
}

void TestCommands::choosingAMiddleEntryRemovesOnlyIt()
{
    CloseTitled({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QMenu *menu = PopUpUndoMenu();
    // In the menu C, B, A the middle entry is B. Only B is reopened into tab 1, and C and A stay
    // in the list.
    ChooseMenuEntry(menu, 1);
    QCOMPARE(UndoTitles(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    QCOMPARE(UndoMenuCaptions(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    QCOMPARE(m_shell->Main().PageTabCount(), 2);
    QVERIFY(ShellFixture::WaitForLoad(m_shell->PageOfTab(1)));
    QCOMPARE(m_shell->PageOfTab(1)->GetPageTitle(), QStringLiteral("B"));
}

void TestCommands::loweringTheMaximumShortensTheMenu()
{
    CloseTitled({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    QCOMPARE(UndoMenuCaptions(),
             (QStringList{QStringLiteral("C"), QStringLiteral("B"), QStringLiteral("A")}));

    // A maximum of 2 trims the list to its newest two, so A goes. The menu then shows C and B, and
    // entry 1 reopens B.
    m_shell->Main().UndoList()->SetMaxCount(2);
    QMenu *menu = PopUpUndoMenu();
    QCOMPARE(Entries(menu), (QStringList{QStringLiteral("C"), QStringLiteral("B")}));
    ChooseMenuEntry(menu, 1);
    QCOMPARE(UndoTitles(), QStringList{QStringLiteral("C")});
    QCOMPARE(UndoMenuCaptions(), QStringList{QStringLiteral("C")});
    QVERIFY(ShellFixture::WaitForLoad(m_shell->PageOfTab(1)));
    QCOMPARE(m_shell->PageOfTab(1)->GetPageTitle(), QStringLiteral("B"));
    QVERIFY(Command("Ac_UnDo")->isEnabled());

    // Nothing left to reopen: undo goes off with the last entry.
    m_shell->Main().UndoList()->SetMaxCount(0);
    // The command turns itself off as soon as the maximum leaves the list empty.
    QVERIFY(!Command("Ac_UnDo")->isEnabled());
    QCOMPARE(UndoMenuCaptions(), QStringList());
}

void TestCommands::theEntryChosenIsReopenedThoughTheListChangedUnderTheMenu()
{
    CloseTitled({QStringLiteral("A"), QStringLiteral("B")});
    QMenu *menu = PopUpUndoMenu();
    // The menu is built with B and A. The page C then closes while the menu is open, and entry 0
    // must still reopen B, the page it showed, not C.
    QCOMPARE(Entries(menu), (QStringList{QStringLiteral("B"), QStringLiteral("A")}));
    // While the menu is open a page closes and goes first in the list.
    CloseTitled({QStringLiteral("C")});
    ChooseMenuEntry(menu, 0);
    QCOMPARE(UndoTitles(), (QStringList{QStringLiteral("C"), QStringLiteral("A")}));
    QVERIFY(ShellFixture::WaitForLoad(m_shell->PageOfTab(1)));
    QCOMPARE(m_shell->PageOfTab(1)->GetPageTitle(), QStringLiteral("B"));
}

void TestCommands::closingTheMainWindowRecordsNothing()
{
    TFrmWeb *open = OpenTitled(QStringLiteral("Open"), false);
    QSignalSpy firstAgreed(m_shell->PageOfTab(0), &TFrmWeb::CloseAgreed);
    QSignalSpy openAgreed(open, &TFrmWeb::CloseAgreed);
    m_shell->Main().close();
    // Closing the window quits: every page is asked first, and once all have agreed they go
    // with the window, not one by one.
    QTRY_VERIFY_WITH_TIMEOUT(firstAgreed.count() == 1 && openAgreed.count() == 1,
                             TestSupport::LoadTimeoutMs);
    // Nothing entered the undo list, and both tabs are still counted once every page has agreed to
    // close.
    QCOMPARE(m_shell->Main().UndoList()->ItemCount(), 0);
    QCOMPARE(m_shell->Main().PageTabCount(), 2);
}

void TestCommands::aboutBoxShowsItsTextsAndCloses()
{
    // What the box showed, noted while it is open and checked once it has closed.
    QString title;
    QSize size;
    QStringList labels;
    bool okIsDefault = false;
    // Runs when the about box opens as a modal. It only records what it sees and clicks OK, so
    // trigger() can return. The checks come after the box closes, because a failing check inside
    // the handler would return only from the handler.
    TestSupport::ModalAnswers modals({[&](QWidget *Modal) {
        title = Modal->windowTitle();
        size = Modal->size();
        for (const char *name : {"ProductName", "Version", "Label1"}) {
            const auto *label = Modal->findChild<QLabel *>(QString::fromLatin1(name));
            labels << (label ? label->text() : QString());
        }
        auto *ok = Modal->findChild<QPushButton *>(QStringLiteral("OKButton"));
        okIsDefault = ok && ok->isDefault();
        if (ok)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            Modal->close();
    }});
    Command("Ac_About")->trigger();

    // Exactly one modal was answered, the about box, and none is left open afterwards.
    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("TAboutBox")});
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(title, QStringLiteral("关于我们"));
    QCOMPARE(size, QSize(265, 183));
    // value() gives an empty string for a label that was not found, so a missing label fails the
    // comparison instead of reading past the list.
    QCOMPARE(labels.value(0), QStringLiteral("Korvani"));
    QCOMPARE(labels.value(1), QStringLiteral("版本：2007"));
    QVERIFY2(labels.value(2).contains(QString::fromLatin1(TAboutBox::MakerAddress)),
             qPrintable(labels.value(2)));
    QVERIFY(okIsDefault);
}

KORVANI_TEST_MAIN(TestCommands)
#include "tst_commands.moc"
