#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/favorites/FavoritesDialogs.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/InternetShortcut.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "platform/favorites/TFavoritesTransfer.h"
#include "support/ModalAnswers.h"
#include "support/ShellTestCase.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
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
    void choosingAFavoriteOpensABackgroundPage();
    void linkLoopsAndDanglingLinksNeitherHangNorCrash();
    void addFavoriteTakesTheActivePage();
    void importAndExportRememberTheirFiles();
    void addFavoriteNeedsAPage();
    void organizeDialogRenamesAndDeletes();
    void dialogsFromTheOpenMenuLeaveItWhole_data();
    void dialogsFromTheOpenMenuLeaveItWhole();

private:
    void WriteShortcut(const QString &relativePath, const QString &url);
    QMenu *Built();

    QTemporaryDir m_favorites;
    QString m_folder;
};

void TestFavoritesMenu::init()
{
    m_folder = m_favorites.filePath(QStringLiteral("Favorites"));
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    m_shell = std::make_unique<ShellFixture>(m_folder);
}

void TestFavoritesMenu::cleanup()
{
    ShellTestCase::cleanup();
    QDir(m_folder).removeRecursively();
}

void TestFavoritesMenu::WriteShortcut(const QString &relativePath, const QString &url)
{
    const QString path = m_folder + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(InternetShortcut::Write(url));
}

QMenu *TestFavoritesMenu::Built()
{
    TFavoritesMenu *favorites = m_shell->Main().FavoritesMenu();
    favorites->Rebuild();
    return favorites->Menu();
}

void TestFavoritesMenu::standsThirdInTheMenuBar()
{
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());
    QStringList captions;
    for (QAction *entry : m_shell->Main().menuBar()->actions())
        captions << entry->text();
    QCOMPARE(captions,
             (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
                          QStringLiteral("收藏夹(&A)"), QStringLiteral("查看(&V)"),
                          QStringLiteral("工具(&O)"), QStringLiteral("帮助(&H)")}));
    Built();
    QCOMPARE(m_shell->Main().menuBar()->actions().size(), 6);
    QCOMPARE(m_shell->Main().menuBar()->actions().at(2)->text(), QStringLiteral("收藏夹(&A)"));
}

void TestFavoritesMenu::mirrorsTheFolderWithItsPictures()
{
    WriteShortcut(QStringLiteral("b-site.url"), QStringLiteral("http://127.0.0.1:9/b"));
    WriteShortcut(QStringLiteral("A-site.url"), QStringLiteral("http://127.0.0.1:9/a"));
    WriteShortcut(QStringLiteral("新闻/人民网.url"), QStringLiteral("http://127.0.0.1:9/n"));
    WriteShortcut(QString(51, QLatin1Char('x')) + QStringLiteral(".url"),
                  QStringLiteral("http://127.0.0.1:9/long"));
    QDir(m_folder).mkdir(QStringLiteral("empty"));

    QMenu *menu = Built();
    QStringList entries;
    for (QAction *entry : menu->actions())
        entries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
    QCOMPARE(entries,
             (QStringList{
                 QStringLiteral("添加收藏"), QStringLiteral("整理收藏夹"), QStringLiteral("-"),
                 QStringLiteral("导入收藏夹"), QStringLiteral("导出收藏夹"), QStringLiteral("-"),
                 QStringLiteral("empty"), QStringLiteral("新闻"), QStringLiteral("A-site"),
                 QStringLiteral("b-site"), QString(50, QLatin1Char('x')) + QStringLiteral("...")}));
    for (QAction *entry : menu->actions()) {
        if (!entry->isSeparator())
            QVERIFY2(!entry->icon().isNull(), qPrintable(entry->text()));
    }
    QMenu *news = menu->actions().at(7)->menu();
    QVERIFY(news);
    QCOMPARE(news->actions().size(), 1);
    QCOMPARE(news->actions().constFirst()->text(), QStringLiteral("人民网"));
}

void TestFavoritesMenu::choosingAFavoriteOpensABackgroundPage()
{
    const QUrl page = m_shell->WriteFile(QStringLiteral("fav.html"), "<title>Favorite</title>");
    WriteShortcut(QStringLiteral("fav.url"), page.toString());
    TFrmWeb *front = m_shell->Main().ActivePage();

    Built()->actions().constLast()->trigger();

    QCOMPARE(m_shell->Main().PageTabCount(), 2);
    QCOMPARE(m_shell->Main().ActivePage(), front);
    TFrmWeb *opened = m_shell->PageOfTab(1);
    QVERIFY(!opened->IsShown());
    QVERIFY(ShellFixture::WaitForLoad(opened));
    QCOMPARE(opened->GetPageUrl(), page.toString());
}

