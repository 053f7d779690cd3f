/*
 * Tests the main window's favorites menu and the add, organize, import and export dialogs it
 * opens, over a Favorites folder that init empties in a temporary directory before each test.
 * Tests write shortcut files straight into that folder, rebuild or open the menu as a person
 * would, then check the captions, icons, opened pages and files that result. Queued modal answers
 * stand in for the person at each dialog. The item-model tester checks the folder models when a
 * dialog's tree first shows and after each click in the organize dialog. A menu must be rebuilt or
 * opened after its files are written for them to appear.
 */
#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/favorites/FavoritesDialogs.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesModel.h"
#include "platform/favorites/InternetShortcut.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "platform/favorites/TFavoritesTransfer.h"
#include "platform/favorites/TFavoritesTree.h"
#include "sidebar/U_SideBar.h"
#include "support/ItemViewClicks.h"
#include "support/LoopbackServer.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QAbstractItemModelTester>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

#include <functional>

// The favorites menu in the real main window, over a favorites folder in a temporary home.
class TestFavoritesMenu : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void standsThirdInTheMenuBar();
    void mirrorsTheFolderWithItsPictures();
    void foldersAreReadWhenTheyOpen();
    void choosingAFavoriteOpensABackgroundPage();
    void bookmarkletRunsInTheActivePage_data();
    void bookmarkletRunsInTheActivePage();
    void bookmarkletWithoutAPageDoesNothing();
    void linkLoopsAndDanglingLinksNeitherHangNorCrash();
    void addFavoriteTakesTheActivePage();
    void importAndExportRememberTheirFiles();
    void addFavoriteNeedsAPage();
    void addFavoriteOffersTheFoldersWithTheRootChosen_data();
    void addFavoriteOffersTheFoldersWithTheRootChosen();
    void organizeDialogShowsTitlesAndRenames();
    void organizeDialogMovesAndDeletes();
    void dialogsFromTheOpenMenuLeaveItWhole_data();
    void dialogsFromTheOpenMenuLeaveItWhole();

private:
    void WriteShortcut(const QString &relativePath, const QString &url);
    // A shortcut file as other programs write it, its address taken as it stands.
    QString WriteRawShortcut(const QString &name, const QByteArray &url);
    QMenu *Built();
    // Whether the favorites menu, opened as a person opens it, lists this entry.
    bool MenuLists(const QString &caption);

    QTemporaryDir m_favorites;
    QString m_folder;
};

void TestFavoritesMenu::init()
{
    // Each test starts from an empty Favorites folder, with leftovers removed, and gets a new
    // shell bound to it, so no entries carry over between tests.
    m_folder = m_favorites.filePath(QStringLiteral("Favorites"));
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    m_shell = std::make_unique<ShellFixture>(m_folder);
}

void TestFavoritesMenu::cleanup()
{
    // The base class's cleanup runs before the folder is removed.
    ShellTestCase::cleanup();
    QDir(m_folder).removeRecursively();
}

void TestFavoritesMenu::WriteShortcut(const QString &relativePath, const QString &url)
{
    // The relative path may name folders. They are made first, so one call can create a nested
    // favorite such as a shortcut inside a subfolder.
    const QString path = m_folder + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Written in the form InternetShortcut::Write produces. A failed open records a failure and
    // returns from this helper only, not from the test.
    file.write(InternetShortcut::Write(url));
}

QString TestFavoritesMenu::WriteRawShortcut(const QString &name, const QByteArray &url)
{
    const QString path = m_folder + QLatin1Char('/') + name;
    QFile file(path);
    // QVERIFY cannot be used here because it returns without a value, so a failure only warns. The
    // address bytes go in unchanged with CRLF line ends, so percent signs and case reach the
    // program exactly as given.
    if (!file.open(QIODevice::WriteOnly)
        || file.write("[InternetShortcut]\r\nURL=" + url + "\r\n") < 0)
        qWarning("could not write a shortcut");
    return path;
}

QMenu *TestFavoritesMenu::Built()
{
    // The menu is fetched after the rebuild, so callers always get the menu holding the entries
    // just written.
    TFavoritesMenu *favorites = m_shell->Main().FavoritesMenu();
    favorites->Rebuild();
    return favorites->Menu();
}

void TestFavoritesMenu::standsThirdInTheMenuBar()
{
    // Waits until the favorites menu exists, then compares all six menu bar captions in order.
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());
    QStringList captions;
    for (QAction *entry : m_shell->Main().menuBar()->actions())
        captions << entry->text();
    QCOMPARE(captions,
             (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                          QStringLiteral("收藏夹(&A)"), QStringLiteral("查看(&V)"),
                          QStringLiteral("工具(&O)"), QStringLiteral("帮助(&H)")}));
    // After a rebuild there are still six entries and favorites is still third: the rebuild
    // refills its menu rather than adding another.
    Built();
    QCOMPARE(m_shell->Main().menuBar()->actions().size(), 6);
    QCOMPARE(m_shell->Main().menuBar()->actions().at(2)->text(), QStringLiteral("收藏夹(&A)"));
}

