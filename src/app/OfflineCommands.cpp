/*
 * Drives the offline command. Toggling it asks the person to confirm and then sets the shared
 * ConnectedState. Every Changed signal from that state is shown in the status bar's indicator
 * panel. The constructor shows the current state at once, so the panel is right before any change
 * arrives.
 */
#include "app/OfflineCommands.h"

#include "app/CommandTable.h"
#include "app/PageList.h"
#include "platform/browser/ConnectedState.h"
#include "platform/controls/TStatusBar.h"

#include <QAction>
#include <QMessageBox>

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
    // Without an active page no question is asked and the state is not touched.
    if (!m_pages.ActivePage())
        return;
    // The mark has flipped already: it tells which way the person wants to go.
    const bool offline = m_command->isChecked();
    QMessageBox box(offline ? QMessageBox::Warning : QMessageBox::Information,
                    offline ? QStringLiteral("Warning") : QStringLiteral("Information"),
                    QString::fromLatin1(offline ? OfflineQuestion : OnlineQuestion),
                    QMessageBox::Ok | QMessageBox::Cancel, m_window);
    // Only Ok changes the shared state; Cancel leaves it as it was.
    if (box.exec() == QMessageBox::Ok)
        ConnectedState::Instance().SetOffline(offline);
}

void TOfflineCommands::ShowState(bool Offline)
{
    // An empty text clears the indicator while online.
    m_statusBar->SetPanelText(IndicatorPanel, Offline ? QStringLiteral("脱机") : QString());
}
