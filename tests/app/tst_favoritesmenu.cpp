#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/InternetShortcut.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "support/ShellTestCase.h"

#include <QDir>
#include <QMenu>
#include <QMenuBar>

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
    void browserLinkEndsWithItsPage();

private:
    void WriteShortcut(const QString &relativePath, const QString &url);
    QMenu *Built();

    QString m_folder;
};

void TestFavoritesMenu::init()
{
    m_folder = FavoritesFolder::DefaultPath();
    QDir(m_folder).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
    ShellTestCase::init();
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
    QCOMPARE(captions, (QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"),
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
    QCOMPARE(entries, (QStringList{QStringLiteral("添加收藏"), QStringLiteral("整理收藏夹"),
                                   QStringLiteral("-"), QStringLiteral("导入收藏夹"),
                                   QStringLiteral("导出收藏夹"), QStringLiteral("-"),
                                   QStringLiteral("empty"), QStringLiteral("新闻"),
                                   QStringLiteral("A-site"), QStringLiteral("b-site"),
                                   QString(50, QLatin1Char('x')) + QStringLiteral("...")}));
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
    QVERIFY(QFile::link(m_folder + QStringLiteral("/nowhere"), m_folder + QStringLiteral("/dangling")));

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

void TestFavoritesMenu::browserLinkEndsWithItsPage()
{
    QTRY_VERIFY(m_shell->Main().FavoritesMenu()->Menu());
    TFavoritesMenu *favorites = m_shell->Main().FavoritesMenu();
    QPointer<TFrmWeb> page = m_shell->Main().ActivePage();
    QCOMPARE(favorites->EmbeddedWB(), page->WebBrowser());
    page->close();
    QTRY_VERIFY(page.isNull());
    QCOMPARE(favorites->EmbeddedWB(), nullptr);
}

KORVANI_TEST_MAIN(TestFavoritesMenu)
#include "tst_favoritesmenu.moc"
