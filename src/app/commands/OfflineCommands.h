#pragma once

#include <QObject>

class QAction;
class QWidget;
class TCommands;
class TPageList;
class TStatusBar;

// Working offline: the check command asks before it switches the whole program between offline
// and online work, and the status bar's last panel says while it is offline. The mark itself
// is left as the person clicked it, whatever the answer.
class TOfflineCommands : public QObject
{
    Q_OBJECT

public:
    // Shown through the interface's translation, as every English text of the source is.
    static constexpr auto OfflineQuestion =
        QT_TRANSLATE_NOOP("Korvani", "You are choosing to work Offline!");
    static constexpr auto OnlineQuestion =
        QT_TRANSLATE_NOOP("Korvani", "You are choosing to work Online");
    static constexpr int IndicatorPanel = 2;

    TOfflineCommands(const TCommands &Commands, TPageList &Pages, TStatusBar *StatusBar,
                     QWidget *Window);

private:
    void Ac_OffLineExecute();
    void ShowState(bool Offline);

    TPageList &m_pages;
    QAction *m_command;
    TStatusBar *m_statusBar;
    QWidget *m_window;
};
