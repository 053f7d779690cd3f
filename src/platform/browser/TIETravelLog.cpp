/*
 * Reads one TEmbeddedWB's back and forward steps from its engine history and moves through them.
 * It does nothing while the control is gone or has no document yet. Entries turns the engine's
 * items into title and display-address pairs, nearest step first, and Travel jumps by an offset
 * from the current item's index.
 */
#include "platform/browser/TIETravelLog.h"

#include "platform/browser/TEmbeddedWB.h"

#include <QWebEngineHistory>

#include <algorithm>

TEmbeddedWB *TIETravelLog::Webbrowser() const
{
    return m_webbrowser;
}

void TIETravelLog::SetWebbrowser(TEmbeddedWB *Webbrowser)
{
    m_webbrowser = Webbrowser;
}

bool TIETravelLog::Connected() const
{
    return m_webbrowser && m_webbrowser->HasDocument();
}

QList<TIETravelLog::TEntry> TIETravelLog::Entries(TDirection Direction) const
{
    if (!Connected())
        return {};
    QWebEngineHistory *history = m_webbrowser->history();
    QList<QWebEngineHistoryItem> items = Direction == TDirection::Back
        ? history->backItems(MaxEntries)
        : history->forwardItems(MaxEntries);
    // The engine lists the steps behind in the order they were taken, the oldest first.
    if (Direction == TDirection::Back)
        std::reverse(items.begin(), items.end());
    QList<TEntry> entries;
    entries.reserve(items.size());
    for (const QWebEngineHistoryItem &item : std::as_const(items))
        entries.append(TEntry{item.title(), item.url().toDisplayString()});
    return entries;
}

void TIETravelLog::Travel(int Offset) const
{
    if (!Connected())
        return;
    QWebEngineHistory *history = m_webbrowser->history();
    const int target = history->currentItemIndex() + Offset;
    // The target must be an index the history holds: at index 2 of 5 items, Offset -3 gives -1 and
    // nothing happens, while Offset 2 gives 4, the last item.
    if (target >= 0 && target < history->count())
        history->goToItem(history->itemAt(target));
}