namespace {

using TestSupport::ClickButton;
using TestSupport::Dismiss;
using TestSupport::ModalAnswer;
using TestSupport::ModalAnswers;

QAction *Entry(QMenu *menu, const QString &caption)
{
    // Matches the exact caption, mnemonic ampersand included. The first match wins, and null means
    // there is no such entry.
    for (QAction *action : menu->actions()) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

QStringList Captions(const QMenu *menu)
{
    QStringList captions;
    // Separators become "-", so a compare shows where the groups split.
    for (QAction *entry : menu->actions())
        captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    return captions;
}

// Opens the favorites menu with its key, as a person does, and waits until it shows.
QMenu *OpenFavoritesMenu(TFrmMain &Main)
{
    QMenu *menu = Main.FavoritesMenu()->Menu();
    // Alt+A reaches the menu bar only in an active window. Without a menu or without activation,
    // null is returned with a warning.
    Main.activateWindow();
    if (!menu || !QTest::qWaitForWindowActive(&Main)) {
        qWarning("no menu, or the main window is not active");
        return nullptr;
    }
    QTest::keyClick(&Main, Qt::Key_A, Qt::AltModifier);
    return TestSupport::WaitUntil([menu] { return menu->isVisible(); }) ? menu : nullptr;
}

// Opens the sub-menu of this entry of the open menu, as resting the mouse on it does, and waits
// until it shows.
QMenu *OpenSubmenu(QMenu *menu, const QString &caption)
{
    QAction *entry = Entry(menu, caption);
    QMenu *submenu = entry ? entry->menu() : nullptr;
    if (!submenu)
        return nullptr;
    // Making the entry active opens its submenu without moving the mouse. An entry without a
    // submenu gives null.
    menu->setActiveAction(entry);
    return TestSupport::WaitUntil([submenu] { return submenu->isVisible(); }) ? submenu : nullptr;
}

void CloseMenu(QMenu *menu)
{
    // Escape closes only the menu it is sent to, so a submenu and its parent are closed one at a
    // time.
    QTest::keyClick(menu, Qt::Key_Escape);
    if (!TestSupport::WaitUntil([menu] { return !menu->isVisible(); }))
        qWarning("the menu stayed open");
}

QStringList Children(const QAbstractItemModel *model, const QModelIndex &parent)
{
    QStringList captions;
    // The column 0 captions of every row under parent, in the model's own order.
    for (int row = 0; row < model->rowCount(parent); ++row)
        captions << model->index(row, 0, parent).data().toString();
    return captions;
}

QModelIndex Child(const QAbstractItemModel *model, const QModelIndex &parent,
                  const QString &caption)
{
    // The index of the first row with that caption, or an invalid index when there is none.
    const qsizetype row = Children(model, parent).indexOf(caption);
    return row < 0 ? QModelIndex() : model->index(int(row), 0, parent);
}

void ClickOk(QWidget *Modal)
{
    QAbstractButton *ok = nullptr;
    // A message box is searched for its OK button; any other dialog for the OK of its button box.
    if (auto *box = qobject_cast<QMessageBox *>(Modal))
        ok = box->button(QMessageBox::Ok);
    else if (auto *buttons = Modal->findChild<QDialogButtonBox *>())
        ok = buttons->button(QDialogButtonBox::Ok);
    if (ok) {
        QTest::mouseClick(ok, Qt::LeftButton);
        return;
    }
    // With no OK found, the failure is recorded and the modal dismissed, so it does not stay open
    // over the rest of the test.
    QTest::qFail("no OK button", __FILE__, __LINE__);
    Dismiss(Modal);
}

// A folder dialog's tree as it first shows, checked by the model tester: the caption of its
// current item and the folders under its root. Then its folder Choose (under the root) is
// chosen, when given.
struct FolderTreeSeen
{
    QString current;
    // Only the captions directly under the root; nested folders are not listed here.
    QStringList folders;
};

void LookAtFolderTree(QWidget *Modal, FolderTreeSeen &Seen, const QString &Choose = QString())
{
    // Without a tree nothing is recorded and nothing is chosen, so the compares on Seen then fail.
    auto *tree = Modal->findChild<QTreeView *>();
    if (!tree)
        return;
    QAbstractItemModel *model = tree->model();
    // Made once the tree is read: the tester reads every folder from its own handlers of a
    // change, while it still counts that change as under way.
    QAbstractItemModelTester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The root is row 0 of the model, and its caption is what the tests expect as the current item
    // when the dialog first shows.
    Seen.current = tree->currentIndex().data().toString();
    Seen.folders = Children(model, model->index(0, 0));
    // An empty Choose keeps the current item the dialog opened with. A name not found sets an
    // invalid index.
    if (!Choose.isEmpty())
        tree->setCurrentIndex(Child(model, model->index(0, 0), Choose));
}

} // namespace

bool TestFavoritesMenu::MenuLists(const QString &caption)
{
    QMenu *menu = OpenFavoritesMenu(m_shell->Main());
    // The menu is opened, searched and closed again, so the next step starts with no menu showing.
    const bool listed = menu && Entry(menu, caption);
    if (menu)
        CloseMenu(menu);
    return listed;
}

void TestFavoritesMenu::mirrorsTheFolderWithItsPictures()
{
    // Two shortcuts named with different case, a folder holding one shortcut, a 51-character name
    // and an empty folder.
    WriteShortcut(QStringLiteral("b-site.url"), QStringLiteral("http://127.0.0.1:9/b"));
    WriteShortcut(QStringLiteral("A-site.url"), QStringLiteral("http://127.0.0.1:9/a"));
    WriteShortcut(QStringLiteral("新闻/人民网.url"), QStringLiteral("http://127.0.0.1:9/n"));
    WriteShortcut(QString(51, QLatin1Char('x')) + QStringLiteral(".url"),
                  QStringLiteral("http://127.0.0.1:9/long"));
    QDir(m_folder).mkdir(QStringLiteral("empty"));

    Built();
    QMenu *menu = OpenFavoritesMenu(m_shell->Main());
    QVERIFY(menu);
    // Fixed commands and separators come first. Then folders come before shortcuts, the empty
    // folder included, and shortcuts run A-site then b-site, each without its .url ending. The
    // 51-character name is cut to its first 50 characters plus "...".
    QCOMPARE(Captions(menu),
             (QStringList{
                 QStringLiteral("添加收藏"), QStringLiteral("整理收藏夹"), QStringLiteral("-"),
                 QStringLiteral("导入收藏夹"), QStringLiteral("导出收藏夹"), QStringLiteral("-"),
                 QStringLiteral("empty"), QStringLiteral("新闻"), QStringLiteral("A-site"),
                 QStringLiteral("b-site"), QString(50, QLatin1Char('x')) + QStringLiteral("...")}));
    // Every entry except separators carries an icon, folders included.
    for (QAction *entry : menu->actions()) {
        if (!entry->isSeparator())
            QVERIFY2(!entry->icon().isNull(), qPrintable(entry->text()));
    }
    QMenu *news = OpenSubmenu(menu, QStringLiteral("新闻"));
    QVERIFY(news);
    QCOMPARE(Captions(news), QStringList{QStringLiteral("人民网")});
    // The shortcut inside the submenu carries an icon too.
    QVERIFY(!news->actions().constFirst()->icon().isNull());
}

void TestFavoritesMenu::foldersAreReadWhenTheyOpen()
{
    WriteShortcut(QStringLiteral("新闻/first.url"), QStringLiteral("http://127.0.0.1:9/1"));
    Built();
    // Written after the rebuild, before the menu showed: each level is read as it opens.
    WriteShortcut(QStringLiteral("top.url"), QStringLiteral("http://127.0.0.1:9/t"));
    WriteShortcut(QStringLiteral("新闻/second.url"), QStringLiteral("http://127.0.0.1:9/2"));
    QMenu *menu = OpenFavoritesMenu(m_shell->Main());
    QVERIFY(menu);
    // The shortcut written after the rebuild shows at the top level, and the submenu also lists
    // the one written late.
    QVERIFY(Entry(menu, QStringLiteral("top")));
    QMenu *news = OpenSubmenu(menu, QStringLiteral("新闻"));
    QVERIFY(news);
    QCOMPARE(Captions(news), (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    CloseMenu(news);
    CloseMenu(menu);

    // A rebuild, as after adding, organizing or importing, reads an opened folder afresh.
    QVERIFY(QFile::remove(m_folder + QStringLiteral("/新闻/first.url")));
    WriteShortcut(QStringLiteral("新闻/third.url"), QStringLiteral("http://127.0.0.1:9/3"));
    Built();
    menu = OpenFavoritesMenu(m_shell->Main());
    QVERIFY(menu);
    news = OpenSubmenu(menu, QStringLiteral("新闻"));
    QVERIFY(news);
    // first is gone and third is present, so the rebuild dropped the level that had been read
    // before.
    QCOMPARE(Captions(news), (QStringList{QStringLiteral("second"), QStringLiteral("third")}));
}

void TestFavoritesMenu::choosingAFavoriteOpensABackgroundPage()
{
    // A local page with a known title, written by the shell, is what the shortcut points at.
    const QUrl page = m_shell->WriteFile(QStringLiteral("fav.html"), "<title>Favorite</title>");
    WriteShortcut(QStringLiteral("fav.url"), page.toString());
    TFrmWeb *front = m_shell->Main().ActivePage();

    Built();
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("收藏夹(&A)"), QStringLiteral("fav")));

    // A second tab opens behind the first. The front page stays active, and the new page is not
    // shown but still loads the favorite's address.
    QCOMPARE(m_shell->Main().PageTabCount(), 2);
    QCOMPARE(m_shell->Main().ActivePage(), front);
    TFrmWeb *opened = m_shell->PageOfTab(1);
    QVERIFY(!opened->IsShown());
    QVERIFY(ShellFixture::WaitForLoad(opened));
    QCOMPARE(opened->GetPageUrl(), page.toString());
}

void TestFavoritesMenu::bookmarkletRunsInTheActivePage_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QByteArray>("address");
    QTest::addColumn<QString>("title");

