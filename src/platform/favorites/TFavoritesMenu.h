#pragma once

#include "platform/favorites/FavoritesFolder.h"

#include <QIcon>
#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class QMenuBar;
class QWidget;
class TImportFavorite;
class TExportFavorite;

// The favorites menu: a top-level menu over the favorites folder, its sub-folders as submenus
// and its shortcuts as entries, below the commands to add, organize, import and export. Each
// level is read only when it is about to show, so the menu costs nothing whatever the folder
// holds until it is opened.
class TFavoritesMenu : public QObject
{
    Q_OBJECT

public:
    enum TMenuType {
        mtShortcut = 1,
        mtFolder = 2,
        mtUnreadableFolder = 3,
        mtAdd = 4,
        mtOrganize = 5,
        mtImport = 6,
        mtExport = 7
    };
    // Folders nested deeper than this are not opened: a guard against link loops.
    static constexpr int MaxDepth = 64;

    explicit TFavoritesMenu(QWidget *owner);

    QString FavoritesPath() const { return m_favoritesPath; }
    void SetFavoritesPath(const QString &Path) { m_favoritesPath = Path; }
    void SetImages(const QList<QIcon> &Images) { m_images = Images; }
    QIcon Image(int Index) const { return m_images.value(Index); }

    // Puts the menu in MainMenu at MenuPosition (counted from 1), ready to fill as it shows.
    void CreateMenu(QMenuBar *MainMenu, int MenuPosition);
    // Fills the menu afresh from the folder, each level when it next shows; safe from inside
    // the slot of one of its entries.
    void Rebuild();
    QMenu *Menu() const { return m_menu; }

    // The page that "添加收藏" adds, read when the entry is chosen: an empty address for none.
    struct PageToAdd
    {
        QString title;
        QString url;
    };
    void SetPageToAdd(std::function<PageToAdd()> Reader) { m_pageToAdd = std::move(Reader); }

    // "添加收藏": the page to add into the add-favorite dialog, then a rebuild. Refused with a
    // message when there is no page or it has no address.
    void AddFavorites();
    // "整理收藏夹": the organize dialog on the favorites folder, then a rebuild.
    void OrganizeFavorites();

    // Chooses the picture of an entry of Type, an index into the images; without a handler, or
    // without an answer, the entry has none.
    using TImageIndexHandler = std::function<std::optional<int>(TMenuType Type)>;
    void SetImageIndexHandler(TImageIndexHandler Handler) { m_imageIndex = std::move(Handler); }

    // The components that the import and export entries run.
    void SetTransfer(TImportFavorite *Import, TExportFavorite *Export);
    // Asks for the file to import from or export to, offering Offered: the file chosen, or none
    // when the user cancelled. Without a prompt the file offered is taken as it is.
    using TFilePromptHandler = std::function<std::optional<QString>(const QString &Offered)>;
    void SetImportPrompt(TFilePromptHandler Prompt) { m_importPrompt = std::move(Prompt); }
    void SetExportPrompt(TFilePromptHandler Prompt) { m_exportPrompt = std::move(Prompt); }
    void ImportFavorites();
    void ExportFavorites();

Q_SIGNALS:
    void URLSelected(const QString &Url);

private:
    QAction *AddItem(QMenu *Parent, const QString &Caption, TMenuType Type);
    // The picture the owner chooses for an entry of this type, if any.
    void SetPicture(QAction *MenuItem, TMenuType Type);
    void RemoveEntries();
    void AddCommands();
    // Fills Menu with the folder at Path, its own level only, when it is first about to show.
    // Ancestors are the canonical paths of the folder and of those above it.
    QMetaObject::Connection FillWhenShown(QMenu *Menu, const QString &Path,
                                          const QStringList &Ancestors);
    void FillFolder(QMenu *Menu, const QString &Path, const QStringList &Ancestors);
    void AddFolder(QMenu *Parent, const FavoritesFolder::Entry &Folder,
                   const QStringList &Ancestors);
    void AddShortcut(QMenu *Parent, const FavoritesFolder::Entry &Shortcut);

    QWidget *m_owner;
    QPointer<QMenu> m_menu;
    QString m_favoritesPath;
    QList<QIcon> m_images;
    std::function<PageToAdd()> m_pageToAdd;
    TImageIndexHandler m_imageIndex;
    TImportFavorite *m_import = nullptr;
    TExportFavorite *m_export = nullptr;
    TFilePromptHandler m_importPrompt;
    TFilePromptHandler m_exportPrompt;
    QMetaObject::Connection m_fillTop;
};
