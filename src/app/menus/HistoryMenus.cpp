#include "app/menus/HistoryMenus.h"

#include "app/menus/MenuItemCaption.h"
#include "page/U_WebForm.h"

#include <QAction>
#include <QMenu>

THistoryMenus::THistoryMenus(QWidget *Window, std::function<TFrmWeb *()> ActivePage)
    : QObject(Window),
      m_activePage(std::move(ActivePage)),
      pmnBack(CreateMenu("pmnBack", TIETravelLog::TDirection::Back)),
      pmnForward(CreateMenu("pmnForward", TIETravelLog::TDirection::Forward))
{
}

QMenu *THistoryMenus::CreateMenu(const char *Name, TIETravelLog::TDirection Direction)
{
    auto *menu = new QMenu(qobject_cast<QWidget *>(parent()));
    menu->setObjectName(QString::fromLatin1(Name));
    menu->setToolTipsVisible(true);
    connect(menu, &QMenu::aboutToShow, this, [=, this] { FillMenu(menu, Direction); });
    return menu;
}

void THistoryMenus::FillMenu(QMenu *Menu, TIETravelLog::TDirection Direction)
{
    Menu->clear();
    m_listedPage = m_activePage();
    if (!m_listedPage)
        return;
    const int sign = Direction == TIETravelLog::TDirection::Back ? -1 : 1;
    int steps = 0;
    for (const TIETravelLog::TEntry &entry : m_listedPage->TravelLog().Entries(Direction)) {
        // A page without a title of its own goes by its address.
        const QString title = entry.Title.isEmpty() ? entry.Url : entry.Title;
        QAction *item = Menu->addAction(MenuItemCaption(Menu, title));
        item->setToolTip(entry.Url);
        item->setStatusTip(entry.Url);
        const int offset = sign * ++steps;
        connect(item, &QAction::triggered, this, [this, offset] { TravelMenuItemClick(offset); });
    }
}

void THistoryMenus::TravelMenuItemClick(int Offset)
{
    // The entry belongs to the page last listed: once that page has closed or another one is
    // in front, it has nowhere to go.
    TFrmWeb *page = m_activePage();
    if (page && page == m_listedPage)
        page->TravelLog().Travel(Offset);
}
