#pragma once

#include <QObject>
#include <QStringList>

class QWidget;
class TCommands;
class TPageList;

// Pages asked for from outside the window (the command line, a later start of the program): the
// first in front, the rest behind it; with none, a blank page. Another program, or a downloaded
// shortcut a desktop opens, must not run script in the page in front, which may be the person's
// mail or bank: bookmarklets among them run nowhere, and the person is told.
class TRequestedPages : public QObject
{
public:
    TRequestedPages(const TCommands &Commands, TPageList &Pages, QWidget *Window);

    void Open(const QStringList &Addresses);

private:
    void RefuseOutsideScripts(int Count);

    const TCommands &m_commands;
    TPageList &m_pages;
    QWidget *m_window;
};
