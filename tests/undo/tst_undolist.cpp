/*
 * Checks the closed-page list on its own: that entries are kept newest first and within a maximum,
 * how they are found and removed, when Changed is emitted, how reference counting behaves, and how
 * times are converted to OLE dates. NewList makes each list, and most tests hold it through
 * TInterfaceRef. Urls reads the list back as URLs, index 0 first. The two data-driven tests take
 * their cases from table rows, and QFETCH passes each row in as a ListChange lambda or as a time
 * and date pair.
 */
#include "undo/U_UndoList.h"

#include <QtTest>

#include <functional>

using ListChange = std::function<void(TPageUndoList &)>;
// Registers the std::function type so it can be stored in a QTest data column and read back with
// QFETCH.
Q_DECLARE_METATYPE(ListChange)

// The closed-page list: no window needed.
class TestUndoList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newestFirstAndBounded();
    void removeKeepsTheOthersInOrder();
    void setMaxCountTrimsTheOldest();
    void indexOutsideTheListFails();
    void findTellsEntriesApartByAllTheirFields();
    void changesAreAnnounced_data();
    void changesAreAnnounced();
    void referenceCountingReportsItsHolders();
    void oleDates_data();
    void oleDates();

private:
    static TPageUndoList *NewList(int maxCount);
    static QStringList Urls(IPageUndoList &list);
};

TPageUndoList *TestUndoList::NewList(int maxCount)
{
    // Returns a bare pointer and takes no reference itself; as referenceCountingReportsItsHolders
    // shows, the first AddRef returns 1.
    auto *list = new TPageUndoList;
    list->SetMaxCount(maxCount);
    return list;
}

QStringList TestUndoList::Urls(IPageUndoList &list)
{
    QStringList urls;
    for (int i = 0; i < list.ItemCount(); ++i)
        urls << list.GetItem(i)->Url;
    return urls;
}

void TestUndoList::newestFirstAndBounded()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    TUndoItem *first = list->AddItem({QStringLiteral("t0"), QStringLiteral("u0"), 1.5, {}});
    QCOMPARE(first->Title, QStringLiteral("t0"));
    QCOMPARE(first->ClosedAt, 1.5);
    // 21 entries go into a list that holds 20, so u0, the oldest, drops out. u20 ends up at index
    // 0 and u1 at index 19.
    for (int i = 1; i <= 20; ++i)
        list->AddItem({QStringLiteral("t%1").arg(i), QStringLiteral("u%1").arg(i), 0, {}});

    QCOMPARE(list->ItemCount(), 20);
    QCOMPARE(list->GetItem(0)->Url, QStringLiteral("u20"));
    QCOMPARE(list->GetItem(19)->Url, QStringLiteral("u1"));
    QVERIFY(!Urls(*list.get()).contains(QStringLiteral("u0")));

    // A URL already in the list is added again rather than merged, so u20 now appears twice.
    list->AddItem({QStringLiteral("same"), QStringLiteral("u20"), 0, {}});
    QCOMPARE(Urls(*list.get()).count(QStringLiteral("u20")), 2);
}

void TestUndoList::removeKeepsTheOthersInOrder()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    for (const char *url : {"a", "b", "c", "d"})
        list->AddItem({QString(), QString::fromLatin1(url), 0, {}});
    // The list reads d, c, b, a, so index 1 is c, and removing it leaves the rest in their order.
    list->RemoveItem(list->GetItem(1));
    QCOMPARE(Urls(*list.get()),
             (QStringList{QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("a")}));
}

void TestUndoList::setMaxCountTrimsTheOldest()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    for (const char *url : {"a", "b", "c", "d", "e"})
        list->AddItem({QString(), QString::fromLatin1(url), 0, {}});
    list->SetMaxCount(20);
    QCOMPARE(list->ItemCount(), 5);
    // Setting the same maximum of 20 left all five entries. Lowering it to 3 keeps the three
    // newest, e, d and c.
    list->SetMaxCount(3);
    QCOMPARE(list->GetMaxCount(), 3);
    QCOMPARE(Urls(*list.get()),
             (QStringList{QStringLiteral("e"), QStringLiteral("d"), QStringLiteral("c")}));
}

void TestUndoList::indexOutsideTheListFails()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    list->AddItem({});
    // With one entry, 0 is the only valid index, so both 1 and -1 throw.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list->GetItem(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list->GetItem(-1));
}

