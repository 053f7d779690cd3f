/*
 * Owns one download list for the profile, made as a child of the window. The downloads command
 * brings up its window, and each status text the list emits is passed on to the window's status
 * line through the UI handler.
 */
#include "app/commands/DownloadCommands.h"

#include "app/menus/CommandTable.h"
#include "interfaces/U_PublicInterface.h"
#include "platform/browser/Downloads.h"

#include <QWidget>

TDownloadCommands::TDownloadCommands(const TCommands &Commands, QWebEngineProfile *Profile,
                                     IMainUiHandler &Ui, QWidget *Window)
    : QObject(Window), m_list(new TDownloadList(Profile, Window))
{
    Commands.OnExecute(TCommandId::Ac_Downloads, this, [this] { m_list->ShowWindow(); });
    // Ui is captured by reference, so it must outlive this group.
    connect(m_list, &TDownloadList::StatusText, this,
            [&Ui](const QString &Text) { Ui.SetStatusText(Text); });
}
