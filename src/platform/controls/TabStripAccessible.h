#pragma once

#include <QAccessibleWidget>
#include <QHash>

class TPageTabStrip;

// Lets a screen reader walk the page tab strip: the strip is a page tab list whose children are
// its tabs, each read by its caption.
class TabStripAccessible : public QAccessibleWidget
{
public:
    explicit TabStripAccessible(TPageTabStrip *strip);
    ~TabStripAccessible() override;

    static void InstallFactory();

    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;

private:
    TPageTabStrip *Strip() const;

    mutable QHash<int, QAccessible::Id> m_tabInterfaces;
};
