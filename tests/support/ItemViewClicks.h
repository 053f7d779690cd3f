#pragma once

#include <QAbstractItemView>
#include <QtTest>

namespace TestSupport {

// Double-clicks an item of a view as the mouse does: a click, then the second press as a
// double click, then its release. QTest's double click alone sends no first press, which item
// views need to take the double click as one on the item.
inline void DoubleClickItem(QAbstractItemView *View, const QModelIndex &Item)
{
    View->scrollTo(Item);
    const QPoint point = View->visualRect(Item).center();
    QTest::mouseClick(View->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(View->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseRelease(View->viewport(), Qt::LeftButton, {}, point);
}

} // namespace TestSupport
