#pragma once

#include "app/window/ShellServices.h"

#include <QList>
#include <QObject>
#include <QStringList>

class TFrmMain;
class TFrmWeb;
class TPrivateWindow;

// The program's windows: its own window and the private windows opened from any of them. A
// private window asked for anywhere belongs to the program; quitting from any window asks the
// pages of every window; the private windows go before the program's window does. Made after
// the program's window, so that it goes first.
class TBrowserWindows : public QObject
{
    Q_OBJECT

public:
    TBrowserWindows(TFrmMain &Main, const TShellServices &Services);
    ~TBrowserWindows() override;

    // Opens the pages (a blank page for none) in a new private window in front of the others.
    void OpenPrivateWindow(const QStringList &Addresses);
    // Every window's pages, the program's window's first, in the order quitting asks them.
    QList<TFrmWeb *> PagesOfEveryWindow() const;

private:
    void Adopt(TFrmMain &Window);
    QList<TPrivateWindow *> PrivateWindows() const;

    TFrmMain &m_main;
    TShellServices m_services;
};
