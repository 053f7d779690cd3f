#include "platform/controls/TPageTabStrip.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesModel.h"
#include "platform/favorites/TFavoritesTree.h"
#include "platform/history/HistoryLevelModel.h"
#include "platform/history/THistoryListView.h"
#include "sidebar/U_SideBar.h"
#include "support/ItemViewClicks.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QAbstractItemModelTester>
#include <QLineEdit>
#include <QListView>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

// The side bar in the real main window: its two commands, its dock and its favorites tree.
class TestSideBar : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void hiddenAtStart();
    void ctrlIShowsFavoritesAndCtrlIAgainHides();
    void ctrlHAfterCtrlISwitchesTab();
    void clickOnHistoryTabChecksHistory();
    void grabberCloseBoxHidesAndCtrlHShowsHistory();
    void floatingCollapsesTheDockAndRefusesClose();
    void commandsWhileFloatingChooseTheTabOnly();
    void dockingBackOpensToAQuarter();
    void tabsShowPicturesNamedForReaders();
    void picturesFollowTheNodeType();
    void favoriteNavigatesTheActivePage();
    void organizeReloadsTheTree();
    void historyLevelsLeadToAVisitedPage();
    void historySearchListsMatchesWhileTyping();
    void keyboardStaysInTheSideBarWhenTheTabChanges();

private:
    // Found by type among the main window's descendants; null when there is none, which
    // hiddenAtStart checks first.
    TFrmSideBar *SideBar() const { return m_shell->Main().findChild<TFrmSideBar *>(); }
    QTabWidget *PageControl() const
    {
        // Found by object name; the tests rely on tab 0 being favorites and tab 1 history.
        return SideBar()->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    }
    QToolButton *Button(const char *name) const
    {
        // Searched in the whole main window, not only the side bar, so toolbar buttons such as
        // btnFavorites are found.
        return m_shell->Main().findChild<QToolButton *>(QString::fromLatin1(name));
    }
    bool Checked(const char *command) const { return m_shell->Action(command)->isChecked(); }
    // Ctrl plus the key, sent to the page tab strip, so the shortcut arrives from outside the side
    // bar.
    void Press(Qt::Key key) { QTest::keyClick(m_shell->Tabs(), key, Qt::ControlModifier); }
    // Integer division: a window 1001 pixels wide gives 250.
    int Quarter() const { return m_shell->Main().width() / 4; }
    // Where the page area begins: 0 while no side bar is docked beside it.
    int PageAreaLeft() const
    {
        // The MDI area's origin mapped into the main window; a docked, visible side bar pushes it
        // right.
        return m_shell->Main().findChild<QMdiArea *>()->mapTo(&m_shell->Main(), QPoint()).x();
    }
    QModelIndex Node(const QString &caption) const;
    // Two pages of the loopback server visited in the active page, and written to the history.
    void VisitTwoPages(LoopbackServer &Server);
    void DoubleClick(const QModelIndex &node);
};

QModelIndex TestSideBar::Node(const QString &caption) const
{
    const TFavoritesModel *tree = SideBar()->Favorites();
    // Searches only the direct children of the single top row, the favorites root; a caption found
    // nowhere gives an invalid index.
    const QModelIndex root = tree->index(0, 0);
    for (int row = 0; row < tree->rowCount(root); ++row) {
        if (tree->index(row, 0, root).data().toString() == caption)
            return tree->index(row, 0, root);
    }
    return {};
}

void TestSideBar::DoubleClick(const QModelIndex &node)
{
    TestSupport::DoubleClickItem(SideBar()->FavoritesTree(), node);
}

void TestSideBar::hiddenAtStart()
{
    TFrmSideBar *bar = SideBar();
    QVERIFY(bar);
    QVERIFY(!bar->isFloating());
    QCOMPARE(m_shell->Main().dockWidgetArea(bar), Qt::LeftDockWidgetArea);
    QVERIFY(!bar->isVisible());
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(!Checked("Ac_History"));
    QCOMPARE(PageAreaLeft(), 0);
    // Hidden, the dock area takes no drop.
    QCOMPARE(bar->allowedAreas(), Qt::NoDockWidgetArea);
}

