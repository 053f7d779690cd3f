/*
 * Connects the Cut, Copy, Paste and Select All commands to their target: the address box's text
 * field when it has focus, otherwise the active page. Select All always goes to the page.
 */
#include "app/EditCommands.h"

#include "app/CommandTable.h"
#include "app/PageList.h"
#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TIEAddress.h"

#include <QLineEdit>

TEditCommands::TEditCommands(const TCommands &Commands, TPageList &Pages, TIEAddress *AddressBox,
                             QObject *parent)
    : QObject(parent), m_pages(Pages), cobAddress(AddressBox)
{
    using enum TCommandId;
    Commands.OnExecute(Ac_Cut, this, [this] { EditBoxOrPage(QWebEnginePage::Cut); });
    Commands.OnExecute(Ac_Copy, this, [this] { EditBoxOrPage(QWebEnginePage::Copy); });
    Commands.OnExecute(Ac_Paste, this, [this] { EditBoxOrPage(QWebEnginePage::Paste); });
    Commands.OnExecute(Ac_SelectAll, this, [this] {
        if (TFrmWeb *page = m_pages.ActivePage())
            page->WebBrowser()->SelectAll();
    });
}

void TEditCommands::EditBoxOrPage(QWebEnginePage::WebAction Action)
{
    QLineEdit *edit = cobAddress->lineEdit();
    // An address box without a line edit, or one without focus, leaves the action to the page.
    if (!edit || !edit->hasFocus()) {
        RunOnPage(Action);
        return;
    }
    // Callers pass only Cut, Copy or Paste, so any other action is taken as paste.
    if (Action == QWebEnginePage::Cut)
        edit->cut();
    else if (Action == QWebEnginePage::Copy)
        edit->copy();
    else
        edit->paste();
}

void TEditCommands::RunOnPage(QWebEnginePage::WebAction Action)
{
    // With no active page the command does nothing.
    if (TFrmWeb *page = m_pages.ActivePage())
        page->WebBrowser()->page()->triggerAction(Action);
}