    // The address holds escaped UTF-8, which must be decoded before the script runs so the title
    // reads as the two characters.
    QTest::newRow("menu, escaped UTF-8")
        << QStringLiteral("menu")
        << QByteArray("javascript:document.title=%22%E4%B8%AD%E6%96%87%22")
        << QStringLiteral("中文");
    // Run by double-clicking in the side bar's tree, with %20 decoded to a space.
    QTest::newRow("side bar") << QStringLiteral("side bar")
                              << QByteArray("javascript:void(document.title='side%20bar')")
                              << QStringLiteral("side bar");
    // A % not followed by two hex digits stays as it is, while %25 becomes %, so the title ends in
    // 100%%. The scheme is also written in mixed case.
    QTest::newRow("menu, a lone percent sign")
        << QStringLiteral("menu") << QByteArray("JavaScript:document.title='100%'+'%25'")
        << QStringLiteral("100%%");
}

void TestFavoritesMenu::bookmarkletRunsInTheActivePage()
{
    QFETCH(QString, from);
    QFETCH(QByteArray, address);
    QFETCH(QString, title);
    LoopbackServer server;
    server.AddRoute(QStringLiteral("/page"), "text/html", "<title>Before</title><p>page</p>");
    TFrmWeb *page = m_shell->Main().ActivePage();
    const QString pageUrl = server.Url(QStringLiteral("/page")).toString();
    QVERIFY(ShellFixture::LoadAndWait(page, pageUrl));
    // Written raw, so the address reaches the program exactly as in the row.
    WriteRawShortcut(QStringLiteral("书签工具.url"), address);

    if (from == QLatin1String("menu")) {
        Built();
        QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("收藏夹(&A)"), QStringLiteral("书签工具")));
    } else if (from == QLatin1String("side bar")) {
        TFrmSideBar *bar = m_shell->Main().findChild<TFrmSideBar *>();
        QVERIFY(bar);
        bar->Favorites()->Reload();
        QTest::keyClick(m_shell->Tabs(), Qt::Key_I, Qt::ControlModifier);
        QTRY_VERIFY(bar->isVisible());
        const QModelIndex node =
            Child(bar->Favorites(), bar->Favorites()->index(0, 0), QStringLiteral("书签工具"));
        QVERIFY(node.isValid());
        TestSupport::DoubleClickItem(bar->FavoritesTree(), node);
    }

    // The script ran in the page already open: there is still one tab with the same address, and
    // only its title changed.
    QTRY_COMPARE(ShellFixture::RunScript(page, QStringLiteral("document.title")).toString(), title);
    QCOMPARE(m_shell->Main().PageTabCount(), 1);
    QCOMPARE(page->GetPageUrl(), pageUrl);
}