void TestSideBar::ctrlIShowsFavoritesAndCtrlIAgainHides()
{
    Press(Qt::Key_I);
    TFrmSideBar *bar = SideBar();
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(bar->ActiveTab(), quint8(TFrmSideBar::tabFavorite));
    QCOMPARE(PageControl()->currentIndex(), 0);
    QVERIFY(Checked("Ac_Favorites"));
    QVERIFY(Button("btnFavorites")->isChecked());
    // Waited for, since the dock takes its width only after the layout has run.
    QTRY_COMPARE(bar->width(), Quarter());
    QTRY_VERIFY(PageAreaLeft() >= Quarter());
    QVERIFY(bar->allowedAreas() & Qt::LeftDockWidgetArea);

    Press(Qt::Key_I);
    QTRY_VERIFY(!bar->isVisible());
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(!Checked("Ac_History"));
    QVERIFY(!Button("btnFavorites")->isChecked());
    QTRY_COMPARE(PageAreaLeft(), 0);
}

void TestSideBar::ctrlHAfterCtrlISwitchesTab()
{
    Press(Qt::Key_I);
    // Ctrl+H on an open bar switches its tab without hiding it; afterwards only the history action
    // and button are checked.
    Press(Qt::Key_H);
    QVERIFY(SideBar()->isVisible());
    QCOMPARE(PageControl()->currentIndex(), 1);
    QCOMPARE(SideBar()->ActiveTab(), quint8(TFrmSideBar::tabHistory));
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(Checked("Ac_History"));
    QVERIFY(!Button("btnFavorites")->isChecked());
    QVERIFY(Button("btnHistory")->isChecked());
}

void TestSideBar::clickOnHistoryTabChecksHistory()
{
    Press(Qt::Key_I);
    QTabBar *tabs = PageControl()->tabBar();
    QTRY_VERIFY(tabs->isVisible());
    // A click in the middle of tab 1 must bring the actions along as the commands would.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QCOMPARE(PageControl()->currentIndex(), 1);
    QCOMPARE(SideBar()->ActiveTab(), quint8(TFrmSideBar::tabHistory));
    QVERIFY(Checked("Ac_History"));
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(SideBar()->isVisible());
}

void TestSideBar::grabberCloseBoxHidesAndCtrlHShowsHistory()
{
    Press(Qt::Key_I);
    auto *closeBox =
        SideBar()->findChild<QAbstractButton *>(QStringLiteral("qt_dockwidget_closebutton"));
    QVERIFY(closeBox);
    QTRY_VERIFY(closeBox->isVisible());
    QTest::mouseClick(closeBox, Qt::LeftButton);
    QTRY_VERIFY(!SideBar()->isVisible());
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(!Checked("Ac_History"));

    // After such a close, Ctrl+H reopens the bar straight on history.
    Press(Qt::Key_H);
    QTRY_VERIFY(SideBar()->isVisible());
    QCOMPARE(PageControl()->currentIndex(), 1);
    QVERIFY(Checked("Ac_History"));
}

