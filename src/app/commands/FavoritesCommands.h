#pragma once

#include <QObject>

#include <optional>

class QFileDialog;
class QMenuBar;
class QWidget;
class TFavoritesMenu;
class TFrmWeb;
class TPageList;

// Whether Address is a bookmarklet: a "javascript:" address, read as browsers read it.
bool IsBookmarklet(const QString &Address);
// Runs Address in Page's document when it is a bookmarklet (a "javascript:" address, read as
// browsers read it) and says whether it was one. A bookmarklet opens no page of its own: without
// a page it does nothing.
bool RunBookmarklet(TFrmWeb *Page, const QString &Address);

// The favorites menu over the favorites folder, with its import and export file prompts and its
// pictures; a chosen favorite opens in a new page, and a bookmarklet runs in the active one.
class TFavoritesCommands : public QObject
{
    Q_OBJECT

public:
    TFavoritesCommands(const QString &FavoritesPath, TPageList &Pages, QWidget *Window);

    TFavoritesMenu *Menu() const { return m_favoritesMenu; }
    // Makes sure the folder exists and puts the menu, filled, in the menu bar.
    void BuildMenu(QMenuBar *MainMenu);
    // imgFavorite: folder, shortcut, add, organize, import, export.
    void AssignPictures();

private:
    void FavoritesMenuURLSelected(const QString &Url);
    std::optional<QString> PromptImportFile(const QString &Offered);
    std::optional<QString> PromptExportFile(const QString &Offered);

    TPageList &m_pages;
    QWidget *m_window;
    TFavoritesMenu *m_favoritesMenu;
    QFileDialog *Opd = nullptr;
    QFileDialog *Sdl = nullptr;
};
