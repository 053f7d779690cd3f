/*
 * Checks TabList, an ordered list of tabs, each with a caption and a page pointer, plus a selected
 * index that is −1 when nothing is selected. InsertAfterSelected returns the new tab's index and
 * places it after the selection, or after tabs already opened in a row from it. Delete keeps the
 * selection on the same page or clears it. IndexOfPage finds a tab by its pointer.
 */
#include "core/TabList.h"

#include <QObject>
#include <QtTest>

class TestTabList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstTabGoesToTheFront();
    void insertsAfterTheSelectedTab();
    void deletionKeepsTheSelectedTab_data();
    void deletionKeepsTheSelectedTab();
    void pagesAreFoundByIdentity();

private:
    // Five plain objects whose addresses serve as distinct pages.
    QObject a, b, c, d, e;
    static QList<QObject *> Pages(const TabList &tabs);
};

QList<QObject *> TestTabList::Pages(const TabList &tabs)
{
    QList<QObject *> pages;
    for (int i = 0; i < tabs.Count(); ++i)
        pages.append(tabs.At(i).page);
    return pages;
}

void TestTabList::firstTabGoesToTheFront()
{
    TabList tabs;
    QCOMPARE(tabs.InsertAfterSelected(QStringLiteral("A"), &a), 0);
    QCOMPARE(tabs.InsertAfterSelected(QStringLiteral("B"), &b), 1);
    QCOMPARE(Pages(tabs), (QList<QObject *>{&a, &b}));
    // Inserting does not select anything, and with no selection the second tab lands after the
    // first.
    QCOMPARE(tabs.Selected(), -1);
    // The first tab's imageIndex starts at 0.
    QCOMPARE(tabs.At(0).imageIndex, 0);
}

void TestTabList::insertsAfterTheSelectedTab()
{
    TabList tabs;
    tabs.InsertAfterSelected(QStringLiteral("A"), &a);
    tabs.Select(0);
    // Tabs opened in a row from the same selection keep the order they were opened in.
    tabs.InsertAfterSelected(QStringLiteral("B"), &b);
    tabs.InsertAfterSelected(QStringLiteral("C"), &c);
    QCOMPARE(Pages(tabs), (QList<QObject *>{&a, &b, &c}));

    tabs.Select(1);
    // Choosing another tab starts a new row: D lands right after B at index 2, C moves to 3, and
    // the selection stays at 1.
    QCOMPARE(tabs.InsertAfterSelected(QStringLiteral("D"), &d), 2);
    QCOMPARE(Pages(tabs), (QList<QObject *>{&a, &b, &d, &c}));
    QCOMPARE(tabs.Selected(), 1);
    // A deletion before the row moves the row's end with it.
    tabs.Delete(0);
    // Deleting A moves B to 0 and D to 1, so E lands at 2, right after D.
    QCOMPARE(tabs.InsertAfterSelected(QStringLiteral("E"), &e), 2);
    QCOMPARE(Pages(tabs), (QList<QObject *>{&b, &d, &e, &c}));
}

void TestTabList::deletionKeepsTheSelectedTab_data()
{
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("selectedAfter");

    QTest::newRow("delete before the selected tab") << 2 << 0 << 1;
    QTest::newRow("delete after the selected tab") << 0 << 2 << 0;
    // Deleting the selected tab leaves nothing selected rather than moving the selection to a
    // neighbour.
    QTest::newRow("delete the selected tab") << 1 << 1 << -1;
    QTest::newRow("delete with none selected") << -1 << 1 << -1;
}

void TestTabList::deletionKeepsTheSelectedTab()
{
    QFETCH(int, selected);
    QFETCH(int, deleted);
    QFETCH(int, selectedAfter);

    TabList tabs;
    // With nothing selected, each tab is appended, giving three tabs.
    for (QObject *page : {&c, &b, &a})
        tabs.InsertAfterSelected(QString(), page);
    tabs.Select(selected);
    // The page is recorded so the check can confirm the selection follows that page, not just an
    // index.
    QObject *selectedPage = selected >= 0 ? tabs.At(selected).page : nullptr;

    tabs.Delete(deleted);

    QCOMPARE(tabs.Count(), 2);
    QCOMPARE(tabs.Selected(), selectedAfter);
    if (selectedAfter >= 0)
        QCOMPARE(tabs.At(selectedAfter).page, selectedPage);
}

void TestTabList::pagesAreFoundByIdentity()
{
    TabList tabs;
    // Both tabs have the same caption, so only the page pointer tells them apart.
    tabs.InsertAfterSelected(QStringLiteral("same caption"), &a);
    tabs.InsertAfterSelected(QStringLiteral("same caption"), &b);
    QCOMPARE(tabs.IndexOfPage(&a), 0);
    QCOMPARE(tabs.IndexOfPage(&b), 1);
    QCOMPARE(tabs.IndexOfPage(&c), -1);
    // An index past the end leaves nothing selected.
    tabs.Select(7);
    QCOMPARE(tabs.Selected(), -1);
}

QTEST_GUILESS_MAIN(TestTabList)
#include "tst_tablist.moc"
