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
    Commands.OnExecute(Ac_Cut, this, [this] { EditBoxOrPage(TFrmWeb::TEditAction::Cut); });
    Commands.OnExecute(Ac_Copy, this, [this] { EditBoxOrPage(TFrmWeb::TEditAction::Copy); });
    Commands.OnExecute(Ac_Paste, this, [this] { EditBoxOrPage(TFrmWeb::TEditAction::Paste); });
    Commands.OnExecute(Ac_SelectAll, this, [this] {
        if (TFrmWeb *page = m_pages.ActivePage())
            page->SelectAll();
    });
}

void TEditCommands::EditBoxOrPage(TFrmWeb::TEditAction Action)
{
    QLineEdit *edit = cobAddress->lineEdit();
    if (!edit || !edit->hasFocus()) {
        if (TFrmWeb *page = m_pages.ActivePage())
            page->Edit(Action);
        return;
    }
    if (Action == TFrmWeb::TEditAction::Cut)
        edit->cut();
    else if (Action == TFrmWeb::TEditAction::Copy)
        edit->copy();
    else
        edit->paste();
}
