#pragma once

#include <QObject>
#include <QWebEnginePage>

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
    void EditBoxOrPage(QWebEnginePage::WebAction Action);
    void RunOnPage(QWebEnginePage::WebAction Action);

    TPageList &m_pages;
    TIEAddress *cobAddress;
};