void TestSideBar::floatingCollapsesTheDockAndRefusesClose()
{
    Press(Qt::Key_H);
    TFrmSideBar *bar = SideBar();
    // Waited for so that the page area has moved before floating, which gives the return to 0
    // below its meaning.
    QTRY_VERIFY(PageAreaLeft() > 0);
    // Floating gives the dock's space back to the page area and makes the bar a tool window with a
    // title of its own.
    bar->setFloating(true);
    QTRY_COMPARE(PageAreaLeft(), 0);
    QVERIFY(bar->isWindow());
    QVERIFY(bar->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(bar->windowTitle(), QStringLiteral("侧栏"));

    // close() returns false: the floating bar refuses to close and stays visible.
    QVERIFY(!bar->close());
    QVERIFY(bar->isVisible());
    // While floating here, neither command is checked and the bar accepts no dock area.
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(!Checked("Ac_History"));
    QCOMPARE(bar->allowedAreas(), Qt::NoDockWidgetArea);
}

void TestSideBar::commandsWhileFloatingChooseTheTabOnly()
{
    Press(Qt::Key_I);
    TFrmSideBar *bar = SideBar();
    bar->setFloating(true);
    // Ctrl+H on a floating bar only picks the history tab; it neither docks nor hides the bar.
    Press(Qt::Key_H);
    QVERIFY(bar->isVisible());
    QCOMPARE(PageControl()->currentIndex(), 1);
    Press(Qt::Key_H); // both clear now
    QVERIFY(!Checked("Ac_History"));
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(bar->isVisible());
    QVERIFY(bar->isFloating());
    QTRY_COMPARE(PageAreaLeft(), 0);

    // Docked again some other way than a drop (its title's double click), it stays hidden
    // while both commands are clear.
    bar->setFloating(false);
    QVERIFY(!bar->isVisible());
    QVERIFY(!Checked("Ac_History"));
    // Ctrl+H then shows it docked, at a quarter of the window again.
    Press(Qt::Key_H);
    QTRY_COMPARE(bar->width(), Quarter());
}

void TestSideBar::dockingBackOpensToAQuarter()
{
    Press(Qt::Key_I);
    TFrmSideBar *bar = SideBar();
    // Narrows the bar to an eighth of the window, so the check after redocking shows it returns to
    // a quarter instead of keeping this width.
    m_shell->Main().resizeDocks({bar}, {Quarter() / 2}, Qt::Horizontal);
    QTRY_VERIFY(bar->width() < Quarter());
    bar->setFloating(true);
    QVERIFY(bar->allowedAreas() & Qt::LeftDockWidgetArea);

    bar->setFloating(false);
    QVERIFY(bar->isVisible());
    // Docked, the bar has no title; the floating title is gone again.
    QCOMPARE(bar->windowTitle(), QString());
    QTRY_COMPARE(bar->width(), Quarter());
    QVERIFY(Checked("Ac_Favorites"));
}

void TestSideBar::tabsShowPicturesNamedForReaders()
{
    QTabWidget *pages = PageControl();
    // Tabs stand on the left edge and show only pictures; their names live in tooltips and
    // accessible tab names.
    QCOMPARE(pages->tabPosition(), QTabWidget::West);
    const QStringList names{QStringLiteral("收藏夹"), QStringLiteral("历史")};
    for (int tab = 0; tab < 2; ++tab) {
        QVERIFY(pages->tabText(tab).isEmpty());
        QVERIFY(!pages->tabIcon(tab).isNull());
        QCOMPARE(pages->tabToolTip(tab), names[tab]);
        QCOMPARE(pages->tabBar()->accessibleTabName(tab), names[tab]);
    }
    // btnLiveUp likewise shows only its picture and carries a tooltip.
    auto *up = SideBar()->findChild<QToolButton *>(QStringLiteral("btnLiveUp"));
    QVERIFY(!up->icon().isNull());
    QCOMPARE(up->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!up->toolTip().isEmpty());
}

void TestSideBar::picturesFollowTheNodeType()
{
    // CreateFolder and AddShortcut are judged successful here by returning a non-empty string.
    QVERIFY(FavoritesFolder::CreateFolder(m_shell->FavoritesPath(), QStringLiteral("新闻")).size());
    QVERIFY(FavoritesFolder::AddShortcut(m_shell->FavoritesPath(), QStringLiteral("首页"),
                                         QStringLiteral("http://127.0.0.1/"))
                .size());
    // The tree read its folder before these were written, so it reloads to show them.
    SideBar()->Favorites()->Reload();
    Press(Qt::Key_I);
    QTRY_VERIFY(SideBar()->FavoritesTree()->isVisible());
    const auto image = [](const QModelIndex &node, QIcon::Mode mode) {
        // Renders a node's icon at 16 by 16 in the given mode, so pictures compare pixel by pixel.
        return node.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16, mode).toImage();
    };
    const QModelIndex root = SideBar()->Favorites()->index(0, 0);
    // The root node wears the same picture as the favorites tab.
    QCOMPARE(image(root, QIcon::Normal),
             PageControl()->tabIcon(TFrmSideBar::tabFavorite).pixmap(16, 16).toImage());
    // Each of the five nodes must differ from the root and from every node checked before it.
    QList<QImage> distinct{image(root, QIcon::Normal)};
    for (const QString &caption :
         {QStringLiteral("整理收藏夹"), QStringLiteral("导入收藏夹"), QStringLiteral("导出收藏夹"),
          QStringLiteral("新闻"), QStringLiteral("首页")}) {
        const QModelIndex node = Node(caption);
        QVERIFY2(!image(node, QIcon::Normal).isNull(), qPrintable(caption));
        // Selecting a node never changes its picture.
        QCOMPARE(image(node, QIcon::Selected), image(node, QIcon::Normal));
        QVERIFY2(!distinct.contains(image(node, QIcon::Normal)), qPrintable(caption));
        distinct.append(image(node, QIcon::Normal));
    }
    // A folder keeps its picture once it is read.
    const QModelIndex news = Node(QStringLiteral("新闻"));
    const QImage unread = image(news, QIcon::Normal);
    // Expanding reads the folder, which turns its node type into ntLoadedFolder.
    SideBar()->FavoritesTree()->expand(news);
    QCOMPARE(news.data(TFavoritesModel::NodeTypeRole).toInt(),
             int(TFavoritesModel::ntLoadedFolder));
    QCOMPARE(image(news, QIcon::Normal), unread);
}

