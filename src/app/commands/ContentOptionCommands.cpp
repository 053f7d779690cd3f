/*
 * Keeps the user configuration's six content options in step with the check marks of their
 * commands. All six commands share one handler. It reads every check mark and writes all six
 * settings, so toggling any one rewrites the whole set, and then the download options are
 * reapplied to each page in the list.
 */
#include "app/commands/ContentOptionCommands.h"

#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "page/userconfig/U_UserConfig.h"

#include <QAction>

TContentOptionCommands::TContentOptionCommands(const TCommands &Commands, TUserConfig &Config,
                                               TPageList &Pages, QObject *parent)
    : QObject(parent), m_commands(Commands), m_config(Config), m_pages(Pages)
{
    using enum TCommandId;
    // One handler for all six, so each option's own setter is called whichever command fired.
    for (TCommandId option : {Ac_AllowImage, Ac_AllowVideo, Ac_AllowBkSound, Ac_AllowScript,
                              Ac_AllowActivex, Ac_AllowJava})
        Commands.OnExecute(option, this, [this] { Ac_AllowImageExecute(); });
}

void TContentOptionCommands::Ac_AllowImageExecute()
{
    using enum TCommandId;
    const auto checked = [this](TCommandId Id) { return m_commands[Id]->isChecked(); };
    m_config.SetAllowActivex(checked(Ac_AllowActivex));
    m_config.SetAllowImage(checked(Ac_AllowImage));
    m_config.SetAllowJava(checked(Ac_AllowJava));
    m_config.SetAllowVideo(checked(Ac_AllowVideo));
    m_config.SetAllowScript(checked(Ac_AllowScript));
    m_config.SetAllowBkSound(checked(Ac_AllowBkSound));
    ApplyOptionsToAllPages();
}

void TContentOptionCommands::ApplyOptionsToAllPages()
{
    // Goes by tab index from 0 to Count, so every listed page is updated, not only the one in
    // front.
    for (int i = 0; i < m_pages.Count(); ++i)
        m_pages.PageOfTab(i)->ApplyDownloadOptions();
}
