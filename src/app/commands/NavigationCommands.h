#pragma once

#include <QObject>

class InternetSettings;
class TCommands;
class TFrmWeb;
class TIEAddress;
class TPageList;

// Going places in the active page: back, forward, stop, refresh, the typed address, the home
// page and the tool bar's fixed site.
class TNavigationCommands : public QObject
{
    Q_OBJECT

public:
    // The site that the tool bar's last button opens, and its caption.
    static constexpr auto SiteAddress = "https://www.wikipedia.org/";
    static constexpr auto SiteCaption = "维基百科";

    TNavigationCommands(const TCommands &Commands, TPageList &Pages, TIEAddress *AddressBox,
                        const InternetSettings &Settings, QObject *parent);

    // The site button: a new page in front, at the fixed site.
    void VisitSite();

private:
    void RunOnActivePage(bool (TFrmWeb::*Step)());
    void Ac_GoExecute();
    void Ac_HomePageExecute();

    TPageList &m_pages;
    TIEAddress *cobAddress;
    const InternetSettings &m_settings;
};
