/*
 * Fills the menu bar and the main tool bar with the QActions of TCommands. Because menus and
 * buttons share one action, they share its enabled state and check mark. Where a caption has to
 * differ, CreateCommandAlias makes a second action that mirrors a command and forwards its
 * triggers to it. The tool bar builder returns one site button that is not tied to any action.
 */
#include "app/menus/MainMenus.h"

#include "app/menus/CommandTable.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <optional>

namespace {

// Minimum width, in pixels, of each main tool bar button.
constexpr int MainButtonWidth = 75;

// An entry of a menu list: a command, or a separator where there is none.
using Entry = std::optional<TCommandId>;
constexpr Entry Separator = std::nullopt;

// An empty entry adds a separator, and any other entry adds its command's action.
void AddCommands(QMenu *menu, const TCommands &commands, std::initializer_list<Entry> entries)
{
    for (const Entry &entry : entries) {
        if (entry)
            menu->addAction(commands[*entry]);
        else
            menu->addSeparator();
    }
}

QToolButton *AddButton(QToolBar *bar, QAction *action, const char *name, QMenu *dropDown = nullptr)
{
    bar->addAction(action);
    // The tool bar makes a QToolButton for each added action, and this fetches it to name and size
    // it.
    auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(MainButtonWidth);
    if (dropDown) {
        button->setMenu(dropDown);
        // In this mode the button's main part runs the action, while its arrow opens the drop-down
        // menu.
        button->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return button;
}

} // namespace

QAction *CreateCommandAlias(QAction *Command, const QString &Caption, QObject *Parent)
{
    // The alias copies the command's state now, and the changed connection below keeps it in step
    // afterwards.
    auto *alias = new QAction(Command->icon(), Caption, Parent);
    alias->setCheckable(Command->isCheckable());
    alias->setChecked(Command->isChecked());
    alias->setEnabled(Command->isEnabled());
    alias->setToolTip(Caption);
    // Clicking a checkable alias has already flipped its mark. The blocker resets the mark to the
    // command's state without emitting a signal, and the command's own flip then reaches the alias
    // through changed. For example, with the command unchecked, a click sets the alias checked, it
    // is reset to unchecked, and the command turns checked, so the alias becomes checked.
    QObject::connect(alias, &QAction::triggered, Command, [alias, Command] {
        // The alias has flipped its own mark; the command flips its own as it runs.
        const QSignalBlocker quiet(alias);
        alias->setChecked(Command->isChecked());
        Command->trigger();
    });
    // This also covers icons assigned later, for example by AssignPictures.
    QObject::connect(Command, &QAction::changed, alias, [alias, Command] {
        alias->setChecked(Command->isChecked());
        alias->setEnabled(Command->isEnabled());
        alias->setIcon(Command->icon());
    });
    return alias;
}

void BuildMainMenu(QMenuBar *MainMenu, const TCommands &Commands)
{
    using enum TCommandId;
    QMenu *file = MainMenu->addMenu(QStringLiteral("文件(&F)"));
    AddCommands(file->addMenu(QStringLiteral("新建")), Commands,
                {Ac_Blank, Ac_CurPage, Ac_PrivateWindow});
    file->addSeparator();
    AddCommands(file, Commands, {Ac_Open, Ac_SaveAs, Separator});
    AddCommands(file->addMenu(QStringLiteral("发送")), Commands,
                {Ac_SendUrlEmail, Ac_SendPageEmail, Ac_SendShotCut});
    file->addSeparator();
    AddCommands(file, Commands,
                {Ac_PrintSet, Ac_Preview, Ac_Print, Separator, Ac_Close, Ac_CloseAll, Separator,
                 Ac_OffLine, Separator, Ac_Property, Separator, Ac_Quit});

    QMenu *edit = MainMenu->addMenu(QStringLiteral("编辑(&E)"));
    AddCommands(edit, Commands,
                {Ac_Cut, Ac_Copy, Ac_Paste, Separator, Ac_SelectAll, Separator, Ac_Search,
                 Separator, Ac_ViewSource, Ac_HighLight});

    QMenu *view = MainMenu->addMenu(QStringLiteral("查看(&V)"));
    AddCommands(view->addMenu(QStringLiteral("转到")), Commands,
                {Ac_Back, Ac_HomePage, Ac_Forward});
    AddCommands(view, Commands, {Separator, Ac_Refresh, Ac_Stop});

    QMenu *tools = MainMenu->addMenu(QStringLiteral("工具(&O)"));
    QMenu *options = tools->addMenu(QStringLiteral("下载选项"));
    QAction *activex = Commands[Ac_AllowActivex];
    // The ActiveX option is added through an alias with its own caption; the other options use
    // their commands directly.
    options->addAction(CreateCommandAlias(activex, QStringLiteral("允许下载ACTIVEX"), options));
    AddCommands(options, Commands,
                {Ac_AllowBkSound, Ac_AllowImage, Ac_AllowJava, Ac_AllowScript, Ac_AllowVideo});
    AddCommands(tools, Commands, {Ac_IeOption, Ac_Downloads});

    QMenu *help = MainMenu->addMenu(QStringLiteral("帮助(&H)"));
    AddCommands(help, Commands, {Ac_About});
}

QToolButton *BuildMainToolBar(QToolBar *Bar, const TCommands &Commands, const TToolBarMenus &Menus)
{
    using enum TCommandId;
    AddButton(Bar, Commands[Ac_Blank], "ToolButton1");
    Bar->addSeparator();
    AddButton(Bar, Commands[Ac_Back], "btnBack", Menus.pmnBack);
    AddButton(Bar, Commands[Ac_Forward], "btnForward", Menus.pmnForward);
    Bar->addSeparator();
    AddButton(Bar, Commands[Ac_UnDo], "ToolButton3", Menus.pmnUndo);
    Bar->addSeparator();
    AddButton(Bar, Commands[Ac_Refresh], "ToolButton5");
    AddButton(Bar, Commands[Ac_Stop], "ToolButton4");
    Bar->addSeparator();
    // The favorites button runs an alias captioned "收藏", which the bar owns.
    AddButton(Bar, CreateCommandAlias(Commands[Ac_Favorites], QStringLiteral("收藏"), Bar),
              "btnFavorites");
    AddButton(Bar, Commands[Ac_History], "btnHistory");
    Bar->addSeparator();

    // The site button has no action behind it; the caller gets it back to set it up.
    auto *site = new QToolButton(Bar);
    site->setObjectName(QStringLiteral("ToolButton10"));
    site->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    site->setAutoRaise(true);
    site->setMinimumWidth(MainButtonWidth);
    Bar->addWidget(site);
    return site;
}
