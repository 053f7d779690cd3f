#include "app/window/ActivePageDisplay.h"

#include "page/U_WebForm.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/controls/TStatusBar.h"

#include <QAction>

TActivePageDisplay::TActivePageDisplay(const TActivePageControls &Controls, const QString &Product)
    : m_controls(Controls), m_product(Product)
{
}

void TActivePageDisplay::Show(TFrmWeb *Page)
{
    m_controls.address->SetCurrentAddress(Page->ShownAddress());
    m_controls.tabs->SetTabIndex(m_controls.tabs->IndexOfPage(Page));
    m_controls.gauge->SetProgress(Page->Progress());
    // The last page's pointed-at link or load is no longer what is in front.
    m_controls.status->SetPanelText(0, Page->ActivityText());
    // Back and forward follow the page at once: the previous page's state would offer a step
    // this page cannot take.
    m_controls.back->setEnabled(Page->CanGoBack());
    m_controls.forward->setEnabled(Page->CanGoForward());
    ShowCaptionOf(Page);
}

void TActivePageDisplay::ShowNoPage()
{
    m_controls.address->SetCurrentAddress(QString());
    m_controls.gauge->SetProgress(0);
    m_controls.status->SetPanelText(0, QString());
    m_controls.back->setEnabled(false);
    m_controls.forward->setEnabled(false);
    ShowCaptionOf(nullptr);
}

void TActivePageDisplay::ShowCaptionOf(TFrmWeb *Page)
{
    // A page without a title of its own shows its address as its title; that is left out.
    const QString title = Page ? Page->GetPageTitle() : QString();
    const bool titled = !title.isEmpty() && title != Page->GetPageUrl();
    m_controls.window->setWindowTitle(titled ? title + QStringLiteral(" - ") + m_product
                                             : m_product);
}
