/*
 * Builds a small favorites folder on disk, loads it into a TFavoritesModel shown by a
 * TFavoritesTreeView, then drives both through the model API, mouse clicks and keys. Each test
 * starts from the same tree: init writes the folder, creates the model, parents it to the view and
 * shows the window, and cleanup destroys the view and then the temporary directory. Folders other
 * than the root are read only when opened, so most tests check row counts before and after
 * expanding. Several tests change the disk behind the model and wait with QTRY until the model
 * catches up, checking that rows, expansion and the current index hold.
 */
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesModel.h"
#include "platform/favorites/TFavoritesTree.h"
#include "support/ItemViewClicks.h"
#include "support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>

// The favorites tree over a real folder in a temporary directory, shown in its real view.
class TestFavoritesTree : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void rootHoldsCommandsThenFoldersThenShortcuts();
    void folderIsReadOnlyWhenOpened_data();
    void folderIsReadOnlyWhenOpened();
    void doubleClickRunsTheNode();
    void entryGoneFromDiskLeavesOnDoubleClick_data();
    void entryGoneFromDiskLeavesOnDoubleClick();
    void nothingIsEditedInPlace();
    void rightClickSelects();
    void followsChangesKeepingWhatIsOpenAndChosen();
    void emptyFolderOffersToOpenOnceItHoldsSomething();
    void rowsStayRightAmongThousandsAfterChanges();
    void passesTheModelTester();

private:
    // Scans only the rows already loaded under parent and returns the first whose display text
    // equals caption, or an invalid index when none does, so an unread folder yields nothing.
    QModelIndex Child(const QModelIndex &parent, const QString &caption) const;
    // The model has exactly one top-level row, the favorites root; every other node lies beneath
    // it.
    QModelIndex Root() const { return m_tree->index(0, 0); }
    // Captions and Types are static and take the model as a parameter, so they work on any model
    // whose rows answer the display role and NodeTypeRole.
    static QStringList Captions(const QAbstractItemModel &model, const QModelIndex &parent);
    static QList<int> Types(const QAbstractItemModel &model, const QModelIndex &parent);
    void DoubleClick(const QModelIndex &index);
    void Click(Qt::MouseButton button, const QModelIndex &index);

    // Held by pointer so each test gets a fresh directory, removed when cleanup resets it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    // Not owned here: the model is parented to m_view and is deleted with it.
    TFavoritesModel *m_tree = nullptr;
    std::unique_ptr<TFavoritesTreeView> m_view;
};

void TestFavoritesTree::init()
{
    // Root contents: shortcuts "zeta" and "Alpha", folder 新闻 holding shortcut 体育 and the empty
    // subfolder Inner, and the empty folder Empty. A non-empty return from AddShortcut and
    // CreateFolder is taken as success.
    m_dir = std::make_unique<QTemporaryDir>();
    m_folder = m_dir->filePath(QStringLiteral("Favorites"));
    QVERIFY(QDir().mkpath(m_folder));
    QVERIFY(!FavoritesFolder::AddShortcut(m_folder, QStringLiteral("zeta"),
                                          QStringLiteral("http://127.0.0.1/z"))
                 .isEmpty());
    QVERIFY(!FavoritesFolder::AddShortcut(m_folder, QStringLiteral("Alpha"),
                                          QStringLiteral("http://127.0.0.1/a"))
                 .isEmpty());
    // The returned path of the new folder is reused to place entries inside it.
    const QString news = FavoritesFolder::CreateFolder(m_folder, QStringLiteral("新闻"));
    QVERIFY(!FavoritesFolder::AddShortcut(news, QStringLiteral("体育"),
                                          QStringLiteral("http://127.0.0.1/sport"))
                 .isEmpty());
    QVERIFY(!FavoritesFolder::CreateFolder(news, QStringLiteral("Inner")).isEmpty());
    QVERIFY(!FavoritesFolder::CreateFolder(m_folder, QStringLiteral("Empty")).isEmpty());

    // ShowCommands adds the three command rows to the root, and FollowDisk is what later tests
    // rely on when they change files and wait for the tree to catch up.
    auto *tree = new TFavoritesModel(TFavoritesModel::ShowShortcuts | TFavoritesModel::ShowCommands
                                     | TFavoritesModel::FollowDisk);
    tree->SetFavoritesPath(m_folder);
    m_view = std::make_unique<TFavoritesTreeView>(tree);
    // Making the view the parent ties the model's lifetime to the view, so cleanup needs to reset
    // only m_view.
    tree->setParent(m_view.get());
    m_tree = tree;
    m_view->resize(300, 400);
    m_view->show();
    // Clicks and keys are delivered to a real window, so every test waits until it is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
}

