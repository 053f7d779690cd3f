#pragma once

#include <QObject>

class TCommands;
class TIEAddress;
class TPageList;
class TUndoMenu;

// Opening and closing pages: a blank page, close, close all, and reopening the last closed one.
class TPageListCommands : public QObject
{
    Q_OBJECT

public:
    TPageListCommands(const TCommands &Commands, TPageList &Pages, TIEAddress *AddressBox,
                      TUndoMenu *UndoMenu, QObject *parent);

private:
    void Ac_BlankExecute();
    void Ac_CloseExecute();

    TPageList &m_pages;
    TIEAddress *cobAddress;
};
