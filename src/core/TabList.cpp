/*
 * Keeps the tabs, the selected index and the next insertion point, shifting both indices on delete
 * so they keep naming the same tabs.
 */
#include "core/TabList.h"

int TabList::IndexOfPage(const QObject *Page) const
{
    for (int i = 0; i < Count(); ++i) {
        if (m_tabs.at(i).page == Page)
            return i;
    }
    return -1;
}

int TabList::InsertAfterSelected(const QString &Caption, QObject *Page)
{
    // With none selected, m_selected is -1, so the insert goes to index 0.
    const int index = m_nextInsert >= 0 ? m_nextInsert : m_selected + 1;
    m_tabs.insert(index, Tab{Caption, Page, 0});
    // Example: with tab 2 selected, inserts land at 3, then 4, then 5.
    m_nextInsert = index + 1;
    return index;
}

void TabList::Delete(int index)
{
    m_tabs.removeAt(index);
    if (index < m_nextInsert)
        --m_nextInsert;
    if (index == m_selected)
        m_selected = -1;
    else if (index < m_selected)
        --m_selected;
}

void TabList::Select(int index)
{
    m_selected = (index >= 0 && index < Count()) ? index : -1;
    m_nextInsert = -1;
}
