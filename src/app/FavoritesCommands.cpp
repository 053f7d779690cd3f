/*
 * Connects the favorites menu to the pages. Choosing an entry runs it as a bookmarklet on the
 * active page or, for any other address, opens it as a new page. Import and export each reuse one
 * file dialog, made on first use. The constructor sets the favorites path, gives the menu a
 * callback that supplies the active page's title and address when a favorite is added, and
 * connects the menu's signals. BuildMenu then makes sure the folder exists and fills the menu bar.
 * AssignPictures supplies the six images that FavoritesMenuItemImageIndex picks from by item type.
 */
#include "app/FavoritesCommands.h"

#include "app/CommandTable.h"
#include "app/FilePrompts.h"
#include "app/PageList.h"
#include "platform/bookmarks/AddressForm.h"
#include "platform/browser/TEmbeddedWB.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "platform/favorites/TFavoritesTransfer.h"
#include "platform/shell/ErrorReport.h"

#include <QWebEnginePage>

namespace {

// Matched case-insensitively in BookmarkletScript, so "JavaScript:" counts as well.
const QLatin1String BookmarkletScheme("javascript:");

// The script of a bookmarklet, or a null string for any other address. Read as browsers parse
// an address (see CleanedAddress): the script is what follows the scheme, percent-decoded, in
// UTF-8.
QString BookmarkletScript(const QString &Address)
{
    const QString text = CleanedAddress(Address);
    if (!text.startsWith(BookmarkletScheme, Qt::CaseInsensitive))
        return QString();
    // Example: "javascript:alert(%22hi%22)" yields the script alert("hi"), because the %22 escapes
    // are decoded as UTF-8 bytes.
    return QString::fromUtf8(PercentDecoded(text.mid(BookmarkletScheme.size()).toUtf8()));
}

} // namespace

bool IsBookmarklet(const QString &Address)
{
    // Uses the same test as RunBookmarklet but needs no page.
    return !BookmarkletScript(Address).isNull();
}

bool RunBookmarklet(TFrmWeb *Page, const QString &Address)
{
    const QString script = BookmarkletScript(Address);
    if (script.isNull())
        return false;
    // With no page the script is not run, but true is still returned, so the caller does not open
    // the address as a page either.
    if (Page)
        Page->WebBrowser()->page()->runJavaScript(script);
    return true;
}

TFavoritesCommands::TFavoritesCommands(const QString &FavoritesPath, TPageList &Pages,
                                       QWidget *Window)
    : QObject(Window), m_pages(Pages), m_window(Window), m_favoritesMenu(new TFavoritesMenu(Window))
{
    m_favoritesMenu->setObjectName(QStringLiteral("FavoritesMenu"));
    m_favoritesMenu->SetFavoritesPath(FavoritesPath);
    // The menu calls this when a favorite is added; with no active page it returns an empty
    // PageToAdd.
    m_favoritesMenu->SetPageToAdd([this]() -> TFavoritesMenu::PageToAdd {
        const TFrmWeb *page = m_pages.ActivePage();
        if (!page)
            return {};
        return {page->WebBrowser()->DocumentTitle(), page->WebBrowser()->DocumentUrl()};
    });
    connect(m_favoritesMenu, &TFavoritesMenu::URLSelected, this,
            &TFavoritesCommands::FavoritesMenuURLSelected);
    connect(m_favoritesMenu, &TFavoritesMenu::ItemImageIndex, this,
            &TFavoritesCommands::FavoritesMenuItemImageIndex);
    // Both are parented to the window, which owns them; the menu only receives them through
    // SetTransfer.
    auto *ImportFavorite = new TImportFavorite(Window);
    auto *ExportFavorite = new TExportFavorite(Window);
    ImportFavorite->setObjectName(QStringLiteral("ImportFavorite"));
    ExportFavorite->setObjectName(QStringLiteral("ExportFavorite"));
    m_favoritesMenu->SetTransfer(ImportFavorite, ExportFavorite);
    connect(m_favoritesMenu, &TFavoritesMenu::ImportClick, this,
            &TFavoritesCommands::FavoritesMenuImportClick);
    connect(m_favoritesMenu, &TFavoritesMenu::ExportClick, this,
            &TFavoritesCommands::FavoritesMenuExportClick);
}

void TFavoritesCommands::BuildMenu(QMenuBar *MainMenu)
{
    // The folder is created if it is absent, before the menu reads it.
    FavoritesFolder::EnsureExists(m_favoritesMenu->FavoritesPath());
    m_favoritesMenu->CreateMenu(MainMenu, 3);
}

void TFavoritesCommands::AssignPictures()
{
    // The order matters: FavoritesMenuItemImageIndex maps item types to these positions, from 0
    // (folder) to 5 (export).
    m_favoritesMenu->SetImages(
        {ThemePicture("folder", QStyle::SP_DirIcon),
         ThemePicture("text-html", QStyle::SP_FileLinkIcon),
         ThemePicture("bookmark-new", QStyle::SP_FileDialogNewFolder),
         ThemePicture("document-properties", QStyle::SP_FileDialogDetailedView),
         ThemePicture("document-open", QStyle::SP_DialogOpenButton),
         ThemePicture("document-save", QStyle::SP_DialogSaveButton)});
}

void TFavoritesCommands::FavoritesMenuImportClick(QString &LocalPath)
{
    // File dialogs are costly to build: they are made when first needed, not at start-up.
    if (!Opd)
        Opd = FilePrompts::CreateOpenDialog(m_window);
    FilePrompts::ImportPrompt(Opd, LocalPath);
}

void TFavoritesCommands::FavoritesMenuExportClick(QString &LocalPath)
{
    if (!Sdl)
        Sdl = FilePrompts::CreateSaveDialog(m_window);
    FilePrompts::ExportPrompt(Sdl, LocalPath);
}

void TFavoritesCommands::FavoritesMenuURLSelected(const QString &Url)
{
    // A bookmarklet runs on the active page; any other address opens without being activated.
    // Errors go to the error report, not back into the menu's signal.
    ErrorReport::Guard([&] {
        if (!RunBookmarklet(m_pages.ActivePage(), Url))
            m_pages.OpenPage(Url, false);
    });
}

void TFavoritesCommands::FavoritesMenuItemImageIndex(QAction *, int MenuType, int &ImageIndex)
{
    // Types 1 to 7: shortcut, folder, unreadable folder, add, organize, import, export.
    static constexpr int Pictures[] = {1, 0, 0, 2, 3, 4, 5};
    // Other types leave ImageIndex as the menu passed it. Example: type 3, an unreadable folder,
    // gives Pictures[2] = 0, the folder image.
    if (MenuType >= 1 && MenuType <= 7)
        ImageIndex = Pictures[MenuType - 1];
}
