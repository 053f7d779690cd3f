#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/TFavoritesTree.h"
#include "platform/history/HistoryLevelModel.h"
#include "platform/history/THistoryListView.h"
#include "sidebar/U_SideBar.h"
#include "support/ItemViewClicks.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QListView>
#include <QMdiArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

namespace {
// One visit today, to one page of the loopback host.
class OneVisit : public THistorySource
{
public:
    static constexpr auto Url = "http://127.0.0.1/visited.html";

    QList<History::Period> Periods() override
    {
        return {{QStringLiteral("今天"), QDate::currentDate(), QDate::currentDate()}};
    }
    QList<History::Site> Sites(const History::Period &) override
    {
        return {{QStringLiteral("127.0.0.1"), QDateTime::currentDateTime()}};
    }
    QList<History::Page> Pages(const History::Period &, const QString &) override
    {
        return {
            {QString::fromLatin1(Url), QStringLiteral("访问过"), QDateTime::currentDateTime(), 1}};
    }
    QList<History::Page> Search(const QString &, int) override { return {}; }
};
} // namespace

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
    void historyEntryNavigatesTheActivePage();
    void upButtonGoesOneLevelUpAndStopsAtTheTop();

private:
    TFrmSideBar *SideBar() const { return m_shell->Main().findChild<TFrmSideBar *>(); }
    QTabWidget *PageControl() const
    {
        return SideBar()->findChild<QTabWidget *>(QStringLiteral("PageControl"));
    }
    QToolButton *Button(const char *name) const
    {
        return m_shell->Main().findChild<QToolButton *>(QString::fromLatin1(name));
    }
    bool Checked(const char *command) const { return m_shell->Action(command)->isChecked(); }
    void Press(Qt::Key key) { QTest::keyClick(m_shell->Tabs(), key, Qt::ControlModifier); }
    int Quarter() const { return m_shell->Main().width() / 4; }
    // Where the page area begins: 0 while no side bar is docked beside it.
    int PageAreaLeft() const
    {
        return m_shell->Main().findChild<QMdiArea *>()->mapTo(&m_shell->Main(), QPoint()).x();
    }
    QModelIndex Node(const QString &caption) const;
    void DoubleClick(const QModelIndex &node);
};

QModelIndex TestSideBar::Node(const QString &caption) const
{
    const TFavoritesTree *tree = SideBar()->Favorites();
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

    Press(Qt::Key_H);
    QTRY_VERIFY(SideBar()->isVisible());
    QCOMPARE(PageControl()->currentIndex(), 1);
    QVERIFY(Checked("Ac_History"));
}

void TestSideBar::floatingCollapsesTheDockAndRefusesClose()
{
    Press(Qt::Key_H);
    TFrmSideBar *bar = SideBar();
    QTRY_VERIFY(PageAreaLeft() > 0);
    bar->setFloating(true);
    QTRY_COMPARE(PageAreaLeft(), 0);
    QVERIFY(bar->isWindow());
    QVERIFY(bar->windowFlags().testFlag(Qt::Tool));
    QCOMPARE(bar->windowTitle(), QStringLiteral("FrmSideBar"));

    QVERIFY(!bar->close());
    QVERIFY(bar->isVisible());
    QVERIFY(!Checked("Ac_Favorites"));
    QVERIFY(!Checked("Ac_History"));
    QCOMPARE(bar->allowedAreas(), Qt::NoDockWidgetArea);
}

void TestSideBar::commandsWhileFloatingChooseTheTabOnly()
{
    Press(Qt::Key_I);
    TFrmSideBar *bar = SideBar();
    bar->setFloating(true);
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
    Press(Qt::Key_H);
    QTRY_COMPARE(bar->width(), Quarter());
}

void TestSideBar::dockingBackOpensToAQuarter()
{
    Press(Qt::Key_I);
    TFrmSideBar *bar = SideBar();
    m_shell->Main().resizeDocks({bar}, {Quarter() / 2}, Qt::Horizontal);
    QTRY_VERIFY(bar->width() < Quarter());
    bar->setFloating(true);
    QVERIFY(bar->allowedAreas() & Qt::LeftDockWidgetArea);

    bar->setFloating(false);
    QVERIFY(bar->isVisible());
    QCOMPARE(bar->windowTitle(), QString());
    QTRY_COMPARE(bar->width(), Quarter());
    QVERIFY(Checked("Ac_Favorites"));
}

void TestSideBar::tabsShowPicturesNamedForReaders()
{
    QTabWidget *pages = PageControl();
    QCOMPARE(pages->tabPosition(), QTabWidget::West);
    const QStringList names{QStringLiteral("收藏夹"), QStringLiteral("历史")};
    for (int tab = 0; tab < 2; ++tab) {
        QVERIFY(pages->tabText(tab).isEmpty());
        QVERIFY(!pages->tabIcon(tab).isNull());
        QCOMPARE(pages->tabToolTip(tab), names[tab]);
        QCOMPARE(pages->tabBar()->accessibleTabName(tab), names[tab]);
    }
    auto *up = SideBar()->findChild<QToolButton *>(QStringLiteral("btnLiveUp"));
    QVERIFY(!up->icon().isNull());
    QCOMPARE(up->toolButtonStyle(), Qt::ToolButtonIconOnly);
    QVERIFY(!up->toolTip().isEmpty());
}

