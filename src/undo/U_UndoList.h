#pragma once

#include "interfaces/U_PublicInterface.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <vector>

// The closed-page list. It owns its entries; adding beyond the maximum drops the oldest.
// A QObject so that whoever shows the list hears of its changes and is disconnected by Qt
// when it goes, even while other holders keep the list alive.
class TPageUndoList final : public QObject, public IPageUndoList
{
    Q_OBJECT

public:
    TPageUndoList() = default;

    int AddRef() override;
    int Release() override;

    TUndoItem *AddItem(TUndoItem Item) override;
    void RemoveItem(TUndoItem *Item) override;
    // Throws std::out_of_range for an index outside the list.
    TUndoItem *GetItem(int Index) override;
    int ItemCount() override { return int(m_items.size()); }
    int GetMaxCount() override { return FMaxCount; }
    void SetMaxCount(int Value) override;

    // The first entry equal to Entry, or nullptr when the list holds none.
    TUndoItem *FindItem(const TUndoItem &Entry);
    // Disposes every entry and empties the list.
    void ClearItems();

Q_SIGNALS:
    // The entries or the maximum changed; pointers to entries taken before may be stale.
    void Changed();

private:
    ~TPageUndoList() override = default;
    void DropOldest() { m_items.pop_back(); }

    std::vector<std::unique_ptr<TUndoItem>> m_items;
    int FRefCount = 0;
    int FMaxCount = 0;
};

// Holds one reference to a reference-counted interface for as long as it lives.
template<typename Interface> class TInterfaceRef
{
public:
    explicit TInterfaceRef(Interface *target) : m_target(target) { m_target->AddRef(); }
    ~TInterfaceRef() { m_target->Release(); }
    TInterfaceRef(const TInterfaceRef &) = delete;
    TInterfaceRef &operator=(const TInterfaceRef &) = delete;

    Interface *operator->() const { return m_target; }
    Interface *get() const { return m_target; }

private:
    Interface *m_target;
};

// A local date and time in the OLE Automation convention.
double DateTimeToOleDate(const QDateTime &Time);
