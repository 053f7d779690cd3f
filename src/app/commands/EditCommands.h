#pragma once

#include "page/PageContent.h"

#include <QObject>

class TCommands;
class TIEAddress;
class TPageList;

// Cut, copy and paste act on the address box while it has the keyboard focus, else on the page
// in front; select all always selects the page's content.
class TEditCommands : public QObject
{
    Q_OBJECT

public:
    TEditCommands(const TCommands &Commands, TPageList &Pages, TIEAddress *AddressBox,
                  QObject *parent);

private:
    // Cut, copy or paste.
    void EditBoxOrPage(TPageContent::TEditAction Action);

    TPageList &m_pages;
    TIEAddress *cobAddress;
};
