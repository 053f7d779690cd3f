#pragma once

#include "platform/browser/TIETravelLog.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QMenu;
class QWidget;
class TFrmWeb;

// The drop-down menus of the back and forward buttons, pmnBack and pmnForward. Each is filled
// afresh from the active page's travel log as it opens; choosing an entry takes the page that
// many steps back or forward at once.
class THistoryMenus : public QObject
{
    Q_OBJECT

public:
    // ActivePage is asked each time a menu opens or an entry is chosen.
    THistoryMenus(QWidget *Window, std::function<TFrmWeb *()> ActivePage);

    QMenu *BackMenu() const { return pmnBack; }
    QMenu *ForwardMenu() const { return pmnForward; }

private:
    QMenu *CreateMenu(const char *Name, TIETravelLog::TDirection Direction);
    void FillMenu(QMenu *Menu, TIETravelLog::TDirection Direction);
    void TravelMenuItemClick(int Offset);

    std::function<TFrmWeb *()> m_activePage;
    // The page whose steps the menus list last.
    QPointer<TFrmWeb> m_listedPage;
    QMenu *pmnBack;
    QMenu *pmnForward;
};
