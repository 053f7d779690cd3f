#pragma once

#include "interfaces/CommandId.h"
#include "platform/favorites/FavoritesModel.h"

#include <QObject>

class QMainWindow;
class TCommands;
class TFavoritesMenu;
class TFrmSideBar;
class THistorySource;
class TPageList;

// The side bar in the main window's left dock area, and the two commands that show it and
// choose its tab ("收藏夹", "历史": one check group that may be all up). The dock area counts as
// the side bar's "dock bar": shown while a command is checked, and only then accepting a drop.
class TSideBarCommands : public QObject
{
    Q_OBJECT

public:
    // Creates, binds and docks the side bar, hidden until a command shows it.
    TSideBarCommands(const TCommands &Commands, TPageList &Pages, TFavoritesMenu &FavoritesMenu,
                     THistorySource *History, QMainWindow *Window);

    TFrmSideBar *SideBar() const { return FSideBar; }

private:
    void CreateSideBar(THistorySource *History);
    void Ac_FavoritesExecute(TCommandId Sender);
    void SideBarClose();
    void OnSideBarPageControlChange();
    void SideBarTopLevelChanged(bool Floating);
    void KeepOnScreen();
    // Docked only: shows the side bar at a quarter of the window's width, or hides it.
    void SetDockPanelShown(bool Shown);
    bool AnyChecked() const;
    void AcceptDropWhileChecked();
    // A favorite or a history entry: the active page goes there itself; no page, nothing.
    void NavigateActivePage(const QString &Url);
    void FavoritesTreeCommand(TFavoritesModel::TNodeType Command);

    const TCommands &m_commands;
    TPageList &m_pages;
    TFavoritesMenu &m_favoritesMenu;
    QMainWindow *m_window;
    TFrmSideBar *FSideBar = nullptr;
};
