/*
 * Ties the favorites menu to the window's pages. When an entry is added, the menu asks for the
 * active page's title and address. It gets one picture index per type of entry, and it prompts for
 * import and export files through dialogs built on first use. A chosen entry whose address is a
 * bookmarklet runs as script in the page in front; any other address opens through the page list.
 */
#include "app/commands/FavoritesCommands.h"

#include "app/dialogs/FilePrompts.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "page/PageContent.h"
#include "platform/bookmarks/AddressForm.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "platform/favorites/TFavoritesTransfer.h"
#include "platform/shell/ErrorReport.h"

namespace {

// Compared without regard to case below, so "JAVASCRIPT:" and "javascript:" both count.
const QLatin1String BookmarkletScheme("javascript:");

// The script of a bookmarklet, or a null string for any other address. Read as browsers parse
// an address (see CleanedAddress): the script is what follows the scheme, percent-decoded, in
// UTF-8.
QString BookmarkletScript(const QString &Address)
{
    const QString text = CleanedAddress(Address);
    if (!text.startsWith(BookmarkletScheme, Qt::CaseInsensitive))
        return QString();
    // For example, "javascript:alert(1)%3B" gives the script "alert(1);".
    return QString::fromUtf8(PercentDecoded(text.mid(BookmarkletScheme.size()).toUtf8()));
}

// The picture of each type of entry, in the order AssignPictures gives them.
std::optional<int> PictureOf(TFavoritesMenu::TMenuType Type)
{
    // A folder that cannot be read shares the folder picture; a type the switch does not name gets
    // none.
    switch (Type) {
    case TFavoritesMenu::mtFolder:
    case TFavoritesMenu::mtUnreadableFolder:
        return 0;
    case TFavoritesMenu::mtShortcut:
        return 1;
    case TFavoritesMenu::mtAdd:
        return 2;
    case TFavoritesMenu::mtOrganize:
        return 3;
    case TFavoritesMenu::mtImport:
        return 4;
    case TFavoritesMenu::mtExport:
        return 5;
    }
    return std::nullopt;
}

} // namespace

// Only checks whether a script can be read; nothing runs.
bool IsBookmarklet(const QString &Address)
{
    return !BookmarkletScript(Address).isNull();
}

// Returns true for any bookmarklet, even with no page to run it in, so the caller never opens such
// an address as a page; false means the address is not a bookmarklet.
bool RunBookmarklet(TFrmWeb *Page, const QString &Address)
{
    const QString script = BookmarkletScript(Address);
    if (script.isNull())
        return false;
    if (Page)
        Page->Content().RunPageScript(script);
    return true;
}

TFavoritesCommands::TFavoritesCommands(const QString &FavoritesPath, TPageList &Pages,
                                       QWidget *Window)
    : QObject(Window), m_pages(Pages), m_window(Window), m_favoritesMenu(new TFavoritesMenu(Window))
{
    m_favoritesMenu->setObjectName(QStringLiteral("FavoritesMenu"));
    m_favoritesMenu->SetFavoritesPath(FavoritesPath);
    // With no page in front, an empty pair is returned.
    m_favoritesMenu->SetPageToAdd([this]() -> TFavoritesMenu::PageToAdd {
        const TFrmWeb *page = m_pages.ActivePage();
        if (!page)
            return {};
        return {page->DocumentTitle(), page->DocumentUrl()};
    });
    connect(m_favoritesMenu, &TFavoritesMenu::URLSelected, this,
            &TFavoritesCommands::FavoritesMenuURLSelected);
    // Indices from PictureOf point into the list that AssignPictures sets.
    m_favoritesMenu->SetImageIndexHandler(&PictureOf);
    auto *ImportFavorite = new TImportFavorite(Window);
    auto *ExportFavorite = new TExportFavorite(Window);
    ImportFavorite->setObjectName(QStringLiteral("ImportFavorite"));
    ExportFavorite->setObjectName(QStringLiteral("ExportFavorite"));
    m_favoritesMenu->SetTransfer(ImportFavorite, ExportFavorite);
    // The prompts are lambdas, so each dialog is built only when the menu first asks for a file.
    m_favoritesMenu->SetImportPrompt(
        [this](const QString &Offered) { return PromptImportFile(Offered); });
    m_favoritesMenu->SetExportPrompt(
        [this](const QString &Offered) { return PromptExportFile(Offered); });
}

void TFavoritesCommands::BuildMenu(QMenuBar *MainMenu)
{
    // The folder is made sure of before the menu is built from it.
    FavoritesFolder::EnsureExists(m_favoritesMenu->FavoritesPath());
    m_favoritesMenu->CreateMenu(MainMenu, 3);
}

void TFavoritesCommands::AssignPictures()
{
    // This order gives the indices PictureOf returns: folder 0, shortcut 1, add 2, organize 3,
    // import 4, export 5.
    m_favoritesMenu->SetImages(
        {ThemePicture("folder", QStyle::SP_DirIcon),
         ThemePicture("text-html", QStyle::SP_FileLinkIcon),
         ThemePicture("bookmark-new", QStyle::SP_FileDialogNewFolder),
         ThemePicture("document-properties", QStyle::SP_FileDialogDetailedView),
         ThemePicture("document-open", QStyle::SP_DialogOpenButton),
         ThemePicture("document-save", QStyle::SP_DialogSaveButton)});
}

std::optional<QString> TFavoritesCommands::PromptImportFile(const QString &Offered)
{
    // File dialogs are costly to build: they are made when first needed, not at start-up.
    if (!Opd)
        Opd = FilePrompts::CreateOpenDialog(m_window);
    return FilePrompts::ImportPrompt(Opd, Offered);
}

std::optional<QString> TFavoritesCommands::PromptExportFile(const QString &Offered)
{
    // Built once, like Opd, and reused for each later export.
    if (!Sdl)
        Sdl = FilePrompts::CreateSaveDialog(m_window);
    return FilePrompts::ExportPrompt(Sdl, Offered);
}

void TFavoritesCommands::FavoritesMenuURLSelected(const QString &Url)
{
    ErrorReport::Guard([&] {
        // A bookmarklet is never opened as an address, even when no page is in front to run it.
        if (!RunBookmarklet(m_pages.ActivePage(), Url))
            m_pages.OpenPage(Url, false);
    });
}