void TestFavoritesMenu::linkLoopsAndDanglingLinksNeitherHangNorCrash()
{
    WriteShortcut(QStringLiteral("loop/inside.url"), QStringLiteral("http://127.0.0.1:9/"));
    QVERIFY(QFile::link(m_folder, m_folder + QStringLiteral("/loop/back")));
    QVERIFY(
        QFile::link(m_folder + QStringLiteral("/nowhere"), m_folder + QStringLiteral("/dangling")));

    QMenu *menu = Built();

    QStringList top;
    for (QAction *entry : menu->actions())
        top << entry->text();
    QVERIFY(top.contains(QStringLiteral("loop")));
    QMenu *loop = nullptr;
    for (QAction *entry : menu->actions()) {
        if (entry->text() == QLatin1String("loop"))
            loop = entry->menu();
    }
    QVERIFY(loop);
    QStringList inside;
    for (QAction *entry : loop->actions())
        inside << entry->text();
    QCOMPARE(inside, (QStringList{QStringLiteral("back"), QStringLiteral("inside")}));
    QMenu *back = loop->actions().constFirst()->menu();
    QVERIFY(back);
    QCOMPARE(back->actions().size(), 0);
}

namespace {

using TestSupport::ClickButton;
using TestSupport::Dismiss;
using TestSupport::ModalAnswer;
using TestSupport::ModalAnswers;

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
        if (dialog)
            offered = dialog->selectedFiles().value(0);
        if (!dialog || !name || chosen.isEmpty()) {
            Dismiss(Modal);
            return;
        }
        name->setText(chosen);
        QMetaObject::invokeMethod(dialog, "accept");
    }});
    entry->trigger();
    return offered;
}

QAction *Entry(QMenu *menu, const QString &caption)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == caption)
            return action;
    }
    return nullptr;
}

} // namespace

void TestFavoritesMenu::addFavoriteTakesTheActivePage()
{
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
    const QString book = files.filePath(QStringLiteral("我的书签.html"));
    QFile bookFile(book);
    QVERIFY(bookFile.open(QIODevice::WriteOnly));
    bookFile.write("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n"
                   "<DT><A HREF=\"http://127.0.0.1:9/\">Local</A>\n</DL><p>\n");
    bookFile.close();

    QCOMPARE(ChooseFile(Entry(Built(), QStringLiteral("导入收藏夹")), book),
             QDir::homePath() + QStringLiteral("/newbook.htm"));
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/我的书签/Local.url")).isFile());
    QVERIFY(Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("我的书签")));

    QCOMPARE(
        ChooseFile(Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("导入收藏夹")),
                   QString()),
        book);
    // A cancelled prompt leaves nothing to offer next time.
    auto *import = m_shell->Main().findChild<TImportFavorite *>(QStringLiteral("ImportFavorite"));
    QCOMPARE(import->CurrentFilePath + import->CurrentFileName, QString());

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
        ModalAnswers modals({[&offeredName](QWidget *Modal) {
            const auto *name = Modal->findChild<QLineEdit *>();
            offeredName = name ? name->text() : QString();
            if (auto *dialog = qobject_cast<QDialog *>(Modal))
                dialog->accept();
            else
                Modal->close();
        }});
        Entry(Built(), QStringLiteral("添加收藏"))->trigger();
        QCOMPARE(modals.Seen().size(), 1);
    }
    QCOMPARE(offeredName, QStringLiteral("Added page"));
    QCOMPARE(FavoritesFolder::ReadShortcutUrl(m_folder + QStringLiteral("/Added page.url")),
             page.toString());
    QVERIFY(Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("Added page")));

    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    only->close();
    QTRY_VERIFY(only.isNull());
    ModalAnswers refusal({Dismiss});
    Entry(m_shell->Main().FavoritesMenu()->Menu(), QStringLiteral("添加收藏"))->trigger();
    QCOMPARE(refusal.Seen(), QStringList{QStringLiteral("QMessageBox")});
}

