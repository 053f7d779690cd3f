/*
 * Keeps the closed-page list and its menu in step. Each recorded page becomes one list entry and
 * one action at the top of the menu. The action stores the entry's address in its data, so
 * choosing it removes exactly that entry. CanReopenChanged follows every change; the main window
 * uses it to enable its undo command.
 */
#include "app/TUndoMenu.h"

#include "app/MenuItemCaption.h"

#include <QAction>
#include <QDateTime>
#include <QMenu>

TUndoMenu::TUndoMenu(QWidget *parent)
    : QObject(parent), FUndoList(new TPageUndoList), pmnUndo(new QMenu(parent))
{
    pmnUndo->setObjectName(QStringLiteral("pmnUndo"));
    pmnUndo->setToolTipsVisible(true);
    // The list gets the same limit that RecordClosedPage trims the menu to.
    FUndoList->SetMaxCount(MaxCount);
}

void TUndoMenu::RecordClosedPage(const QString &Title, const QString &Url)
{
    // At the limit, the oldest action, which is last in the menu, is deleted, so the menu never
    // holds more than MaxCount items.
    if (FUndoList->ItemCount() == FUndoList->GetMaxCount() && !pmnUndo->actions().isEmpty())
        delete pmnUndo->actions().constLast();
    TUndoItem *entry =
        FUndoList->AddItem(TUndoItem{Title, Url, DateTimeToOleDate(QDateTime::currentDateTime())});

    auto *item = new QAction(MenuItemCaption(pmnUndo, Title), pmnUndo);
    item->setToolTip(Url);
    item->setStatusTip(Url);
    // Stored as an integer in the action's data; UndoMenuItemClick casts it back to remove that
    // very entry.
    item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(entry)));
    connect(item, &QAction::triggered, this, [this, item] { UndoMenuItemClick(item); });
    // Before the newest entry, or alone in an empty menu.
    pmnUndo->insertAction(pmnUndo->actions().value(0), item);
    Q_EMIT CanReopenChanged(true);
}

void TUndoMenu::ReopenNewest()
{
    if (!pmnUndo->actions().isEmpty())
        pmnUndo->actions().constFirst()->trigger();
}

void TUndoMenu::UndoMenuItemClick(QAction *Sender)
{
    // The tool tip holds the page's address, as set in RecordClosedPage.
    const QString address = Sender->toolTip();
    Q_EMIT ReopenRequested(address);
    FUndoList->RemoveItem(reinterpret_cast<TUndoItem *>(Sender->data().value<quintptr>()));
    // The menu may still be delivering the click that chose this item.
    pmnUndo->removeAction(Sender);
    // Deleted later rather than now, because it is the sender of the signal being handled.
    Sender->deleteLater();
    // False once the last item has been chosen, which disables the undo command.
    Q_EMIT CanReopenChanged(!pmnUndo->actions().isEmpty());
}