void TestFavoritesTree::cleanup()
{
    // The view, and with it the model, goes first, while the folder it reads still exists; the
    // temporary directory goes after.
    m_view.reset();
    m_dir.reset();
}

QModelIndex TestFavoritesTree::Child(const QModelIndex &parent, const QString &caption) const
{
    for (int row = 0; row < m_tree->rowCount(parent); ++row) {
        const QModelIndex child = m_tree->index(row, 0, parent);
        if (child.data().toString() == caption)
            return child;
    }
    return {};
}

QStringList TestFavoritesTree::Captions(const QAbstractItemModel &model, const QModelIndex &parent)
{
    QStringList captions;
    for (int row = 0; row < model.rowCount(parent); ++row)
        captions.append(model.index(row, 0, parent).data().toString());
    return captions;
}

QList<int> TestFavoritesTree::Types(const QAbstractItemModel &model, const QModelIndex &parent)
{
    QList<int> types;
    for (int row = 0; row < model.rowCount(parent); ++row)
        types.append(model.index(row, 0, parent).data(TFavoritesModel::NodeTypeRole).toInt());
    return types;
}

void TestFavoritesTree::DoubleClick(const QModelIndex &index)
{
    TestSupport::DoubleClickItem(m_view.get(), index);
}

void TestFavoritesTree::Click(Qt::MouseButton button, const QModelIndex &index)
{
    // Scrolling first makes sure visualRect gives a rectangle inside the viewport, so the click at
    // its centre lands on the item.
    m_view->scrollTo(index);
    QTest::mouseClick(m_view->viewport(), button, {}, m_view->visualRect(index).center());
}

void TestFavoritesTree::rootHoldsCommandsThenFoldersThenShortcuts()
{
    // Only the root row exists, and it starts expanded without any test action.
    QCOMPARE(m_tree->rowCount(), 1);
    QCOMPARE(Root().data().toString(), QStringLiteral("收藏夹"));
    QCOMPARE(Root().data(TFavoritesModel::NodeTypeRole).toInt(), int(TFavoritesModel::ntRoot));
    QVERIFY(m_view->isExpanded(Root()));
    // The order is the three commands, then folders, then shortcuts, each group sorted by caption:
    // Empty before 新闻 and Alpha before zeta.
    QCOMPARE(
        Captions(*m_tree, Root()),
        (QStringList{QStringLiteral("整理收藏夹"), QStringLiteral("导入收藏夹"),
                     QStringLiteral("导出收藏夹"), QStringLiteral("Empty"), QStringLiteral("新闻"),
                     QStringLiteral("Alpha"), QStringLiteral("zeta")}));
    // Raw NodeTypeRole values in the same order: three distinct command types, 2 for each folder
    // not yet read and 1 for each shortcut.
    QCOMPARE(Types(*m_tree, Root()), (QList<int>{4, 5, 6, 2, 2, 1, 1}));
    QCOMPARE(m_view->indentation(), 19);
    QVERIFY(m_view->isHeaderHidden());
}

void TestFavoritesTree::folderIsReadOnlyWhenOpened_data()
{
    QTest::addColumn<bool>("byDoubleClick");
    QTest::newRow("expanded") << false;
    QTest::newRow("double-clicked") << true;
}