void TestSideBar::favoriteNavigatesTheActivePage()
{
    const QUrl target =
        m_shell->WriteFile(QStringLiteral("target.html"), "<title>Target</title><p>here</p>");
    QVERIFY(FavoritesFolder::AddShortcut(m_shell->FavoritesPath(), QStringLiteral("目标"),
                                         target.toString())
                .size());
    Press(Qt::Key_I);
    // Added after the tree was read: it shows once the tree reloads.
    QVERIFY(!Node(QStringLiteral("目标")).isValid());
    SideBar()->Favorites()->Reload();
    QTRY_VERIFY(SideBar()->FavoritesTree()->isVisible());
    // Kept to prove the favorite opens in this page: after it loads, the same page is still active
    // and still the only one shown.
    TFrmWeb *page = m_shell->Main().ActivePage();

    DoubleClick(Node(QStringLiteral("目标")));

    QVERIFY(ShellFixture::WaitForLoad(page));
    QCOMPARE(page->DocumentUrl(), target.toString());
    QCOMPARE(m_shell->Main().ActivePage(), page);
    QCOMPARE(m_shell->Main().ShownPageCount(), 1);
}

void TestSideBar::organizeReloadsTheTree()
{
    Press(Qt::Key_I);
    QTRY_VERIFY(SideBar()->FavoritesTree()->isVisible());
    const QString folder = m_shell->FavoritesPath();
    QString added;
    // ModalAnswers hands the modal dialog the double click opens to this lambda.
    TestSupport::ModalAnswers answers({[&](QWidget *dialog) {
        // A change made while the dialog is open, as its own commands would make it.
        added = FavoritesFolder::AddShortcut(folder, QStringLiteral("新加"),
                                             QStringLiteral("http://127.0.0.1/new"));
        TestSupport::Dismiss(dialog);
    }});

    // Organize opens its dialog; once it closes, the tree shows the shortcut added meanwhile
    // without the test calling Reload.
    DoubleClick(Node(QStringLiteral("整理收藏夹")));

    // Exactly one dialog came, of that class name.
    QCOMPARE(answers.Seen(), QStringList{QStringLiteral("TOrganizeFavoritesDialog")});
    QVERIFY(!added.isEmpty());
    QVERIFY(Node(QStringLiteral("新加")).isValid());
}

void TestSideBar::VisitTwoPages(LoopbackServer &Server)
{
    // One title in UTF-8 with the charset declared, the other plain ASCII without one.
    Server.AddRoute(QStringLiteral("/news"), "text/html; charset=utf-8",
                    "<title>今日新闻</title><p>news</p>");
    Server.AddRoute(QStringLiteral("/weather"), "text/html", "<title>Weather</title><p>w</p>");
    TFrmWeb *page = m_shell->Main().ActivePage();
    QVERIFY(ShellFixture::LoadAndWait(page, Server.Url(QStringLiteral("/news")).toString()));
    QVERIFY(ShellFixture::LoadAndWait(page, Server.Url(QStringLiteral("/weather")).toString()));
    // Written out so the history list reads both visits.
    m_shell->History().Flush();
}

