#pragma once

#include <QString>

class QAction;
class QWidget;
class TFrmWeb;
class TGauge;
class TIEAddress;
class TPageTabStrip;
class TStatusBar;

// The window's controls that show the page in front: its address, its tab, its progress, what
// it is doing, whether it can go back or forward, and its title in the window's caption.
struct TActivePageControls
{
    QWidget *window;
    TIEAddress *address;
    TPageTabStrip *tabs;
    TGauge *gauge;
    TStatusBar *status;
    QAction *back;
    QAction *forward;
};

// Keeps the window's shared controls in step with the page in front, and clears them once no
// page is left.
class TActivePageDisplay
{
public:
    // Product: what the caption says after a page's title, or alone.
    TActivePageDisplay(const TActivePageControls &Controls, const QString &Product);

    void Show(TFrmWeb *Page);
    void ShowNoPage();
    // "<page title> - <product>", or the product alone with no page or an untitled one.
    void ShowCaptionOf(TFrmWeb *Page);

private:
    TActivePageControls m_controls;
    QString m_product;
};