void TestFavoritesTree::folderIsReadOnlyWhenOpened()
{
    QFETCH(bool, byDoubleClick);
    const QModelIndex news = Child(Root(), QStringLiteral("新闻"));
    QVERIFY(news.isValid());
    // An unread folder reports no rows yet still claims children, which is what lets the view draw
    // an expander and fetch on demand.
    QCOMPARE(m_tree->rowCount(news), 0);
    QVERIFY(m_tree->hasChildren(news));
    // Added after the tree was read: it shows once the folder is opened.
    QVERIFY(!FavoritesFolder::AddShortcut(m_folder + QStringLiteral("/新闻"),
                                          QStringLiteral("财经"),
                                          QStringLiteral("http://127.0.0.1/money"))
                 .isEmpty());

    // Both ways of opening must load the folder; the data rows run this once per way.
    if (byDoubleClick)
        DoubleClick(news);
    else
        m_view->expand(news);

    QVERIFY(m_view->isExpanded(news));
    // Reading the folder switches its node type from the unread value to ntLoadedFolder.
    QCOMPARE(news.data(TFavoritesModel::NodeTypeRole).toInt(),
             int(TFavoritesModel::ntLoadedFolder));
    // The listing is read from disk at open time, so 财经 appears although it was written after the
    // model was built; subfolder Inner comes before the shortcuts.
    QCOMPARE(
        Captions(*m_tree, news),
        (QStringList{QStringLiteral("Inner"), QStringLiteral("体育"), QStringLiteral("财经")}));
    QCOMPARE(Types(*m_tree, news), (QList<int>{2, 1, 1}));
    const QModelIndex inner = Child(news, QStringLiteral("Inner"));
    // Opening a folder reads just that level: Inner is listed but remains unread.
    QCOMPARE(m_tree->rowCount(inner), 0);

    // An empty folder, once read, offers nothing more to open.
    const QModelIndex empty = Child(Root(), QStringLiteral("Empty"));
    m_view->expand(empty);
    QCOMPARE(empty.data(TFavoritesModel::NodeTypeRole).toInt(),
             int(TFavoritesModel::ntLoadedFolder));
    QVERIFY(!m_tree->hasChildren(empty));
}

void TestFavoritesTree::doubleClickRunsTheNode()
{
    // Double-clicking a shortcut reports its address through OnNavigate; a command reports its
    // node type through CommandChosen and does not navigate.
    QSignalSpy navigate(m_tree, &TFavoritesModel::OnNavigate);
    QSignalSpy commands(m_tree, &TFavoritesModel::CommandChosen);

    DoubleClick(Child(Root(), QStringLiteral("Alpha")));
    QCOMPARE(navigate.count(), 1);
    QCOMPARE(navigate.at(0).at(0).toString(), QStringLiteral("http://127.0.0.1/a"));

    for (const QString &command :
         {QStringLiteral("整理收藏夹"), QStringLiteral("导入收藏夹"), QStringLiteral("导出收藏夹")})
        DoubleClick(Child(Root(), command));
    QCOMPARE(commands.count(), 3);
    QCOMPARE(commands.at(0).at(0).value<TFavoritesModel::TNodeType>(), TFavoritesModel::ntOrganize);
    QCOMPARE(commands.at(1).at(0).value<TFavoritesModel::TNodeType>(), TFavoritesModel::ntImport);
    QCOMPARE(commands.at(2).at(0).value<TFavoritesModel::TNodeType>(), TFavoritesModel::ntExport);
    // The three command double-clicks left the navigation count at the single one from Alpha.
    QCOMPARE(navigate.count(), 1);
}

void TestFavoritesTree::entryGoneFromDiskLeavesOnDoubleClick_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("file");
    // One row removes a shortcut's .url file, the other a whole folder, both named as they are on
    // disk.
    QTest::newRow("shortcut") << QStringLiteral("zeta") << QStringLiteral("zeta.url");
    QTest::newRow("folder") << QStringLiteral("新闻") << QStringLiteral("新闻");
}

