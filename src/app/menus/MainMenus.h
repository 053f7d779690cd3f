#pragma once

#include <QString>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QToolBar;
class QToolButton;
class TCommands;

// An entry or button that shows a command under another caption: choosing it runs the command,
// and it follows the command's check mark and enabled state.
QAction *CreateCommandAlias(QAction *Command, const QString &Caption, QObject *Parent);

// The main menu: file, edit, view, tools and help, with their submenus and separators. The
// favorites menu goes in as the third entry when it is built.
void BuildMainMenu(QMenuBar *MainMenu, const TCommands &Commands);

// The drop-down menus of the main tool bar's back, forward and undo buttons.
struct TToolBarMenus
{
    QMenu *pmnBack;
    QMenu *pmnForward;
    QMenu *pmnUndo;
};

// The main tool bar's buttons in their order. Returns the one button bound to no command,
// which opens a fixed site.
QToolButton *BuildMainToolBar(QToolBar *Bar, const TCommands &Commands, const TToolBarMenus &Menus);
