#include "platform/favorites/TFavoritesMenu.h"

#include "platform/favorites/FavoritesDialogs.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/MenuCaption.h"
#include "platform/favorites/TFavoritesTransfer.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>

namespace {
QString MenuText(const QString &Caption)
{
    QString text = Caption;
    return text.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The prompt the transfer components run, asking through Prompt: a cancel leaves no file.
TFilePrompt Asking(const TFavoritesMenu::TFilePromptHandler &Prompt)
{
    return [Prompt](QString &LocalPath) {
        if (Prompt)
            LocalPath = Prompt(LocalPath).value_or(QString());
    };
}
} // namespace

TFavoritesMenu::TFavoritesMenu(QWidget *owner) : QObject(owner), m_owner(owner) { }

void TFavoritesMenu::CreateMenu(QMenuBar *MainMenu, int MenuPosition)
{
    m_menu = new QMenu(QStringLiteral("收藏夹(&A)"), m_owner);
    m_menu->setObjectName(QStringLiteral("FavoritesMenu"));
    const QList<QAction *> entries = MainMenu->actions();
    const int index = qBound(0, MenuPosition - 1, int(entries.size()));
    MainMenu->insertMenu(entries.value(index), m_menu);
    Rebuild();
}

void TFavoritesMenu::Rebuild()
{
    if (!m_menu)
        return;
    RemoveEntries();
    AddCommands();
    disconnect(m_fillTop);
    m_fillTop =
        FillWhenShown(m_menu, m_favoritesPath, {QFileInfo(m_favoritesPath).canonicalFilePath()});
}

void TFavoritesMenu::RemoveEntries()
{
    // The menu itself stays: the entry whose slot asked for this rebuild is still being
    // delivered by it. Old entries go once control is back in the event loop, for the same
    // reason.
    const QList<QAction *> entries = m_menu->actions();
    for (QAction *entry : entries) {
        m_menu->removeAction(entry);
        if (QMenu *submenu = entry->menu())
            submenu->deleteLater();
        else
            entry->deleteLater();
    }
}

QAction *TFavoritesMenu::AddItem(QMenu *Parent, const QString &Caption, TMenuType Type)
{
    auto *item = new QAction(MenuText(Caption), Parent);
    SetPicture(item, Type);
    Parent->addAction(item);
    return item;
}

void TFavoritesMenu::SetPicture(QAction *MenuItem, TMenuType Type)
{
    if (const std::optional<int> ImageIndex = m_imageIndex ? m_imageIndex(Type) : std::nullopt)
        MenuItem->setIcon(Image(*ImageIndex));
}

void TFavoritesMenu::AddCommands()
{
    connect(AddItem(m_menu, QStringLiteral("添加收藏"), mtAdd), &QAction::triggered, this,
            &TFavoritesMenu::AddFavorites);
    connect(AddItem(m_menu, QStringLiteral("整理收藏夹"), mtOrganize), &QAction::triggered, this,
            &TFavoritesMenu::OrganizeFavorites);
    m_menu->addSeparator();
    // Qt WebEngine always reads and writes bookmark files through us: both are offered.
    connect(AddItem(m_menu, QStringLiteral("导入收藏夹"), mtImport), &QAction::triggered, this,
            &TFavoritesMenu::ImportFavorites);
    connect(AddItem(m_menu, QStringLiteral("导出收藏夹"), mtExport), &QAction::triggered, this,
            &TFavoritesMenu::ExportFavorites);
    m_menu->addSeparator();
}

void TFavoritesMenu::AddFavorites()
{
    const PageToAdd page = m_pageToAdd ? m_pageToAdd() : PageToAdd();
    if (page.url.isEmpty()) {
        QMessageBox::information(m_owner, QStringLiteral("添加收藏"),
                                 QStringLiteral("没有打开的网页可以收藏。"));
        return;
    }
    const QString title = page.title.isEmpty() ? page.url : page.title;
    TAddFavoriteDialog dialog(m_favoritesPath, title, page.url, m_owner);
    if (dialog.exec() == QDialog::Accepted)
        Rebuild();
}

void TFavoritesMenu::SetTransfer(TImportFavorite *Import, TExportFavorite *Export)
{
    m_import = Import;
    m_export = Export;
}

void TFavoritesMenu::ImportFavorites()
{
    m_import->FavoritesPath = m_favoritesPath;
    if (m_import->RunWithPrompt(Asking(m_importPrompt)))
        Rebuild();
}

void TFavoritesMenu::ExportFavorites()
{
    m_export->FavoritesPath = m_favoritesPath;
    if (m_export->RunWithPrompt(Asking(m_exportPrompt)))
        Rebuild();
}

void TFavoritesMenu::OrganizeFavorites()
{
    TOrganizeFavoritesDialog dialog(m_favoritesPath, m_owner);
    dialog.exec();
    Rebuild();
}

QMetaObject::Connection TFavoritesMenu::FillWhenShown(QMenu *Menu, const QString &Path,
                                                      const QStringList &Ancestors)
{
    // Once only: a rebuild makes new sub-menus, which are filled afresh when they show.
    return connect(
        Menu, &QMenu::aboutToShow, this,
        [this, Menu, Path, Ancestors] { FillFolder(Menu, Path, Ancestors); },
        Qt::SingleShotConnection);
}

void TFavoritesMenu::FillFolder(QMenu *Menu, const QString &Path, const QStringList &Ancestors)
{
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(Path).entries) {
        if (entry.isFolder)
            AddFolder(Menu, entry, Ancestors);
        else
            AddShortcut(Menu, entry);
    }
}

void TFavoritesMenu::AddShortcut(QMenu *Parent, const FavoritesFolder::Entry &Shortcut)
{
    QAction *item = AddItem(Parent, MenuCaption::Cut(Shortcut.name), mtShortcut);
    item->setToolTip(Shortcut.name);
    const QString file = Shortcut.path;
    // The address is read when the entry is chosen, so it is always the file's current one.
    connect(item, &QAction::triggered, this, [this, file] {
        const QString url = FavoritesFolder::ReadShortcutUrl(file);
        if (!url.isEmpty())
            Q_EMIT URLSelected(url);
    });
}

void TFavoritesMenu::AddFolder(QMenu *Parent, const FavoritesFolder::Entry &Folder,
                               const QStringList &Ancestors)
{
    // A link back to a folder above, or a chain of them too deep, shows as a folder that cannot
    // be opened, as one that cannot be read does.
    const QString canonical = Folder.info.canonicalFilePath();
    const bool readable = !canonical.isEmpty() && !Ancestors.contains(canonical)
        && Ancestors.size() < MaxDepth && Folder.info.isReadable();
    auto *submenu = new QMenu(MenuText(Folder.name), Parent);
    SetPicture(submenu->menuAction(), readable ? mtFolder : mtUnreadableFolder);
    Parent->addMenu(submenu);
    if (readable)
        FillWhenShown(submenu, Folder.path, Ancestors + QStringList{canonical});
}
