/*
 * Builds every command group of one window from the parts it lends, handing each group the shared
 * command table, the page list and the window. Most groups are not kept: once built they answer
 * their commands through the table alone. Four are kept as pointers so the window can reach them
 * later through the accessors. The side bar's group is added apart by AddSideBarCommands, which
 * needs the favorites group's menu and so must come after this constructor.
 */
#include "app/commands/CommandGroups.h"

#include "app/commands/ApplicationCommands.h"
#include "app/commands/ContentOptionCommands.h"
#include "app/commands/DownloadCommands.h"
#include "app/commands/EditCommands.h"
#include "app/commands/FavoritesCommands.h"
#include "app/commands/FindCommands.h"
#include "app/commands/KeyboardCommands.h"
#include "app/commands/NavigationCommands.h"
#include "app/commands/OfflineCommands.h"
#include "app/commands/OptionsCommands.h"
#include "app/commands/PageCommands.h"
#include "app/commands/PageListCommands.h"
#include "app/commands/PrintCommands.h"
#include "app/commands/RequestedPages.h"
#include "app/commands/SaveCommands.h"
#include "app/commands/SideBarCommands.h"
#include "platform/history/THistoryStore.h"

#include <QMainWindow>

TCommandGroups::TCommandGroups(TCommands &Commands, TPageList &Pages,
                               const TCommandGroupParts &Parts)
    : m_commands(Commands), m_pages(Pages), m_parts(Parts)
{
    QMainWindow *window = Parts.window;
    // Kept in m_navigation because Navigation() hands it out; the other groups' pointers are kept
    // for the same reason.
    m_navigation = new TNavigationCommands(Commands, Pages, Parts.address, *Parts.settings, window);
    // Not kept: this group only answers its commands through the table, and so does each other
    // unkept group below.
    new TPageListCommands(Commands, Pages, Parts.address, Parts.undoMenu, window);
    new TContentOptionCommands(Commands, *Parts.config, Pages, window);
    new TEditCommands(Commands, Pages, Parts.address, window);
    new TPageCommands(Commands, Pages, Parts.desktopPath, window);
    new TOptionsCommands(Commands, Pages, *Parts.settings, Parts.profile, Parts.history, window);
    new TPrintCommands(Commands, Pages, window);
    new TSaveCommands(Commands, Pages, *Parts.ui, window);
    new TDownloadCommands(Commands, Parts.profile, *Parts.ui, window);
    new TOfflineCommands(Commands, Pages, Parts.status, window);
    new TFindCommands(Commands, Pages, Parts.frame, window);
    m_application = new TApplicationCommands(Commands, Pages, window);
    // Built before AddSideBarCommands can run, since that method reads this group's menu.
    m_favorites = new TFavoritesCommands(Parts.favoritesPath, Pages, window);
    new TKeyboardCommands(window, Commands, Pages, Parts.tabs, Parts.address);
    m_requestedPages = new TRequestedPages(Commands, Pages, window);
}

// Needs m_favorites from the constructor; the history store goes as lent, which may be none for a
// window without history.
void TCommandGroups::AddSideBarCommands()
{
    new TSideBarCommands(m_commands, m_pages, *m_favorites->Menu(), m_parts.history,
                         m_parts.window);
}
