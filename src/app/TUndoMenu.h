#pragma once

#include "undo/U_UndoList.h"

#include <QObject>

class QAction;
class QMenu;
class QWidget;

// The closed-page list together with its menu pmnUndo: one menu item per entry, in the same
// order, newest first. Choosing an item asks for its page to be reopened and forgets it.
class TUndoMenu : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxCount = 20;

    explicit TUndoMenu(QWidget *parent);

    QMenu *Menu() const { return pmnUndo; }
    IPageUndoList *List() const { return FUndoList.get(); }

    void RecordClosedPage(const QString &Title, const QString &Url);
    // Reopens the newest closed page, as choosing the menu's first item does; nothing when the
    // menu is empty.
    void ReopenNewest();

Q_SIGNALS:
    void ReopenRequested(const QString &Url);
    // Whether any closed page is left to reopen.
    void CanReopenChanged(bool CanReopen);

private:
    void UndoMenuItemClick(QAction *Sender);

    TInterfaceRef<IPageUndoList> FUndoList;
    QMenu *pmnUndo;
};
