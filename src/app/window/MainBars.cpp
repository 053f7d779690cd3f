#include "app/window/MainBars.h"

#include "app/commands/NavigationCommands.h"
#include "app/menus/MainMenus.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TOverstruckLabel.h"
#include "platform/controls/TPageTabStrip.h"

#include <QLayout>
#include <QToolButton>

namespace {
constexpr int AddressLabelWidth = 60;
constexpr int DesignTabStripHeight = 23;
constexpr int StatusBarHeight = 19;
constexpr int DesignStatusPanel0 = 500;
constexpr int StatusPanel1 = 100;
constexpr int StatusPanel2 = 50;
} // namespace

TMainToolBar::TMainToolBar(QWidget *Parent, const TCommands &Commands, const TToolBarMenus &Menus)
    : QToolBar(QStringLiteral("标准按钮"), Parent)
{
    setObjectName(QStringLiteral("tblMainToolBar"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setMinimumHeight(ToolBarHeight);
    setCursor(Qt::PointingHandCursor);
    m_siteButton = BuildMainToolBar(this, Commands, Menus);
    m_siteButton->setText(QString::fromUtf8(TNavigationCommands::SiteCaption));
    m_siteButton->setToolTip(QString::fromLatin1(TNavigationCommands::SiteAddress));
}

TAddressBar::TAddressBar(QWidget *Parent) : QToolBar(QStringLiteral("地址栏"), Parent)
{
    setObjectName(QStringLiteral("tblAddressBar"));
    setMovable(false);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setMinimumHeight(ToolBarHeight);
    layout()->setSpacing(0);
    layout()->setContentsMargins(0, 0, 0, 0);

    lblAddress = new TOverstruckLabel(QStringLiteral("地址(&D)"), this);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->setFixedSize(AddressLabelWidth, ToolBarHeight);
    lblAddress->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    cobAddress = new TIEAddress(this);
    cobAddress->setObjectName(QStringLiteral("cobAddress"));
    // The box takes all of the bar that the label and the button leave, whatever its width.
    // Setting its width from the bar's resize event instead raced the tool bar's own layout,
    // which hid the box (and took its keyboard focus) when the window was first maximized.
    cobAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cobAddress->SetLabel(lblAddress);

    btnAddress = new QToolButton(this);
    btnAddress->setObjectName(QStringLiteral("btnAddress"));
    btnAddress->setText(QStringLiteral("转到"));
    btnAddress->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAddress->setAutoRaise(true);
    // The button confirms what is typed, as Enter does, so it never goes somewhere else than
    // the address the box shows.
    connect(btnAddress, &QToolButton::clicked, cobAddress, &TIEAddress::ConfirmEditText);

    addWidget(lblAddress);
    addWidget(cobAddress);
    addWidget(btnAddress);
}

TTabStripBar::TTabStripBar(QWidget *Parent)
    : QToolBar(QStringLiteral("网页标签"), Parent), PageControl(new TPageTabStrip(this))
{
    setObjectName(QStringLiteral("CoolBarPageControl"));
    setMovable(false);
    layout()->setContentsMargins(0, 0, 0, 0);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setFixedHeight(DesignTabStripHeight);
    addWidget(PageControl);
}

TMainStatusBar::TMainStatusBar(QWidget *Parent)
    : TStatusBar({DesignStatusPanel0, StatusPanel1, StatusPanel2}, Parent), FGauge(new TGauge(this))
{
    setObjectName(QStringLiteral("StatusBar"));
    setFixedHeight(StatusBarHeight);
    FGauge->setObjectName(QStringLiteral("FGauge"));
    FGauge->setAutoFillBackground(false);
    FGauge->setBackgroundRole(backgroundRole());
    PlaceGauge();
    connect(this, &TStatusBar::Resized, this, &TMainStatusBar::FitPanels);
}

void TMainStatusBar::FitPanels()
{
    SetPanelWidth(0, width() - PanelWidth(1) - PanelWidth(2));
    PlaceGauge();
}

void TMainStatusBar::PlaceGauge()
{
    // Over panel 1, a little inside its edges.
    FGauge->setGeometry(PanelWidth(0) + 3, 3, PanelWidth(1) - 4, height() - 4);
}