void TestFavoritesTree::entryGoneFromDiskLeavesOnDoubleClick()
{
    QFETCH(QString, caption);
    QFETCH(QString, file);
    QSignalSpy navigate(m_tree, &TFavoritesModel::OnNavigate);
    const QModelIndex gone = Child(Root(), caption);
    QVERIFY(gone.isValid());
    QVERIFY(FavoritesFolder::Remove(m_folder + QLatin1Char('/') + file));
    // The row outlives its file until it is used.
    QVERIFY(Child(Root(), caption).isValid()); // the tree does not watch the folder

    // Activating an entry whose file is gone removes its row instead of emitting OnNavigate.
    DoubleClick(gone);

    QVERIFY(!Child(Root(), caption).isValid());
    // The root held seven rows; one is removed whichever entry was deleted.
    QCOMPARE(m_tree->rowCount(Root()), 6);
    QCOMPARE(navigate.count(), 0);
}

void TestFavoritesTree::nothingIsEditedInPlace()
{
    // Opening 新闻 puts its two entries into the walk; Inner and Empty stay unread and add no rows.
    m_view->expand(Child(Root(), QStringLiteral("新闻")));
    // Breadth-first walk over every loaded node, checking that none is flagged editable.
    QList<QModelIndex> pending{Root()};
    int nodes = 0;
    while (!pending.isEmpty()) {
        const QModelIndex node = pending.takeFirst();
        ++nodes;
        QVERIFY(!(m_tree->flags(node) & Qt::ItemIsEditable));
        for (int row = 0; row < m_tree->rowCount(node); ++row)
            pending.append(m_tree->index(row, 0, node));
    }
    // Ten nodes: the root, its seven rows and the two rows of 新闻.
    QCOMPARE(nodes, 10);

    const QModelIndex alpha = Child(Root(), QStringLiteral("Alpha"));
    // Selecting, pressing F2 and clicking the selected item again are the usual triggers for
    // editing in place; none may open an editor or change the caption.
    Click(Qt::LeftButton, alpha);
    QTest::keyClick(m_view.get(), Qt::Key_F2);
    Click(Qt::LeftButton, alpha);
    QVERIFY(!m_view->findChild<QLineEdit *>());
    QVERIFY(!m_view->indexWidget(alpha));
    QCOMPARE(alpha.data().toString(), QStringLiteral("Alpha"));
}

void TestFavoritesTree::rightClickSelects()
{
    const QModelIndex zeta = Child(Root(), QStringLiteral("zeta"));
    // A right click alone must make the row current and selected, so whatever acts on the
    // selection sees the clicked row.
    Click(Qt::RightButton, zeta);
    QCOMPARE(m_view->currentIndex(), zeta);
    QVERIFY(m_view->selectionModel()->isSelected(zeta));
}

