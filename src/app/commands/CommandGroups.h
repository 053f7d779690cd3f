#pragma once

#include <QString>

class IMainUiHandler;
class InternetSettings;
class QMainWindow;
class QMdiArea;
class QWebEngineProfile;
class TApplicationCommands;
class TCommands;
class TFavoritesCommands;
class THistoryStore;
class TIEAddress;
class TNavigationCommands;
class TPageList;
class TPageTabStrip;
class TRequestedPages;
class TStatusBar;
class TUndoMenu;
class TUserConfig;

// What a window lends its command groups: its own parts, and the services of the shell that the
// commands work with. All of it outlives the groups.
struct TCommandGroupParts
{
    QMainWindow *window;
    IMainUiHandler *ui;
    QMdiArea *frame;
    TIEAddress *address;
    TPageTabStrip *tabs;
    TStatusBar *status;
    TUndoMenu *undoMenu;
    QWebEngineProfile *profile;
    TUserConfig *config;
    InternetSettings *settings;
    // None for a window that keeps no history.
    THistoryStore *history;
    QString desktopPath;
    QString favoritesPath;
};

// Every command of a window, answered by its group by subject. The groups belong to the window;
// the side bar's come last, so that they do not hold up the first page.
class TCommandGroups
{
public:
    TCommandGroups(TCommands &Commands, TPageList &Pages, const TCommandGroupParts &Parts);

    void AddSideBarCommands();

    TNavigationCommands &Navigation() const { return *m_navigation; }
    TApplicationCommands &Application() const { return *m_application; }
    TFavoritesCommands &Favorites() const { return *m_favorites; }
    TRequestedPages &RequestedPages() const { return *m_requestedPages; }

private:
    TCommands &m_commands;
    TPageList &m_pages;
    TCommandGroupParts m_parts;
    TNavigationCommands *m_navigation;
    TApplicationCommands *m_application;
    TFavoritesCommands *m_favorites;
    TRequestedPages *m_requestedPages;
};