void TestFavoritesMenu::organizeDialogRenamesAndDeletes()
{
    WriteShortcut(QStringLiteral("Old name.url"), QStringLiteral("http://127.0.0.1:9/o"));
    WriteShortcut(QStringLiteral("Doomed.url"), QStringLiteral("http://127.0.0.1:9/d"));
    TOrganizeFavoritesDialog dialog(m_folder);
    dialog.show();
    auto *tree = dialog.findChild<QTreeView *>();
    auto *model = qobject_cast<QFileSystemModel *>(tree->model());
    const auto select = [&](const QString &name) {
        const QString path = m_folder + QLatin1Char('/') + name;
        if (!QTest::qWaitFor([&] { return model->index(path).isValid(); }))
            return false;
        tree->setCurrentIndex(model->index(path));
        return true;
    };
    const auto button = [&](const QString &caption) {
        for (QPushButton *candidate : dialog.findChildren<QPushButton *>()) {
            if (candidate->text() == caption)
                return candidate;
        }
        return static_cast<QPushButton *>(nullptr);
    };

    QVERIFY(select(QStringLiteral("Old name.url")));
    QString offeredName;
    {
        ModalAnswers modals({[&offeredName](QWidget *Modal) {
            auto *input = qobject_cast<QInputDialog *>(Modal);
            if (!input) {
                Dismiss(Modal);
                return;
            }
            offeredName = input->textValue();
            input->setTextValue(QStringLiteral("New/name"));
            input->accept();
        }});
        button(QStringLiteral("重命名(&R)"))->click();
        QCOMPARE(modals.Seen(), QStringList{QStringLiteral("QInputDialog")});
    }
    QCOMPARE(offeredName, QStringLiteral("Old name"));
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/New_name.url")).isFile());
    QVERIFY(!QFileInfo(m_folder + QStringLiteral("/Old name.url")).exists());

    QVERIFY(select(QStringLiteral("Doomed.url")));
    ModalAnswers question({[](QWidget *Modal) {
        auto *box = qobject_cast<QMessageBox *>(Modal);
        if (box && box->button(QMessageBox::Yes))
            box->button(QMessageBox::Yes)->click();
        else
            Dismiss(Modal);
    }});
    button(QStringLiteral("删除(&D)"))->click();
    QCOMPARE(question.Seen(), QStringList{QStringLiteral("QMessageBox")});
    QVERIFY(!QFileInfo(m_folder + QStringLiteral("/Doomed.url")).exists());
    QVERIFY(QFileInfo(m_folder + QStringLiteral("/New_name.url")).isFile());
}

namespace {

void ClickOk(QWidget *Modal)
{
    QAbstractButton *ok = nullptr;
    if (auto *box = qobject_cast<QMessageBox *>(Modal))
        ok = box->button(QMessageBox::Ok);
    else if (auto *buttons = Modal->findChild<QDialogButtonBox *>())
        ok = buttons->button(QDialogButtonBox::Ok);
    if (ok) {
        QTest::mouseClick(ok, Qt::LeftButton);
        return;
    }
    QTest::qFail("no OK button", __FILE__, __LINE__);
    Dismiss(Modal);
}

// Opens the favorites menu with its key, as a person does, and waits until it shows.
QMenu *OpenFavoritesMenu(TFrmMain &Main)
{
    QMenu *menu = Main.FavoritesMenu()->Menu();
    Main.activateWindow();
    if (!menu || !QTest::qWaitForWindowActive(&Main)) {
        qWarning("no menu, or the main window is not active");
        return nullptr;
    }
    QTest::keyClick(&Main, Qt::Key_A, Qt::AltModifier);
    return QTest::qWaitFor([menu] { return menu->isVisible(); }) ? menu : nullptr;
}

} // namespace

void TestFavoritesMenu::dialogsFromTheOpenMenuLeaveItWhole_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QList<ModalAnswer>>("answers");
    QTest::addColumn<QString>("newEntry");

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
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());

    // Chosen with the mouse from the open menu: the menu is still delivering that click while
    // the entry's dialog runs and the menu is filled afresh.
    QMenu *menu = OpenFavoritesMenu(m_shell->Main());
    QVERIFY(menu);
    QAction *chosen = Entry(menu, entry);
    QVERIFY(chosen);
    ModalAnswers modals(answers);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
    QTRY_COMPARE(modals.Seen().size(), expectedDialogs);
    QTRY_VERIFY(!QApplication::activeModalWidget());

    QCOMPARE(OpenFavoritesMenu(m_shell->Main()), menu);
    QVERIFY(Entry(menu, QStringLiteral("添加收藏")));
    if (!newEntry.isEmpty())
        QVERIFY(Entry(menu, newEntry));
    QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
}

KORVANI_TEST_MAIN(TestFavoritesMenu)
#include "tst_favoritesmenu.moc"
