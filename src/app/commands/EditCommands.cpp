/*
 * Sends cut, copy, paste and select all either to the address box's line edit or to the content of
 * the page in front. Without a page in front, the page actions do nothing.
 */
#include "app/commands/EditCommands.h"

#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "platform/controls/TIEAddress.h"

#include <QLineEdit>

TEditCommands::TEditCommands(const TCommands &Commands, TPageList &Pages, TIEAddress *AddressBox,
                             QObject *parent)
    : QObject(parent), m_pages(Pages), cobAddress(AddressBox)
{
    using enum TCommandId;
    Commands.OnExecute(Ac_Cut, this, [this] { EditBoxOrPage(TPageContent::TEditAction::Cut); });
    Commands.OnExecute(Ac_Copy, this, [this] { EditBoxOrPage(TPageContent::TEditAction::Copy); });
    Commands.OnExecute(Ac_Paste, this, [this] { EditBoxOrPage(TPageContent::TEditAction::Paste); });
    Commands.OnExecute(Ac_SelectAll, this, [this] {
        if (TFrmWeb *page = m_pages.ActivePage())
            page->Content().SelectAll();
    });
}

void TEditCommands::EditBoxOrPage(TPageContent::TEditAction Action)
{
    // The box may have no line edit, so a null edit falls through to the page just as an unfocused
    // one does.
    QLineEdit *edit = cobAddress->lineEdit();
    if (!edit || !edit->hasFocus()) {
        if (TFrmWeb *page = m_pages.ActivePage())
            page->Content().Edit(Action);
        return;
    }
    // Only Cut, Copy and Paste come here, so anything not Cut or Copy pastes.
    if (Action == TPageContent::TEditAction::Cut)
        edit->cut();
    else if (Action == TPageContent::TEditAction::Copy)
        edit->copy();
    else
        edit->paste();
}
