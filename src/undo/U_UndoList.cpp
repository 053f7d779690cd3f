/*
 * Closed-page entries are kept newest first in a vector of owned pointers, with the oldest at the
 * back where DropOldest removes it. The object counts references like a COM interface and deletes
 * itself when Release brings the count to zero. Every change to the entries or the maximum emits
 * Changed.
 */
#include "undo/U_UndoList.h"

#include <algorithm>
#include <stdexcept>

int TPageUndoList::AddRef()
{
    return ++FRefCount;
}

int TPageUndoList::Release()
{
    const int count = --FRefCount;
    // The destructor is private, so reaching zero here is the only way the list is deleted; the
    // caller must not touch it after a 0 is returned.
    if (count == 0)
        delete this;
    return count;
}

TUndoItem *TPageUndoList::AddItem(TUndoItem Item)
{
    auto entry = std::make_unique<TUndoItem>(std::move(Item));
    // One entry is dropped before the insert, so a list already at its maximum keeps the same
    // length.
    if (ItemCount() >= FMaxCount && !m_items.empty())
        DropOldest();
    m_items.insert(m_items.begin(), std::move(entry));
    Q_EMIT Changed();
    return m_items.front().get();
}

void TPageUndoList::RemoveItem(TUndoItem *Item)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [Item](const auto &entry) { return entry.get() == Item; });
    if (found == m_items.end())
        return;
    m_items.erase(found);
    Q_EMIT Changed();
}

TUndoItem *TPageUndoList::GetItem(int Index)
{
    if (Index < 0 || Index >= ItemCount())
        throw std::out_of_range("closed-page list index out of bounds");
    return m_items[size_t(Index)].get();
}

void TPageUndoList::SetMaxCount(int Value)
{
    if (Value == FMaxCount)
        return;
    FMaxCount = Value;
    // A negative maximum is treated as 0, which empties the list.
    while (ItemCount() > std::max(FMaxCount, 0))
        DropOldest();
    Q_EMIT Changed();
}

TUndoItem *TPageUndoList::FindItem(const TUndoItem &Entry)
{
    const auto found = std::find_if(m_items.begin(), m_items.end(),
                                    [&Entry](const auto &entry) { return *entry == Entry; });
    return found == m_items.end() ? nullptr : found->get();
}

void TPageUndoList::ClearItems()
{
    m_items.clear();
    Q_EMIT Changed();
}

double DateTimeToOleDate(const QDateTime &Time)
{
    // The epoch is midnight of 30 December 1899 in the same local clock as the time itself.
    const QDateTime local = Time.toLocalTime();
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    const qint64 days = epoch.date().daysTo(local.date());
    const double fraction = local.time().msecsSinceStartOfDay() / 86400000.0;
    // Example: a time one day and six hours after the epoch gives 1 + 21600000 / 86400000 = 1.25.
    return double(days) + fraction;
}