void TestFavoritesMenu::bookmarkletWithoutAPageDoesNothing()
{
    WriteRawShortcut(QStringLiteral("书签工具.url"), "javascript:document.title='x'");
    Built();
    // QPointer turns null once the page is deleted, which the wait below relies on.
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    only->close();
    QTRY_VERIFY(only.isNull());
    // Any modal would be dismissed and recorded. None is expected, and no page is opened to run
    // the script in.
    ModalAnswers modals({Dismiss});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("收藏夹(&A)"), QStringLiteral("书签工具")));
    QCOMPARE(m_shell->Main().PageTabCount(), 0);
    QCOMPARE(modals.Seen(), QStringList());
}

void TestFavoritesMenu::linkLoopsAndDanglingLinksNeitherHangNorCrash()
{
    WriteShortcut(QStringLiteral("loop/inside.url"), QStringLiteral("http://127.0.0.1:9/"));
    // back links to the root, making a loop; dangling points at a path that does not exist.
    QVERIFY(QFile::link(m_folder, m_folder + QStringLiteral("/loop/back")));
    QVERIFY(
        QFile::link(m_folder + QStringLiteral("/nowhere"), m_folder + QStringLiteral("/dangling")));

    Built();
    QMenu *menu = OpenFavoritesMenu(m_shell->Main());
    QVERIFY(menu);
    // A link to nothing is left out of the menu.
    QVERIFY(!Entry(menu, QStringLiteral("dangling")));
    QMenu *loop = OpenSubmenu(menu, QStringLiteral("loop"));
    QVERIFY(loop);
    // The loop link is listed as a folder, ahead of the shortcut.
    QCOMPARE(Captions(loop), (QStringList{QStringLiteral("back"), QStringLiteral("inside")}));
    QMenu *back = OpenSubmenu(loop, QStringLiteral("back"));
    QVERIFY(back);
    // Opening the loop link shows no entries, so the menu stops there instead of following the
    // loop again.
    QCOMPARE(back->actions().size(), 0);
}