void TestUndoList::findTellsEntriesApartByAllTheirFields()
{
    TInterfaceRef<TPageUndoList> list(NewList(20));
    list->AddItem({QStringLiteral("t"), QStringLiteral("u"), 1, {}});
    list->AddItem({QStringLiteral("t"), QStringLiteral("u"), 2, {}});
    // Both entries share a title and URL and differ only in ClosedAt. The one with 1 was added
    // first, so it now sits at index 1.
    QCOMPARE(list->FindItem({QStringLiteral("t"), QStringLiteral("u"), 1, {}}), list->GetItem(1));
    QCOMPARE(list->FindItem({QStringLiteral("t"), QStringLiteral("u"), 2, {}}), list->GetItem(0));
    QCOMPARE(list->FindItem({QStringLiteral("t"), QStringLiteral("v"), 1, {}}), nullptr);
    QCOMPARE(list->FindItem({QStringLiteral("s"), QStringLiteral("u"), 1, {}}), nullptr);
    QCOMPARE(list->FindItem({QStringLiteral("t"), QStringLiteral("u"), 3, {}}), nullptr);
}

void TestUndoList::changesAreAnnounced_data()
{
    QTest::addColumn<ListChange>("change");
    QTest::addColumn<int>("announcements");

    QTest::newRow("add") << ListChange([](TPageUndoList &l) { l.AddItem({}); }) << 1;
    // The list starts at a, b with a maximum of 3. The first add fills it, and the second pushes
    // the oldest out, so there are two announcements.
    QTest::newRow("add to a full list") << ListChange([](TPageUndoList &l) {
        l.AddItem({});
        l.AddItem({});
    }) << 2;
    QTest::newRow("remove an entry")
        << ListChange([](TPageUndoList &l) { l.RemoveItem(l.GetItem(1)); }) << 1;
    // An item that is not in the list leaves it unchanged and emits no signal.
    QTest::newRow("remove what is not an entry") << ListChange([](TPageUndoList &l) {
        TUndoItem stranger;
        l.RemoveItem(&stranger);
    }) << 0;
    QTest::newRow("lower the maximum")
        << ListChange([](TPageUndoList &l) { l.SetMaxCount(1); }) << 1;
    QTest::newRow("raise the maximum")
        << ListChange([](TPageUndoList &l) { l.SetMaxCount(5); }) << 1;
    QTest::newRow("the same maximum")
        << ListChange([](TPageUndoList &l) { l.SetMaxCount(3); }) << 0;
    QTest::newRow("clear") << ListChange([](TPageUndoList &l) { l.ClearItems(); }) << 1;
}

void TestUndoList::changesAreAnnounced()
{
    QFETCH(ListChange, change);
    QFETCH(int, announcements);
    // The spy is attached only after the two entries are added, so it counts the change under test
    // and nothing else.
    TInterfaceRef<TPageUndoList> list(NewList(3));
    for (const char *url : {"a", "b"})
        list->AddItem({QString(), QString::fromLatin1(url), 0, {}});
    QSignalSpy changed(list.get(), &TPageUndoList::Changed);
    change(*list.get());
    QCOMPARE(changed.count(), announcements);
}

void TestUndoList::referenceCountingReportsItsHolders()
{
    IPageUndoList *list = NewList(20);
    QCOMPARE(list->AddRef(), 1);
    QCOMPARE(list->AddRef(), 2);
    list->AddItem({QStringLiteral("kept"), QStringLiteral("u"), 0, {}});
    QCOMPARE(list->Release(), 1);
    QCOMPARE(list->ItemCount(), 1);
    QCOMPARE(list->Release(), 0); // destroyed here; a leak or double free shows under a checker
}

void TestUndoList::oleDates_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<double>("oleDate");

    // An OLE date counts days from 1899-12-30, with the time as a fraction of a day. Noon on
    // 1900-01-01 is two days on plus half a day, so 2.5. 18:00 is 0.75 of a day, and the day
    // before 39083 gives 39082.75.
    QTest::newRow("the epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("noon two days on") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
    QTest::newRow("new year 2007") << QDateTime(QDate(2007, 1, 1), QTime(0, 0)) << 39083.0;
    QTest::newRow("six in the evening") << QDateTime(QDate(2006, 12, 31), QTime(18, 0)) << 39082.75;
}

void TestUndoList::oleDates()
{
    QFETCH(QDateTime, time);
    QFETCH(double, oleDate);
    QCOMPARE(DateTimeToOleDate(time), oleDate);
}

QTEST_GUILESS_MAIN(TestUndoList)
#include "tst_undolist.moc"