void TestSideBar::picturesFollowTheNodeType()
{
    QVERIFY(FavoritesFolder::CreateFolder(m_shell->FavoritesPath(), QStringLiteral("新闻")).size());
    QVERIFY(FavoritesFolder::AddShortcut(m_shell->FavoritesPath(), QStringLiteral("首页"),
                                         QStringLiteral("http://127.0.0.1/"))
                .size());
    SideBar()->Favorites()->Reload();
    Press(Qt::Key_I);
    QTRY_VERIFY(SideBar()->FavoritesTree()->isVisible());
    const auto image = [](const QModelIndex &node, QIcon::Mode mode) {
        return node.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16, mode).toImage();
    };
    const QModelIndex root = SideBar()->Favorites()->index(0, 0);
    QCOMPARE(image(root, QIcon::Normal),
             PageControl()->tabIcon(TFrmSideBar::tabFavorite).pixmap(16, 16).toImage());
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
    SideBar()->FavoritesTree()->expand(news);
    QCOMPARE(news.data(TFavoritesTree::NodeTypeRole).toInt(), int(TFavoritesTree::ntLoadedFolder));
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
    TFrmWeb *page = m_shell->Main().ActivePage();

    DoubleClick(Node(QStringLiteral("目标")));

    QVERIFY(ShellFixture::WaitForLoad(page));
    QCOMPARE(page->WebBrowser()->DocumentUrl(), target.toString());
    QCOMPARE(m_shell->Main().ActivePage(), page);
    QCOMPARE(m_shell->Main().ShownPageCount(), 1);
}

void TestSideBar::organizeReloadsTheTree()
{
    Press(Qt::Key_I);
    QTRY_VERIFY(SideBar()->FavoritesTree()->isVisible());
    const QString folder = m_shell->FavoritesPath();
    QString added;
    TestSupport::ModalAnswers answers({[&](QWidget *dialog) {
        // A change made while the dialog is open, as its own commands would make it.
        added = FavoritesFolder::AddShortcut(folder, QStringLiteral("新加"),
                                             QStringLiteral("http://127.0.0.1/new"));
        TestSupport::Dismiss(dialog);
    }});

    DoubleClick(Node(QStringLiteral("整理收藏夹")));

    QCOMPARE(answers.Seen(), QStringList{QStringLiteral("TOrganizeFavoritesDialog")});
    QVERIFY(!added.isEmpty());
    QVERIFY(Node(QStringLiteral("新加")).isValid());
}

void TestSideBar::historyEntryNavigatesTheActivePage()
{
    const QUrl target =
        m_shell->WriteFile(QStringLiteral("visited.html"), "<title>Visited</title><p>here</p>");
    Press(Qt::Key_H);
    TFrmWeb *page = m_shell->Main().ActivePage();

    Q_EMIT SideBar()->HistoryList()->URLSelected(target.toString());

    QVERIFY(ShellFixture::WaitForLoad(page));
    QCOMPARE(page->WebBrowser()->DocumentUrl(), target.toString());
    QCOMPARE(m_shell->Main().ShownPageCount(), 1);
}

void TestSideBar::upButtonGoesOneLevelUpAndStopsAtTheTop()
{
    OneVisit history;
    TFrmSideBar bar(m_shell->FavoritesPath(), &history, nullptr);
    bar.SetActiveTab(TFrmSideBar::tabHistory);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    THistoryListView *list = bar.HistoryList();
    const THistoryLevelModel *levels = list->Model();
    QSignalSpy chosen(list, &THistoryListView::URLSelected);
    TestSupport::DoubleClickItem(list->List(), levels->index(0));
    TestSupport::DoubleClickItem(list->List(), levels->index(0));
    QCOMPARE(levels->Level(), THistoryLevelModel::lvPages);
    TestSupport::DoubleClickItem(list->List(), levels->index(0));
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).toString(), QString::fromLatin1(OneVisit::Url));

    auto *up = bar.findChild<QToolButton *>(QStringLiteral("btnLiveUp"));
    const QList<THistoryLevelModel::TLevel> expected{
        THistoryLevelModel::lvSites, THistoryLevelModel::lvPeriods, THistoryLevelModel::lvPeriods};
    for (THistoryLevelModel::TLevel level : expected) {
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(levels->Level(), level);
    }
    QCOMPARE(levels->rowCount(), 1);
}

KORVANI_TEST_MAIN(TestSideBar)
#include "tst_sidebar.moc"