namespace {

// Chooses the entry and answers the file dialog it brings up: types Chosen as its file and
// takes it, or cancels when Chosen is empty. Any message box that follows is closed. Gives back
// the file the dialog offered.
QString ChooseFile(QAction *entry, const QString &chosen)
{
    if (!entry)
        return QStringLiteral("(no such entry)");
    QString offered = QStringLiteral("(no file dialog)");
    ModalAnswers modals({[&offered, &chosen](QWidget *Modal) {
        auto *dialog = qobject_cast<QFileDialog *>(Modal);
        auto *name = Modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        // The offered file is read before any cancel, from the dialog's first selected file.
        if (dialog)
            offered = dialog->selectedFiles().value(0);
        if (!dialog || !name || chosen.isEmpty()) {
            Dismiss(Modal);
            return;
        }
        name->setText(chosen);
        QMetaObject::invokeMethod(dialog, "accept");
    }});
    // The entry is triggered while the answers above are still alive; offered is read after the
    // trigger returns.
    entry->trigger();
    return offered;
}

} // namespace

void TestFavoritesMenu::addFavoriteTakesTheActivePage()
{
    // Two pages are loaded and the first is made active again, so the dialog must take the active
    // page, not the newest one.
    TFrmWeb *first = m_shell->Main().ActivePage();
    QVERIFY(ShellFixture::LoadAndWait(
        first,
        m_shell->WriteFile(QStringLiteral("first.html"), "<title>First</title>").toString()));
    TFrmWeb *second = m_shell->Main().OpenPage(
        m_shell->WriteFile(QStringLiteral("second.html"), "<title>Second</title>").toString(),
        true);
    QVERIFY(ShellFixture::WaitForLoad(second));
    first->ActivatePage();
    QCOMPARE(m_shell->Main().ActivePage(), first);

    QString offered;
    // The name field's text is recorded and the dialog dismissed, so nothing is added.
    ModalAnswers modals({[&offered](QWidget *Modal) {
        if (auto *name = Modal->findChild<QLineEdit *>())
            offered = name->text();
        Dismiss(Modal);
    }});
    Entry(Built(), QStringLiteral("添加收藏"))->trigger();
    QCOMPARE(modals.Seen(), QStringList{QStringLiteral("TAddFavoriteDialog")});
    QCOMPARE(offered, QStringLiteral("First"));
}
void TestFavoritesMenu::importAndExportRememberTheirFiles()
{
    QTemporaryDir files;
    // A small bookmark file in the Netscape format, holding one link, under a non-ASCII name.
    const QString book = files.filePath(QStringLiteral("我的书签.html"));
    QFile bookFile(book);
    QVERIFY(bookFile.open(QIODevice::WriteOnly));
    bookFile.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                   "<DT><A HREF=\"http://127.0.0.1:9/\">Local</A>\n</DL><p>\n");
    bookFile.close();

    // The first import offers no file that is not there, only the home folder.
    QCOMPARE(ChooseFile(Entry(Built(), QStringLiteral("导入收藏夹")), book), QString());
    // Importing makes a folder named after the file without its ending, holding one shortcut per
    // link, and the rebuilt menu lists it.
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/我的书签/Local.url")).isFile());
    QVERIFY(MenuLists(QStringLiteral("我的书签")));

    // The second import offers the file imported before; it is then cancelled.
    QCOMPARE(
        ChooseFile(Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("导入收藏夹")),
                   QString()),
        book);
    // A cancelled prompt leaves nothing to offer next time.
    auto *import = m_shell->Main().findChild<TImportFavorite *>(QStringLiteral("ImportFavorite"));
    QCOMPARE(import->CurrentFilePath + import->CurrentFileName, QString());

    // The first export offers newbook.htm in the home folder. The chosen saved.html is written as
    // saved.htm, its ending replaced, and that file is what the next export offers.
    QCOMPARE(
        ChooseFile(Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("导出收藏夹")),
                   files.filePath(QStringLiteral("saved.html"))),
        QDir::homePath() + QStringLiteral("/newbook.htm"));
    QVERIFY(QFileInfo(files.filePath(QStringLiteral("saved.htm"))).isFile());
    QVERIFY(!QFileInfo(files.filePath(QStringLiteral("saved.html"))).exists());
    QCOMPARE(
        ChooseFile(Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("导出收藏夹")),
                   QString()),
        files.filePath(QStringLiteral("saved.htm")));
}
void TestFavoritesMenu::addFavoriteNeedsAPage()
{
    const QUrl page = m_shell->WriteFile(QStringLiteral("add.html"), "<title>Added page</title>");
    QVERIFY(ShellFixture::LoadAndWait(m_shell->Main().ActivePage(), page.toString()));
    QString offeredName;
    {
        // The name field is recorded and the dialog accepted, so the favorite is added under the
        // offered name.
        ModalAnswers modals({[&offeredName](QWidget *Modal) {
            const auto *name = Modal->findChild<QLineEdit *>();
            offeredName = name ? name->text() : QString();
            if (auto *dialog = qobject_cast<QDialog *>(Modal))
                dialog->accept();
            else
                Modal->close();
        }});
        Entry(Built(), QStringLiteral("添加收藏"))->trigger();
        // Exactly one dialog, the add dialog; the block ends these answers before the next step.
        QCOMPARE(modals.Seen().size(), 1);
    }
    QCOMPARE(offeredName, QStringLiteral("Added page"));
    // The shortcut is named after the page title and holds the page address.
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(m_folder + QStringLiteral("/Added page.url")),
             page.toString());
    QVERIFY(MenuLists(QStringLiteral("Added page")));

    // With the only page closed, adding brings up a message box instead of the add dialog.
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    only->close();
    QTRY_VERIFY(only.isNull());
    ModalAnswers refusal({Dismiss});
    Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("添加收藏"))->trigger();
    QCOMPARE(refusal.Seen(), QStringList{QStringLiteral("QMessageBox")});
}

