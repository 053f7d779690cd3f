#include "app/commands/SideBarCommands.h"

#include "app/commands/FavoritesCommands.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "page/U_WebForm.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "platform/history/THistoryListView.h"
#include "platform/shell/ErrorReport.h"
#include "sidebar/U_SideBar.h"

#include <QAction>
#include <QMainWindow>
#include <QScreen>

TSideBarCommands::TSideBarCommands(const TCommands &Commands, TPageList &Pages,
                                   TFavoritesMenu &FavoritesMenu, THistorySource *History,
                                   QMainWindow *Window)
    : QObject(Window),
      m_commands(Commands),
      m_pages(Pages),
      m_favoritesMenu(FavoritesMenu),
      m_window(Window)
{
    using enum TCommandId;
    for (TCommandId command : {Ac_Favorites, Ac_History}) {
        Commands.OnExecute(command, this, [this, command] { Ac_FavoritesExecute(command); });
        connect(Commands[command], &QAction::toggled, this,
                &TSideBarCommands::AcceptDropWhileChecked);
    }
    CreateSideBar(History);
    // The side bar comes after the first page; a button pressed before then takes effect now.
    for (TCommandId command : {Ac_Favorites, Ac_History}) {
        if (Commands[command]->isChecked())
            Ac_FavoritesExecute(command);
    }
}

void TSideBarCommands::CreateSideBar(THistorySource *History)
{
    FSideBar = new TFrmSideBar(m_favoritesMenu.FavoritesPath(), History, m_window);
    connect(FSideBar, &TFrmSideBar::CloseRefused, this, &TSideBarCommands::SideBarClose);
    connect(FSideBar, &TFrmSideBar::PageControlChange, this,
            &TSideBarCommands::OnSideBarPageControlChange);
    connect(FSideBar, &QDockWidget::topLevelChanged, this,
            &TSideBarCommands::SideBarTopLevelChanged);
    TFavoritesModel *favorites = FSideBar->Favorites();
    connect(favorites, &TFavoritesModel::OnNavigate, this, &TSideBarCommands::NavigateActivePage);
    connect(favorites, &TFavoritesModel::CommandChosen, this,
            &TSideBarCommands::FavoritesTreeCommand);
    connect(FSideBar->HistoryList(), &THistoryListView::URLSelected, this,
            &TSideBarCommands::NavigateActivePage);
    m_window->addDockWidget(Qt::LeftDockWidgetArea, FSideBar);
    FSideBar->hide();
    AcceptDropWhileChecked();
}

bool TSideBarCommands::AnyChecked() const
{
    return m_commands[TCommandId::Ac_Favorites]->isChecked()
        || m_commands[TCommandId::Ac_History]->isChecked();
}

void TSideBarCommands::AcceptDropWhileChecked()
{
    FSideBar->setAllowedAreas(AnyChecked() ? Qt::LeftDockWidgetArea : Qt::NoDockWidgetArea);
}

void TSideBarCommands::Ac_FavoritesExecute(TCommandId Sender)
{
    // Floating, the window stays where it is; the commands choose its tab only.
    if (!FSideBar->isFloating() && FSideBar->isVisible() != AnyChecked())
        SetDockPanelShown(AnyChecked());
    if (m_commands[Sender]->isChecked())
        FSideBar->SetActiveTab(Sender == TCommandId::Ac_Favorites ? TFrmSideBar::tabFavorite
                                                                  : TFrmSideBar::tabHistory);
}

void TSideBarCommands::SetDockPanelShown(bool Shown)
{
    FSideBar->setVisible(Shown);
    if (Shown)
        m_window->resizeDocks({FSideBar}, {m_window->width() / 4}, Qt::Horizontal);
}

void TSideBarCommands::SideBarClose()
{
    if (!FSideBar->isFloating())
        SetDockPanelShown(false);
    m_commands[TCommandId::Ac_Favorites]->setChecked(false);
    m_commands[TCommandId::Ac_History]->setChecked(false);
}

void TSideBarCommands::OnSideBarPageControlChange()
{
    const bool favorites = FSideBar->ActiveTab() == TFrmSideBar::tabFavorite;
    m_commands[TCommandId::Ac_Favorites]->setChecked(favorites);
    m_commands[TCommandId::Ac_History]->setChecked(!favorites);
}

void TSideBarCommands::SideBarTopLevelChanged(bool Floating)
{
    // Dragged out, the dock area closes by itself. Docked again, it opens to its working width
    // (it took the drop only while a command was checked), or stays hidden if it came back
    // some other way with both commands clear.
    if (!Floating)
        SetDockPanelShown(AnyChecked());
    else
        KeepOnScreen();
}

void TSideBarCommands::KeepOnScreen()
{
    // Dragged out of a tall window, the floating bar would keep the dock's height and reach
    // past the bottom of the screen.
    const QRect screen = FSideBar->screen()->availableGeometry();
    QRect window = FSideBar->geometry();
    window.setHeight(qMin(window.height(), screen.height() * 2 / 3));
    window.moveTop(qBound(screen.top(), window.top(), screen.bottom() - window.height()));
    window.moveLeft(qBound(screen.left(), window.left(), screen.right() - window.width()));
    FSideBar->setGeometry(window);
}

void TSideBarCommands::NavigateActivePage(const QString &Url)
{
    ErrorReport::Guard([&] {
        TFrmWeb *page = m_pages.ActivePage();
        if (page && !RunBookmarklet(page, Url))
            page->NavigatePage(Url, false);
    });
}

void TSideBarCommands::FavoritesTreeCommand(TFavoritesModel::TNodeType Command)
{
    ErrorReport::Guard([&] {
        switch (Command) {
        case TFavoritesModel::ntOrganize:
            m_favoritesMenu.OrganizeFavorites();
            break;
        case TFavoritesModel::ntImport:
            m_favoritesMenu.ImportFavorites();
            break;
        case TFavoritesModel::ntExport:
            m_favoritesMenu.ExportFavorites();
            return;
        default:
            return;
        }
        // The tree does not watch the folder: it shows what organize or import changed now.
        FSideBar->Favorites()->Reload();
    });
}
