#pragma once

#include "platform/controls/TStatusBar.h"

#include <QToolBar>

class QLabel;
class QToolButton;
class TCommands;
class TGauge;
class TIEAddress;
class TPageTabStrip;

struct TToolBarMenus;

// The height of the window's tool bars, as designed.
inline constexpr int ToolBarHeight = 22;

// The tool bar of buttons: one per command it shows, the drop-down menus of back, forward and
// undo, and a button that opens a fixed site.
class TMainToolBar : public QToolBar
{
public:
    TMainToolBar(QWidget *Parent, const TCommands &Commands, const TToolBarMenus &Menus);

    QToolButton *SiteButton() const { return m_siteButton; }

private:
    QToolButton *m_siteButton;
};

// The address bar: the label "地址(&D)", the address box and its "转到" button.
class TAddressBar : public QToolBar
{
public:
    explicit TAddressBar(QWidget *Parent);

    TIEAddress *AddressBox() const { return cobAddress; }
    QToolButton *GoButton() const { return btnAddress; }

private:
    QLabel *lblAddress;
    TIEAddress *cobAddress;
    QToolButton *btnAddress;
};

// The bar along the bottom that holds the page tab strip.
class TTabStripBar : public QToolBar
{
public:
    explicit TTabStripBar(QWidget *Parent);

    TPageTabStrip *TabStrip() const { return PageControl; }

private:
    TPageTabStrip *PageControl;
};

// The window's status bar, with the progress gauge kept over its second panel and its first
// panel taking what the others leave.
class TMainStatusBar : public TStatusBar
{
public:
    explicit TMainStatusBar(QWidget *Parent);

    TGauge *Gauge() const { return FGauge; }

private:
    void FitPanels();
    void PlaceGauge();

    TGauge *FGauge;
};
