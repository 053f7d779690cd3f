#pragma once

#include <QList>
#include <QString>

class QObject;

// The tabs of the page tab strip and their selection, with the rules the shell relies on:
// selecting from code raises nothing, a tab inserted after the selected one leaves the selection
// where it was, deleting the selected tab leaves none selected, and deleting a tab before the
// selected one keeps the same tab selected.
class TabList
{
public:
    struct Tab
    {
        QString caption;
        QObject *page = nullptr;
        int imageIndex = 0;
    };

    int Count() const { return int(m_tabs.size()); }
    const Tab &At(int index) const { return m_tabs.at(index); }

    // Index of the first tab whose page is Page, or -1.
    int IndexOfPage(const QObject *Page) const;

    // Inserts after the selected tab (at the front when none is selected) and after the tabs
    // inserted since that selection, so tabs opened one after another keep their order; returns
    // the new tab's index. The new tab shows image 0.
    int InsertAfterSelected(const QString &Caption, QObject *Page);
    void Delete(int index);

    int Selected() const { return m_selected; }
    // An index outside the tabs selects none.
    void Select(int index);

    void SetCaption(int index, const QString &Caption) { m_tabs[index].caption = Caption; }
    void SetImageIndex(int index, int ImageIndex) { m_tabs[index].imageIndex = ImageIndex; }

private:
    QList<Tab> m_tabs;
    int m_selected = -1;
    // Where the next tab goes while the selection stays, or -1 for just after the selection.
    int m_nextInsert = -1;
};