void TestFavoritesTree::followsChangesKeepingWhatIsOpenAndChosen()
{
    // The tester watches every change signal the model emits while the disk is changed below.
    QAbstractItemModelTester tester(m_tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // 新闻 opened and 体育 in it chosen, with the mouse and keys, as a person leaves them.
    Click(Qt::LeftButton, Child(Root(), QStringLiteral("新闻")));
    // The Right arrow key expands the current folder; QTRY waits for the expansion and the load it
    // triggers.
    QTest::keyClick(m_view->viewport(), Qt::Key_Right);
    QTRY_VERIFY(m_view->isExpanded(Child(Root(), QStringLiteral("新闻"))));
    Click(Qt::LeftButton, Child(Child(Root(), QStringLiteral("新闻")), QStringLiteral("体育")));

    // Another program adds, removes and renames shortcuts in both folders.
    const QString news = m_folder + QStringLiteral("/新闻");
    QVERIFY(!FavoritesFolder::AddShortcut(m_folder, QStringLiteral("Beta"),
                                          QStringLiteral("http://127.0.0.1/b"))
                 .isEmpty());
    // Removal and rename bypass FavoritesFolder, as a separate program would do.
    QVERIFY(QFile::remove(m_folder + QStringLiteral("/zeta.url")));
    QVERIFY(QFile::rename(m_folder + QStringLiteral("/Alpha.url"),
                          m_folder + QStringLiteral("/Omega.url")));
    QVERIFY(!FavoritesFolder::AddShortcut(news, QStringLiteral("足球"),
                                          QStringLiteral("http://127.0.0.1/football"))
                 .isEmpty());
    QVERIFY(!FavoritesFolder::AddShortcut(news, QStringLiteral("Arts"),
                                          QStringLiteral("http://127.0.0.1/arts"))
                 .isEmpty());

    // Beta comes in, zeta goes, and Alpha's row becomes Omega after its file is renamed; the
    // folders and commands keep their places.
    QTRY_COMPARE(
        Captions(*m_tree, Root()),
        (QStringList{QStringLiteral("整理收藏夹"), QStringLiteral("导入收藏夹"),
                     QStringLiteral("导出收藏夹"), QStringLiteral("Empty"), QStringLiteral("新闻"),
                     QStringLiteral("Beta"), QStringLiteral("Omega")}));
    const QModelIndex newsNode = Child(Root(), QStringLiteral("新闻"));
    // Arts sorts before 体育 and 足球 among the shortcuts, while folder Inner stays first.
    QTRY_COMPARE(Captions(*m_tree, newsNode),
                 (QStringList{QStringLiteral("Inner"), QStringLiteral("Arts"),
                              QStringLiteral("体育"), QStringLiteral("足球")}));
    // The folder is still open, and the current index still points to 体育 even though rows were
    // inserted around it.
    QVERIFY(m_view->isExpanded(newsNode));
    QCOMPARE(m_view->currentIndex(), Child(newsNode, QStringLiteral("体育")));
}

void TestFavoritesTree::emptyFolderOffersToOpenOnceItHoldsSomething()
{
    const QModelIndex empty = Child(Root(), QStringLiteral("Empty"));
    // Reading Empty in an earlier step is not needed: the model already knows that it holds
    // nothing.
    QVERIFY(!m_tree->hasChildren(empty));
    QVERIFY(!FavoritesFolder::AddShortcut(m_folder + QStringLiteral("/Empty"),
                                          QStringLiteral("Now"),
                                          QStringLiteral("http://127.0.0.1/n"))
                 .isEmpty());
    // Once the disk shows an entry inside, the folder must claim children again so that the view
    // can offer to open it.
    QTRY_VERIFY(m_tree->hasChildren(empty));
    // Opened with the keys, it shows what came in.
    Click(Qt::LeftButton, empty);
    QTest::keyClick(m_view->viewport(), Qt::Key_Right);
    QTRY_COMPARE(Captions(*m_tree, empty), QStringList{QStringLiteral("Now")});
}

void TestFavoritesTree::rowsStayRightAmongThousandsAfterChanges()
{
    // Nodes keep their rows rather than look them up: after entries leave and come in all over a
    // large folder, every index still leads back to its parent at its row, folders that moved
    // down or up included.
    const QString big = FavoritesFolder::CreateFolder(m_folder, QStringLiteral("Big"));
    // Builds names such as name('s', 7) == "s0007": a prefix and the number padded to four digits
    // with zeros, so names sort in number order.
    const auto name = [](QChar Prefix, int Number) -> QString {
        return Prefix + QStringLiteral("%1").arg(Number, 4, 10, QLatin1Char('0'));
    };
    const QString url = QStringLiteral("http://127.0.0.1/x");
    // 3000 shortcuts and 30 folders, each folder holding one shortcut named "inside".
    for (int i = 0; i < 3000; ++i)
        QVERIFY(!FavoritesFolder::AddShortcut(big, name(u's', i), url).isEmpty());
    for (int i = 0; i < 30; ++i) {
        const QString folder = FavoritesFolder::CreateFolder(big, name(u'f', i));
        QVERIFY(!FavoritesFolder::AddShortcut(folder, QStringLiteral("inside"), url).isEmpty());
    }
    // Big was created after the model read the root, so the model reloads to list it.
    m_tree->Reload();
    const QModelIndex bigNode = Child(Root(), QStringLiteral("Big"));
    m_view->expand(bigNode);
    // Loading Big and every subfolder means that the parent checks below also cover rows inside
    // the folders.
    m_tree->fetchMore(bigNode);
    for (int row = 0; row < m_tree->rowCount(bigNode); ++row)
        m_tree->fetchMore(m_tree->index(row, 0, bigNode));

    // Removes every third entry: 1000 shortcuts (s0000, s0003, … s2997) and 10 folders (f0000 …
    // f0027), so later rows shift up.
    for (int i = 0; i < 3000; i += 3)
        QVERIFY(QFile::remove(big + QLatin1Char('/') + name(u's', i) + QStringLiteral(".url")));
    for (int i = 0; i < 30; i += 3)
        QVERIFY(FavoritesFolder::Remove(big + QLatin1Char('/') + name(u'f', i)));
    // Adds 10 folders and 10 shortcuts that sort before the remaining ones, which pushes rows
    // down; Big ends with 30 folders and 2010 shortcuts.
    for (int i = 0; i < 10; ++i) {
        QVERIFY(!FavoritesFolder::CreateFolder(big, name(u'e', i)).isEmpty());
        QVERIFY(!FavoritesFolder::AddShortcut(big, name(u't', i), url).isEmpty());
    }

    // The expected order is whatever FavoritesFolder::List gives for the same folder, so the test
    // does not repeat the sorting rule.
    QStringList listed;
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(big).entries)
        listed.append(entry.name);
    // The longer timeout allows for the model noticing and applying about 1020 changes.
    QTRY_COMPARE_WITH_TIMEOUT(Captions(*m_tree, bigNode), listed, TestSupport::LoadTimeoutMs);
    for (int row = 0; row < m_tree->rowCount(bigNode); ++row) {
        const QModelIndex entry = m_tree->index(row, 0, bigNode);
        QCOMPARE(m_tree->parent(entry), bigNode);
        // Comparing rows as well as indexes checks the row each node stores, not just the equality
        // of the indexes.
        QCOMPARE(m_tree->parent(entry).row(), bigNode.row());
        // Only surviving f folders were loaded and hold one row; the new e folders are unread and
        // skip this loop.
        for (int inner = 0; inner < m_tree->rowCount(entry); ++inner) {
            const QModelIndex back = m_tree->parent(m_tree->index(inner, 0, entry));
            QCOMPARE(back, entry);
            QCOMPARE(back.row(), row);
        }
    }
}

void TestFavoritesTree::passesTheModelTester()
{
    // The tester reads every folder, so it comes last here: the other tests see folders that
    // are not read yet. It is made after the tree is first read, since it reads folders from its
    // own handler of the reset, while it still counts the reset as under way.
    QAbstractItemModelTester tester(m_tree, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // 新闻 is read here because the tester already fetched every folder.
    const QModelIndex news = Child(Root(), QStringLiteral("新闻"));
    QCOMPARE(Captions(*m_tree, news),
             (QStringList{QStringLiteral("Inner"), QStringLiteral("体育")}));
    QVERIFY(FavoritesFolder::Remove(m_folder + QStringLiteral("/新闻/体育.url")));
    // Activating through the model removes the row whose file is gone, as a double-click does, and
    // the tester checks the removal.
    m_tree->Activate(Child(news, QStringLiteral("体育")));
    QCOMPARE(Captions(*m_tree, news), QStringList{QStringLiteral("Inner")});
    // Activating a command leaves the root with its seven rows.
    m_tree->Activate(Child(Root(), QStringLiteral("导出收藏夹")));
    QCOMPARE(m_tree->rowCount(Root()), 7);
}

KORVANI_TEST_MAIN(TestFavoritesTree)
#include "tst_favoritestree.moc"
