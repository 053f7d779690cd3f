#include "page/U_UserConfig.h"
#include "undo/U_UndoList.h"

#include <QtTest>

using namespace DownloadControl;

// The closed-page list and the content options' flag rules: no window needed.
class TestUndoListAndOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newestFirstAndBounded();
    void removeKeepsTheOthersInOrder();
    void setMaxCountTrimsTheOldest();
    void indexOutsideTheListFails();
    void referenceCountingReportsItsHolders();
    void oleDates_data();
    void oleDates();

    void downloadOptionSteps_data();
    void downloadOptionSteps();
    void stepsFollowTheOrderOfTheOptions();

private:
    static TPageUndoList *NewList(int maxCount);
    static QStringList Urls(IPageUndoList &list);
};

TPageUndoList *TestUndoListAndOptions::NewList(int maxCount)
{
    auto *list = new TPageUndoList;
    list->SetMaxCount(maxCount);
    return list;
}

QStringList TestUndoListAndOptions::Urls(IPageUndoList &list)
{
    QStringList urls;
    for (int i = 0; i < list.ItemCount(); ++i)
        urls << list.GetItem(i)->Url;
    return urls;
}

void TestUndoListAndOptions::newestFirstAndBounded()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    TUndoItem *first = list->AddItem({QStringLiteral("t0"), QStringLiteral("u0"), 1.5});
    QCOMPARE(first->Title, QStringLiteral("t0"));
    QCOMPARE(first->ClosedAt, 1.5);
    for (int i = 1; i <= 20; ++i)
        list->AddItem({QStringLiteral("t%1").arg(i), QStringLiteral("u%1").arg(i), 0});

    QCOMPARE(list->ItemCount(), 20);
    QCOMPARE(list->GetItem(0)->Url, QStringLiteral("u20"));
    QCOMPARE(list->GetItem(19)->Url, QStringLiteral("u1"));
    QVERIFY(!Urls(*list.get()).contains(QStringLiteral("u0")));

    list->AddItem({QStringLiteral("same"), QStringLiteral("u20"), 0});
    QCOMPARE(Urls(*list.get()).count(QStringLiteral("u20")), 2);
}

void TestUndoListAndOptions::removeKeepsTheOthersInOrder()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    for (const char *url : {"a", "b", "c", "d"})
        list->AddItem({QString(), QString::fromLatin1(url), 0});
    list->RemoveItem(list->GetItem(1));
    QCOMPARE(Urls(*list.get()), (QStringList{QStringLiteral("d"), QStringLiteral("b"),
                                             QStringLiteral("a")}));
}

void TestUndoListAndOptions::setMaxCountTrimsTheOldest()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    for (const char *url : {"a", "b", "c", "d", "e"})
        list->AddItem({QString(), QString::fromLatin1(url), 0});
    list->SetMaxCount(20);
    QCOMPARE(list->ItemCount(), 5);
    list->SetMaxCount(3);
    QCOMPARE(list->GetMaxCount(), 3);
    QCOMPARE(Urls(*list.get()), (QStringList{QStringLiteral("e"), QStringLiteral("d"),
                                             QStringLiteral("c")}));
}

void TestUndoListAndOptions::indexOutsideTheListFails()
{
    TInterfaceRef<IPageUndoList> list(NewList(20));
    list->AddItem({});
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list->GetItem(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, list->GetItem(-1));
}

void TestUndoListAndOptions::referenceCountingReportsItsHolders()
{
    IPageUndoList *list = NewList(20);
    QCOMPARE(list->AddRef(), 1);
    QCOMPARE(list->AddRef(), 2);
    list->AddItem({QStringLiteral("kept"), QStringLiteral("u"), 0});
    QCOMPARE(list->Release(), 1);
    QCOMPARE(list->ItemCount(), 1);
    QCOMPARE(list->Release(), 0); // destroyed here; a leak or double free shows under a checker
}

void TestUndoListAndOptions::oleDates_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<double>("oleDate");

    QTest::newRow("the epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0)) << 0.0;
    QTest::newRow("noon two days on") << QDateTime(QDate(1900, 1, 1), QTime(12, 0)) << 2.5;
    QTest::newRow("new year 2007") << QDateTime(QDate(2007, 1, 1), QTime(0, 0)) << 39083.0;
    QTest::newRow("six in the evening") << QDateTime(QDate(2006, 12, 31), QTime(18, 0)) << 39082.75;
}

void TestUndoListAndOptions::oleDates()
{
    QFETCH(QDateTime, time);
    QFETCH(double, oleDate);
    QCOMPARE(DateTimeToOleDate(time), oleDate);
}

void TestUndoListAndOptions::downloadOptionSteps_data()
{
    QTest::addColumn<QList<bool>>("allowed"); // ActiveX, image, Java, sound, video, script
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    const QList<bool> all{true, true, true, true, true, true};
    QTest::newRow("all allowed keeps the page's own flags") << all << PageDefault << 0x70;
    QTest::newRow("all refused") << QList<bool>{false, false, false, false, false, false}
                                 << PageDefault << 0x780;
    QTest::newRow("flags outside the seven survive") << QList<bool>{false, false, false, false,
                                                                    false, false}
                                                     << (PageDefault | 0x4 | 0x10000)
                                                     << (0x780 | 0x4 | 0x10000);
    QTest::newRow("sounds off clears only its flag")
        << QList<bool>{true, true, true, false, true, false} << (PageDefault | DLCTL_NO_SCRIPTS)
        << ((PageDefault & ~DLCTL_BGSOUNDS) | DLCTL_NO_SCRIPTS);
    QTest::newRow("Java off sets only its flag")
        << QList<bool>{true, true, false, true, true, true} << PageDefault
        << (PageDefault | DLCTL_NO_JAVA);
    QTest::newRow("ActiveX off sets both of its flags")
        << QList<bool>{false, true, true, true, true, true} << PageDefault
        << (PageDefault | DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS);
    QTest::newRow("back on restores the flags") << all << 0x780 << 0x70;
}

void TestUndoListAndOptions::downloadOptionSteps()
{
    QFETCH(QList<bool>, allowed);
    QFETCH(int, before);
    QFETCH(int, after);

    TUserConfig config;
    config.SetAllowActivex(allowed[0]);
    config.SetAllowImage(allowed[1]);
    config.SetAllowJava(allowed[2]);
    config.SetAllowBkSound(allowed[3]);
    config.SetAllowVideo(allowed[4]);
    config.SetAllowScript(allowed[5]);
    QCOMPARE(config.DownloadOptionSteps(before).back(), after);
}

void TestUndoListAndOptions::stepsFollowTheOrderOfTheOptions()
{
    TUserConfig config;
    config.SetAllowActivex(false);
    config.SetAllowImage(false);
    config.SetAllowJava(false);
    config.SetAllowVideo(false);
    config.SetAllowScript(false);
    config.SetAllowBkSound(false);
    const std::array<int, 6> steps = config.DownloadOptionSteps(PageDefault);
    QCOMPARE(steps[0], 0x670);
    QCOMPARE(steps[1], 0x660);
    QCOMPARE(steps[2], 0x760);
    QCOMPARE(steps[3], 0x740);
    QCOMPARE(steps[4], 0x7c0);
    QCOMPARE(steps[5], 0x780);
}

QTEST_GUILESS_MAIN(TestUndoListAndOptions)
#include "tst_undolist.moc"