void TestFavoritesMenu::addFavoriteOffersTheFoldersWithTheRootChosen_data()
{
    QTest::addColumn<QString>("choose");
    QTest::addColumn<QString>("newFolder");
    QTest::addColumn<QString>("keptIn");

    // Rows: the root left as first offered; a folder chosen; and a new folder made inside the
    // chosen folder through the nested input dialog.
    QTest::newRow("the root, as first offered") << QString() << QString() << QString();
    QTest::newRow("a folder") << QStringLiteral("新闻") << QString() << QStringLiteral("新闻");
    QTest::newRow("a new folder in a folder")
        << QStringLiteral("新闻") << QStringLiteral("新的") << QStringLiteral("新闻/新的");
}

void TestFavoritesMenu::addFavoriteOffersTheFoldersWithTheRootChosen()
{
    QFETCH(QString, choose);
    QFETCH(QString, newFolder);
    QFETCH(QString, keptIn);
    // 新闻 gets a subfolder, so the tree is expected to show only 新闻 directly under the root.
    QVERIFY(QDir(m_folder).mkpath(QStringLiteral("新闻/体育")));
    const QUrl page = m_shell->WriteFile(QStringLiteral("kept.html"), "<title>Kept page</title>");
    QVERIFY(ShellFixture::LoadAndWait(m_shell->Main().ActivePage(), page.toString()));
    Built();

    FolderTreeSeen seen;
    // The first answer looks at the tree, picks the folder, opens the new-folder prompt when the
    // row asks for one, then clicks OK. The second answer fills that prompt, which runs inside the
    // first answer before its OK, so the favorite lands in the new folder.
    ModalAnswers modals({[&](QWidget *Modal) {
                             LookAtFolderTree(Modal, seen, choose);
                             if (!newFolder.isEmpty())
                                 ClickButton(Modal, QStringLiteral("新建文件夹(&N)..."));
                             ClickOk(Modal);
                         },
                         [&newFolder](QWidget *Modal) {
                             auto *input = qobject_cast<QInputDialog *>(Modal);
                             if (!input) {
                                 Dismiss(Modal);
                                 return;
                             }
                             input->setTextValue(newFolder);
                             input->accept();
                         }});
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("收藏夹(&A)"), QStringLiteral("添加收藏")));
    // Waits until every dialog has closed before counting them.
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(modals.Seen().size(), newFolder.isEmpty() ? 1 : 2);
    // In every row the root is current when the dialog first shows.
    QCOMPARE(seen.current, QStringLiteral("收藏夹"));
    QCOMPARE(seen.folders, QStringList{QStringLiteral("新闻")});
    // cleanPath folds the double slash when keptIn is empty: folder + "/" + "" + "/Kept page.url".
    QVERIFY(QFileInfo(QDir::cleanPath(m_folder + QLatin1Char('/') + keptIn
                                      + QStringLiteral("/Kept page.url")))
                .isFile());
}

namespace {

// The organize dialog, shown, as a person works it: entries chosen in its tree by their files,
// its buttons clicked with the mouse. Its model is checked by the model tester as it first
// shows and after each change: the tester reads every folder from its own handlers of a change,
// while it still counts that change as under way, so it cannot stay on through one.
class OrganizeDialog
{
public:
    // Members are made in declaration order: the dialog first, then its tree, then the tree's
    // model. So m_dialog must stay declared before the other two.
    explicit OrganizeDialog(const QString &Folder)
        : m_dialog(Folder),
          m_tree(m_dialog.findChild<QTreeView *>()),
          m_model(dynamic_cast<TFavoritesModel *>(m_tree->model()))
    {
        m_dialog.show();
        Check();
    }

