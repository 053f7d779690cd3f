/*
 * Binds the page commands to the page list: a blank page, closing the active page, closing all
 * pages in the list's closing order, and reopening a closed page. Reopening goes from the undo
 * command to the undo menu, which picks the entry and hands it back through ReopenRequested to the
 * page list.
 */
#include "app/commands/PageListCommands.h"

#include "app/menus/CommandTable.h"
#include "app/menus/TUndoMenu.h"
#include "app/pages/PageList.h"
#include "platform/controls/TIEAddress.h"

#include <QAction>

TPageListCommands::TPageListCommands(const TCommands &Commands, TPageList &Pages,
                                     TIEAddress *AddressBox, TUndoMenu *UndoMenu, QObject *parent)
    : QObject(parent), m_pages(Pages), cobAddress(AddressBox)
{
    using enum TCommandId;
    Commands.OnExecute(Ac_Blank, this, [this] { Ac_BlankExecute(); });
    Commands.OnExecute(Ac_Close, this, [this] { Ac_CloseExecute(); });
    Commands.OnExecute(Ac_CloseAll, this,
                       [this] { m_pages.ClosePages(m_pages.PagesInClosingOrder()); });
    Commands.OnExecute(Ac_UnDo, this, [UndoMenu] { UndoMenu->ReopenNewest(); });
    connect(UndoMenu, &TUndoMenu::ReopenRequested, this,
            [this](const TUndoItem &Entry) { m_pages.ReopenPage(Entry); });
    QAction *undo = Commands[Ac_UnDo];
    // Stays disabled until the undo menu reports, through CanReopenChanged, that there is a page
    // to reopen.
    undo->setEnabled(false);
    connect(UndoMenu, &TUndoMenu::CanReopenChanged, undo, &QAction::setEnabled);
}

void TPageListCommands::Ac_BlankExecute()
{
    m_pages.OpenPage(QStringLiteral("about:blank"), true);
    // The address box takes the focus so an address can be typed into the blank page.
    cobAddress->setFocus();
}

void TPageListCommands::Ac_CloseExecute()
{
    // With no active page, nothing closes.
    if (TFrmWeb *page = m_pages.ActivePage())
        m_pages.ClosePages({page});
}
