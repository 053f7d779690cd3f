#pragma once

#include "undo/U_UndoList.h"

#include <QObject>

class QMenu;
class QWidget;

// The closed-page list together with its menu pmnUndo, which shows one item per entry, newest
// first, made afresh from the list each time it opens. Choosing an item asks for its page to
// be reopened and forgets the entry.
class TUndoMenu : public QObject
{
    Q_OBJECT

public:
    static constexpr int MaxCount = 20;

    explicit TUndoMenu(QWidget *parent);

    QMenu *Menu() const { return pmnUndo; }
    IPageUndoList *List() const { return FUndoList.get(); }

    // Reopens the newest closed page, as choosing the menu's first item does; nothing when the
    // list is empty.
    void ReopenNewest();

Q_SIGNALS:
    void ReopenRequested(const TUndoItem &Entry);
    // Whether any closed page is left to reopen.
    void CanReopenChanged(bool CanReopen);

private:
    void FillMenu();
    void AddMenuItem(const TUndoItem &Entry);
    // A copy of the entry: reopening may change the list it came from.
    void Reopen(TUndoItem Entry);

    TInterfaceRef<TPageUndoList> FUndoList;
    QMenu *pmnUndo;
};