    void Check()
    {
        // A temporary tester: it checks the model once and is destroyed at the end of the
        // statement.
        QAbstractItemModelTester(m_model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // The caption that the entry at Path shows.
    QString Caption(const QString &Path)
    {
        // Reveal gives the entry's index for a file path. An invalid index reads as (not listed),
        // so a compare names the miss.
        const QModelIndex entry = m_model->Reveal(Path);
        return entry.isValid() ? entry.data().toString() : QStringLiteral("(not listed)");
    }
    bool Select(const QString &Path)
    {
        m_tree->setCurrentIndex(m_model->Reveal(Path));
        // True only if the path was found and is now current.
        return m_tree->currentIndex().isValid();
    }
    void Click(const QString &Caption)
    {
        ClickButton(&m_dialog, Caption);
        // The model is checked after each click, once its change is complete.
        Check();
    }
    // Which of the buttons that act on the chosen entry can be clicked.
    QList<bool> EntryButtonsEnabled() const
    {
        QList<bool> enabled;
        // Captions in the order rename, move, delete. A missing button shortens the list, so the
        // compare fails.
        for (const char *caption : {"重命名(&R)", "移至文件夹(&M)...", "删除(&D)"}) {
            for (const QPushButton *button : m_dialog.findChildren<QPushButton *>()) {
                if (button->text() == QString::fromUtf8(caption))
                    enabled.append(button->isEnabled());
            }
        }
        return enabled;
    }
    void SelectRoot() { m_tree->setCurrentIndex(m_model->Root()); }

private:
    TOrganizeFavoritesDialog m_dialog;
    QTreeView *m_tree;
    TFavoritesModel *m_model;
};

} // namespace

void TestFavoritesMenu::organizeDialogShowsTitlesAndRenames()
{
    WriteShortcut(QStringLiteral("Old name.url"), QStringLiteral("http://127.0.0.1:9/o"));
    // A title with angle brackets and a folder with a colon, so titles and file names may differ.
    const QString titled = FavoritesFolder::AddShortcut(m_folder, QStringLiteral("Wiki <home>"),
                                                        QStringLiteral("http://127.0.0.1:9/w"));
    QVERIFY(!FavoritesFolder::CreateFolder(m_folder, QStringLiteral("新闻: 国内")).isEmpty());
    OrganizeDialog organize(m_folder);

    // Each entry as the favorites list names it, which is its true title: never a file name.
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(m_folder).entries)
        QCOMPARE(organize.Caption(entry.path), entry.name);
    // A plain shortcut shows its file name without the ending.
    QCOMPARE(organize.Caption(m_folder + QStringLiteral("/Old name.url")),
             QStringLiteral("Old name"));

