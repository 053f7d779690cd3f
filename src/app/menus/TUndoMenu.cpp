#include "app/menus/TUndoMenu.h"

#include "app/menus/MenuItemCaption.h"

#include <QAction>
#include <QMenu>

TUndoMenu::TUndoMenu(QWidget *parent)
    : QObject(parent), FUndoList(new TPageUndoList), pmnUndo(new QMenu(parent))
{
    pmnUndo->setObjectName(QStringLiteral("pmnUndo"));
    pmnUndo->setToolTipsVisible(true);
    FUndoList->SetMaxCount(MaxCount);
    connect(pmnUndo, &QMenu::aboutToShow, this, &TUndoMenu::FillMenu);
    connect(FUndoList.get(), &TPageUndoList::Changed, this,
            [this] { Q_EMIT CanReopenChanged(FUndoList->ItemCount() > 0); });
}

void TUndoMenu::ReopenNewest()
{
    if (FUndoList->ItemCount() > 0)
        Reopen(*FUndoList->GetItem(0));
}

void TUndoMenu::FillMenu()
{
    pmnUndo->clear();
    for (int i = 0; i < FUndoList->ItemCount(); ++i)
        AddMenuItem(*FUndoList->GetItem(i));
}

void TUndoMenu::AddMenuItem(const TUndoItem &Entry)
{
    QAction *item = pmnUndo->addAction(MenuItemCaption(pmnUndo, Entry.Title));
    item->setToolTip(Entry.Url);
    item->setStatusTip(Entry.Url);
    // The item keeps the entry's contents, never a pointer into the list: the list may drop
    // the entry while the menu is open.
    connect(item, &QAction::triggered, this, [this, Entry] { Reopen(Entry); });
}

void TUndoMenu::Reopen(TUndoItem Entry)
{
    Q_EMIT ReopenRequested(Entry);
    // Entries equal in every field look the same in the menu, so forgetting any one of them
    // is forgetting the one chosen.
    if (TUndoItem *chosen = FUndoList->FindItem(Entry))
        FUndoList->RemoveItem(chosen);
}
