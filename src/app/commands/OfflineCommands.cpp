#include "app/commands/OfflineCommands.h"

#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "platform/browser/ConnectedState.h"
#include "platform/controls/TStatusBar.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QScopeGuard>
#include <QSignalBlocker>

TOfflineCommands::TOfflineCommands(const TCommands &Commands, TPageList &Pages,
                                   TStatusBar *StatusBar, QWidget *Window)
    : QObject(Window),
      m_pages(Pages),
      m_command(Commands[TCommandId::Ac_OffLine]),
      m_statusBar(StatusBar),
      m_window(Window)
{
    Commands.OnExecute(TCommandId::Ac_OffLine, this, [this] { Ac_OffLineExecute(); });
    ConnectedState &state = ConnectedState::Instance();
    connect(&state, &ConnectedState::Changed, this, &TOfflineCommands::ShowState);
    ShowState(state.IsOffline());
}

void TOfflineCommands::Ac_OffLineExecute()
{
    // The mark has flipped already: it tells which way the person wants to go. Whatever the
    // answer, it then shows the state the program is in, never a state it is not in.
    const bool offline = m_command->isChecked();
    const auto showTheState =
        qScopeGuard([this] { ShowState(ConnectedState::Instance().IsOffline()); });
    if (!m_pages.ActivePage())
        return;
    QMessageBox box(
        offline ? QMessageBox::Warning : QMessageBox::Information,
        offline ? QCoreApplication::translate("Korvani", "Warning")
                : QCoreApplication::translate("Korvani", "Information"),
        QCoreApplication::translate("Korvani", offline ? OfflineQuestion : OnlineQuestion),
        QMessageBox::Ok | QMessageBox::Cancel, m_window);
    if (box.exec() == QMessageBox::Ok)
        ConnectedState::Instance().SetOffline(offline);
}

void TOfflineCommands::ShowState(bool Offline)
{
    // The state also changes without the command, from the button of a page refused offline.
    const QSignalBlocker quiet(m_command);
    m_command->setChecked(Offline);
    m_statusBar->SetPanelText(IndicatorPanel, Offline ? QStringLiteral("脱机") : QString());
}