    const QString shown = organize.Caption(titled);
    QVERIFY(organize.Select(titled));
    QString offeredName;
    {
        ModalAnswers modals({[&offeredName](QWidget *Modal) {
            auto *input = qobject_cast<QInputDialog *>(Modal);
            if (!input) {
                Dismiss(Modal);
                return;
            }
            offeredName = input->textValue();
            // The new name holds a slash; the file is saved with an underscore in its place, as
            // New_name.url.
            input->setTextValue(QStringLiteral("New/name"));
            input->accept();
        }});
        organize.Click(QStringLiteral("重命名(&R)"));
        QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QInputDialog")});
    }
    // The prompt offers the caption shown, not the file name.
    QCOMPARE(offeredName, shown);
    const QString renamed = m_folder + QStringLiteral("/New_name.url");
    QVERIFY(QFileInfo(renamed).isFile());
    QVERIFY(!QFileInfo(titled).exists());
    QCOMPARE(organize.Caption(renamed), FavoritesFolder::Title(QFileInfo(renamed)));
}

void TestFavoritesMenu::organizeDialogMovesAndDeletes()
{
    WriteShortcut(QStringLiteral("Moving.url"), QStringLiteral("http://127.0.0.1:9/m"));
    WriteShortcut(QStringLiteral("Doomed.url"), QStringLiteral("http://127.0.0.1:9/d"));
    QVERIFY(QDir(m_folder).mkpath(QStringLiteral("新闻/体育")));
    OrganizeDialog organize(m_folder);
    // The root stays as it is: with it or nothing chosen, there is nothing to rename, move or
    // delete.
    const QList<bool> none{false, false, false};
    QCOMPARE(organize.EntryButtonsEnabled(), none);
    organize.SelectRoot();
    QCOMPARE(organize.EntryButtonsEnabled(), none);

    QVERIFY(organize.Select(m_folder + QStringLiteral("/Moving.url")));
    QCOMPARE(organize.EntryButtonsEnabled(), QList<bool>({true, true, true}));
    FolderTreeSeen seen;
    {
        // The move dialog is a plain QDialog: its tree is looked at, 新闻 is chosen and OK is
        // clicked.
        ModalAnswers modals({[&seen](QWidget *Modal) {
            LookAtFolderTree(Modal, seen, QStringLiteral("新闻"));
            ClickOk(Modal);
        }});
        organize.Click(QStringLiteral("移至文件夹(&M)..."));
        QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QDialog")});
    }
    // As when adding, the root is current and only 新闻 lies directly under it.
    QCOMPARE(seen.current, QStringLiteral("收藏夹"));
    QCOMPARE(seen.folders, QStringList{QStringLiteral("新闻")});
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/新闻/Moving.url")).isFile());
    QVERIFY(!QFileInfo(m_folder + QStringLiteral("/Moving.url")).exists());

    QVERIFY(organize.Select(m_folder + QStringLiteral("/Doomed.url")));
    QString asked;
    // The delete question is answered Yes, and its text is kept.
    ModalAnswers question({TestSupport::AnswerMessage(QMessageBox::Yes, &asked)});
    organize.Click(QStringLiteral("删除(&D)"));
    QCOMPARE(question.Seen(), QStringList{QStringLiteral("QMessageBox")});
    // The question names the entry by its caption, in quotes.
    QVERIFY2(asked.contains(QStringLiteral("“Doomed”")), qPrintable(asked));
    QVERIFY(!QFileInfo(m_folder + QStringLiteral("/Doomed.url")).exists());
    // Deleting touches only the chosen file.
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/新闻/Moving.url")).isFile());
    // The deleted entry's folder, the root, is chosen after it.
    QCOMPARE(organize.EntryButtonsEnabled(), none);
}

void TestFavoritesMenu::dialogsFromTheOpenMenuLeaveItWhole_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<ModalAnswer>>("answers");
    QTest::addColumn<QString>("newEntry");

    // Rows: add, answered OK, which adds the page; organize, closed; export, a file chosen and
    // then a second modal answered OK. The answer count is the dialog count: 1, 1 and 2.
    QTest::newRow("add") << QStringLiteral("添加收藏") << QList<ModalAnswer>{ClickOk}
                         << QStringLiteral("Kept page");
    QTest::newRow("organize") << QStringLiteral("整理收藏夹")
                              << QList<ModalAnswer>{[](QWidget *Modal) {
                                     ClickButton(Modal, QStringLiteral("关闭"));
                                 }}
                              << QString();
    const QString exported = QDir::homePath() + QStringLiteral("/exported.htm");
    QTest::newRow("export") << QStringLiteral("导出收藏夹")
                            << QList<ModalAnswer>{[exported](QWidget *Modal) {
                                                      auto *dialog =
                                                          qobject_cast<QFileDialog *>(Modal);
                                                      if (!dialog) {
                                                          QTest::qFail("no file dialog", __FILE__,
                                                                       __LINE__);
                                                          Dismiss(Modal);
                                                          return;
                                                      }
                                                      // The full path is selected directly, and the dialog
                                                      // is accepted through its slot.
                                                      dialog->selectFile(exported);
                                                      QMetaObject::invokeMethod(dialog, "accept");
                                                  },
                                                  ClickOk}
                            << QString();
}

void TestFavoritesMenu::dialogsFromTheOpenMenuLeaveItWhole()
{
    QFETCH(QString, entry);
    QFETCH(QList<ModalAnswer>, answers);
    QFETCH(QString, newEntry);
    const qsizetype expectedDialogs = answers.size();
    const QUrl page = m_shell->WriteFile(QStringLiteral("kept.html"), "<title>Kept page</title>");
    QVERIFY(ShellFixture::LoadAndWait(m_shell->Main().ActivePage(), page.toString()));
    // Waits for the menu to exist before opening it with the key.
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());

    // Chosen with the mouse from the open menu: the menu is still delivering that click while
    // the entry's dialog runs and the menu is filled afresh.
    QMenu *menu = OpenFavoritesMenu(m_shell->Main());
    QVERIFY(menu);
    QAction *chosen = Entry(menu, entry);
    QVERIFY(chosen);
    ModalAnswers modals(answers);
    // A click at the entry's centre, delivered to the open menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QTRY_COMPARE(modals.Seen().size(), expectedDialogs);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    // Reopening gives the same menu object, still holding its commands and, after add, the new
    // page's entry.
    QCOMPARE(OpenFavoritesMenu(m_shell->Main()), menu);
    QVERIFY(Entry(menu, QStringLiteral("添加收藏")));
    if (!newEntry.isEmpty())
        QVERIFY(Entry(menu, newEntry));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

KORVANI_TEST_MAIN(TestFavoritesMenu)
#include "tst_favoritesmenu.moc"