void TestSideBar::historyLevelsLeadToAVisitedPage()
{
    LoopbackServer server;
    VisitTwoPages(server);
    Press(Qt::Key_H);
    THistoryListView *list = SideBar()->HistoryList();
    const THistoryLevelModel *levels = list->Model();
    // Checks the model's consistency for as long as it lives, through every level change below.
    QAbstractItemModelTester tester(list->Model());
    const auto captions = [levels] {
        QStringList shown;
        for (int row = 0; row < levels->rowCount(); ++row)
            shown.append(levels->index(row).data().toString());
        return shown;
    };
    // The top level holds periods, and both visits fall in "今天"; waited for, as the list fills
    // after the tab shows.
    QTRY_COMPARE(captions(), QStringList{QStringLiteral("今天")});

    TestSupport::DoubleClickItem(list->List(), levels->index(0));
    // The sites level shows the loopback server's host.
    QCOMPARE(captions(), QStringList{QStringLiteral("127.0.0.1")});
    // Enter opens a level as a double click does.
    list->List()->setFocus();
    list->List()->setCurrentIndex(levels->index(0));
    QTest::keyClick(list->List(), Qt::Key_Return);
    QCOMPARE(captions(), (QStringList{QStringLiteral("Weather"), QStringLiteral("今日新闻")}));
    // The second row's tooltip carries its page's address.
    QVERIFY(levels->index(1).data(Qt::ToolTipRole).toString().contains(QStringLiteral("/news")));

    // A page entry goes to the page in the active page itself.
    TFrmWeb *page = m_shell->Main().ActivePage();
    TestSupport::DoubleClickItem(list->List(), levels->index(1));
    // The entry loads in the page captured above, and no further tab is opened.
    QVERIFY(ShellFixture::WaitForLoad(page));
    QCOMPARE(page->DocumentUrl(), server.Url(QStringLiteral("/news")).toString());
    QCOMPARE(m_shell->Main().PageTabCount(), 1);

    // Backspace and the up button go back up, and stop at the top.
    list->List()->setFocus();
    // Backspace goes from pages to sites and the up button from sites to periods; GoUp at the top
    // returns false and leaves the periods shown.
    QTest::keyClick(list->List(), Qt::Key_Backspace);
    QCOMPARE(levels->Level(), THistoryLevelModel::lvSites);
    auto *up = SideBar()->findChild<QToolButton *>(QStringLiteral("btnLiveUp"));
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(levels->Level(), THistoryLevelModel::lvPeriods);
    QVERIFY(!list->GoUp());
    QCOMPARE(captions(), QStringList{QStringLiteral("今天")});
}

void TestSideBar::historySearchListsMatchesWhileTyping()
{
    LoopbackServer server;
    VisitTwoPages(server);
    Press(Qt::Key_H);
    THistoryListView *list = SideBar()->HistoryList();
    const THistoryLevelModel *levels = list->Model();
    QTRY_COMPARE(levels->rowCount(), 1);

    // Typed a key at a time; the list turns to search results as the text changes, before any
    // Enter.
    QTest::keyClicks(list->SearchField(), QStringLiteral("weath"));
    QCOMPARE(levels->Level(), THistoryLevelModel::lvSearch);
    QCOMPARE(levels->rowCount(), 1);
    QCOMPARE(levels->index(0).data().toString(), QStringLiteral("Weather"));
    list->SearchField()->clear();
    // Inserted whole, the text still filters the list, here down to the page with the Chinese
    // title.
    list->SearchField()->insert(QStringLiteral("新闻")); // typed through an input method
    QCOMPARE(levels->rowCount(), 1);
    QCOMPARE(levels->index(0).data().toString(), QStringLiteral("今日新闻"));

    // Down goes to the matches, Enter opens one; Esc in the field leaves the search.
    QTest::keyClick(list->SearchField(), Qt::Key_Down);
    QVERIFY(list->List()->hasFocus());
    TFrmWeb *page = m_shell->Main().ActivePage();
    QTest::keyClick(list->List(), Qt::Key_Return);
    QVERIFY(ShellFixture::WaitForLoad(page));
    // The match opened is the /news page, in the page that was active.
    QCOMPARE(page->DocumentUrl(), server.Url(QStringLiteral("/news")).toString());
    list->SearchField()->setFocus();
    QTest::keyClick(list->SearchField(), Qt::Key_Escape);
    QCOMPARE(levels->Level(), THistoryLevelModel::lvPeriods);
}

void TestSideBar::keyboardStaysInTheSideBarWhenTheTabChanges()
{
    Press(Qt::Key_H);
    QLineEdit *search = SideBar()->HistoryList()->SearchField();
    search->setFocus();
    QTRY_VERIFY(search->hasFocus());

    QTest::keyClick(search, Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(SideBar()->ActiveTab(), TFrmSideBar::tabFavorite);
    QTRY_VERIFY(SideBar()->FavoritesTree()->hasFocus());
    // Ctrl+H from the tree moves focus back into the history list.
    QTest::keyClick(SideBar()->FavoritesTree(), Qt::Key_H, Qt::ControlModifier);
    QTRY_VERIFY(SideBar()->HistoryList()->List()->hasFocus());
}

KORVANI_TEST_MAIN(TestSideBar)
#include "tst_sidebar.moc"
