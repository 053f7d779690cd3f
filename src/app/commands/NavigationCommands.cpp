/*
 * Binds the navigation commands to the page in front. Back, forward, stop and refresh all pass
 * through one member-pointer wrapper, and Go loads the address box's text. The home command uses
 * the settings' home page. VisitSite fills the box and reuses Go.
 */
#include "app/commands/NavigationCommands.h"

#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "platform/controls/TIEAddress.h"
#include "platform/shell/InternetSettings.h"

#include <QAction>

TNavigationCommands::TNavigationCommands(const TCommands &Commands, TPageList &Pages,
                                         TIEAddress *AddressBox, const InternetSettings &Settings,
                                         QObject *parent)
    : QObject(parent), m_pages(Pages), cobAddress(AddressBox), m_settings(Settings)
{
    using enum TCommandId;
    // Builds one handler for each page step. The member pointer is captured by value, so each
    // command keeps its own, and the step's bool result is dropped.
    const auto step = [this](bool (TFrmWeb::*Step)()) {
        return [=, this] { RunOnActivePage(Step); };
    };
    Commands.OnExecute(Ac_Forward, this, step(&TFrmWeb::PageGoForward));
    Commands.OnExecute(Ac_Back, this, step(&TFrmWeb::PageGoBack));
    Commands.OnExecute(Ac_Stop, this, step(&TFrmWeb::PageStop));
    Commands.OnExecute(Ac_Refresh, this, step(&TFrmWeb::PageRefresh));
    Commands.OnExecute(Ac_Go, this, [this] { Ac_GoExecute(); });
    Commands.OnExecute(Ac_HomePage, this, [this] { Ac_HomePageExecute(); });
    // The box confirms what is typed, on Enter or with its button, and that address is gone to.
    connect(cobAddress, &TIEAddress::UrlSelected, Commands[Ac_Go], &QAction::trigger);
}

void TNavigationCommands::RunOnActivePage(bool (TFrmWeb::*Step)())
{
    // The page's guarded steps absorb their failures; the command shows nothing either way.
    if (TFrmWeb *page = m_pages.ActivePage())
        (page->*Step)();
}

// With no page in front, the address opens in a new page instead of going nowhere. Either way the
// focus then moves into the document.
void TNavigationCommands::Ac_GoExecute()
{
    const QString Address = cobAddress->CurrentAddress();
    TFrmWeb *page = m_pages.ActivePage();
    if (page)
        page->NavigatePage(Address, false);
    else
        page = m_pages.OpenPage(Address, true);
    page->FocusDocument();
}

void TNavigationCommands::Ac_HomePageExecute()
{
    if (TFrmWeb *page = m_pages.ActivePage())
        page->NavigatePage(m_settings.HomePage(), false);
}

void TNavigationCommands::VisitSite()
{
    // The blank page is opened first so that Ac_GoExecute loads the site into that new page, not
    // the one that was in front. The address goes through the box because Ac_GoExecute reads it
    // from there.
    m_pages.OpenPage(QStringLiteral("about:blank"), true);
    cobAddress->setFocus();
    cobAddress->SetCurrentAddress(QString::fromLatin1(SiteAddress));
    Ac_GoExecute();
}
