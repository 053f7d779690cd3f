/*
 * Opens the Internet options dialog modally over the active page. It passes the settings, the
 * page's address, the profile, the history store and six content-permission actions from the
 * command table.
 */
#include "app/commands/OptionsCommands.h"

#include "app/dialogs/InternetOptionsDialog.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"

TOptionsCommands::TOptionsCommands(const TCommands &Commands, TPageList &Pages,
                                   InternetSettings &Settings, QWebEngineProfile *Profile,
                                   THistoryStore *History, QWidget *Window)
    : QObject(Window),
      m_commands(Commands),
      m_pages(Pages),
      m_settings(Settings),
      m_profile(Profile),
      m_history(History),
      m_window(Window)
{
    Commands.OnExecute(TCommandId::Ac_IeOption, this, [this] { Ac_IeOptionExecute(); });
}

void TOptionsCommands::Ac_IeOptionExecute()
{
    TFrmWeb *page = m_pages.ActivePage();
    if (!page)
        return;
    using enum TCommandId;
    // The dialog gets the menu's own permission actions, in this fixed order, not copies of their
    // state.
    const QList<QAction *> contentOptions = {
        m_commands[Ac_AllowImage],  m_commands[Ac_AllowVideo],   m_commands[Ac_AllowBkSound],
        m_commands[Ac_AllowScript], m_commands[Ac_AllowActivex], m_commands[Ac_AllowJava]};
    TInternetOptionsDialog dialog(m_settings, page->GetPageUrl(), m_profile, m_history,
                                  contentOptions, m_window);
    dialog.exec();
}
