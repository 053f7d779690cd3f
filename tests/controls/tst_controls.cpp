/*
 * Tests the platform controls with Qt Test: how the gauge clamps and repaints, how the repaint
 * pacer batches and holds repaints, how the overstruck label draws, and the page tab strip's
 * layout, hit testing, signals and accessibility. It also covers the tab pictures and when the
 * address box confirms an address. Each private slot is one test case, and a slot ending in _data
 * feeds rows to the slot of the same name, which reads them with QFETCH. Paint counters are
 * attached only after the window is exposed, so the counts start after the paints of showing it.
 * The address box cases share AddressBoxWindow, which holds the box and a second line edit in one
 * active window so that focus can be moved away from the box.
 */
#include "platform/controls/RepaintPacing.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TOverstruckLabel.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/controls/TabImages.h"
#include "support/PaintCounter.h"
#include "support/TestMain.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <memory>

class TestControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gaugeClampsToItsRange_data();
    void gaugeClampsToItsRange();
    void gaugeRepaintsOnlyWhenThePercentageChanges();
    void anEmptyGaugeShowsNothing();
    void pacedRepaintsComeTogetherAfterTheFirst();
    void heldRepaintsArePaintedWhenTheLastHoldGoes();
    void overstruckLabelIsDrawnHeavierWithTheSameFont();

    void tabStripLaysTabsInRaggedRows_data();
    void tabStripLaysTabsInRaggedRows();
    void tabStripHitTest();
    void onlyAUserClickRaisesChange();
    void doubleClickWithAnyButtonIsReported_data();
    void doubleClickWithAnyButtonIsReported();
    void tabPicturesExistOnlyForTheFiveLevels();
    void screenReaderReadsEachTabByItsCaption();

    void enterConfirmsTheTypedAddress();
    void typingAloneLeavesTheCurrentAddress();
    void pickingFromTheListConfirmsIt();
    void leavingTheFieldConfirmsNothing();
    void addressFromThePageDoesNotOverwriteTyping();

private:
    // Fixture for the address box cases. Both widgets are added to a layout on window, so window
    // owns them; it is a member, so all three go when the fixture goes out of scope.
    struct AddressBoxWindow
    {
        QWidget window;
        TIEAddress *box;
        QLineEdit *other;
        AddressBoxWindow();
    };
};

void TestControls::gaugeClampsToItsRange_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("percent");

    // Rows are the value set, the Progress expected back and the PercentDone expected. The range
    // is 0 to 10000 and the percentage is the whole hundreds: 99 gives 0 and 5000 gives 50.
    // Anything outside is clamped, so -2147483647 reads back as 0 and 10001 as 10000.
    QTest::newRow("negative shows empty") << -1 << 0 << 0;
    QTest::newRow("far below") << -2147483647 << 0 << 0;
    QTest::newRow("half") << 5000 << 5000 << 50;
    QTest::newRow("just under a percent") << 99 << 99 << 0;
    QTest::newRow("full") << 10000 << 10000 << 100;
    QTest::newRow("above shows full") << 10001 << 10000 << 100;
}

void TestControls::gaugeClampsToItsRange()
{
    QFETCH(int, value);
    QFETCH(int, progress);
    QFETCH(int, percent);

    TGauge gauge;
    gauge.SetProgress(value);
    QCOMPARE(gauge.Progress(), progress);
    QCOMPARE(gauge.PercentDone(), percent);
}

void TestControls::gaugeRepaintsOnlyWhenThePercentageChanges()
{
    // A neighbour in the same window: the window paints all that is due in one go, so once the
    // neighbour has been painted a repaint the gauge had asked for would have happened too.
    QWidget window;
    QVBoxLayout layout(&window);
    TGauge gauge;
    gauge.setFixedSize(96, 15);
    QLabel neighbour(QStringLiteral("neighbour"));
    layout.addWidget(&gauge);
    layout.addWidget(&neighbour);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter paints(&gauge);
    PaintCounter neighbourPaints(&neighbour);

    // 5000 is 50 %, a change from the start, so one paint follows.
    gauge.SetProgress(5000);
    QTRY_COMPARE(paints.Count, 1);
    // 5099 and 5001 both still round down to 50 %, so neither may ask for a repaint. The
    // neighbour's paint then proves that no gauge repaint was pending. 5100 is 51 % and must be
    // painted.
    gauge.SetProgress(5099);
    gauge.SetProgress(5001);
    neighbour.update();
    QTRY_COMPARE(neighbourPaints.Count, 1);
    QCOMPARE(paints.Count, 1);
    gauge.SetProgress(5100);
    QTRY_COMPARE(paints.Count, 2);
}

void TestControls::pacedRepaintsComeTogetherAfterTheFirst()
{
    QWidget window;
    QVBoxLayout layout(&window);
    QLabel first(QStringLiteral("first")), second(QStringLiteral("second"));
    // Outside the window, so that its going moves nothing in it.
    auto *gone = new QLabel(QStringLiteral("gone"));
    layout.addWidget(&first);
    layout.addWidget(&second);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Two intervals with no requests give the quiet spell, so that the next request is painted at
    // once rather than paced.
    QTest::qWait(2 * RepaintPacing::IntervalMs);
    PaintCounter firstPaints(&first), secondPaints(&second);

    // After a quiet spell the first change is painted at once.
    RepaintPacing::Request(&first);
    // Timed from the first request, because the paced batch must not come before one interval
    // after it.
    QElapsedTimer sinceFirst;
    sinceFirst.start();
    QTRY_COMPARE(firstPaints.Count, 1);

    // Those that follow wait for the interval and are painted in one go, each widget once;
    // one whose widget went meanwhile is dropped.
    RepaintPacing::Request(&first);
    RepaintPacing::Request(&second);
    // A second request for the same widget, even one for only a part of it, joins the one already
    // pending, so first is painted just once more.
    RepaintPacing::Request(&first, QRect(0, 0, 4, 4));
    RepaintPacing::Request(gone);
    delete gone;
    QCoreApplication::processEvents();
    // Guarded by the clock: on a slow run the interval may already be over, and the batch may
    // rightly have been painted.
    if (sinceFirst.elapsed() < RepaintPacing::IntervalMs)
        QCOMPARE(firstPaints.Count + secondPaints.Count, 1);
    QTRY_COMPARE(secondPaints.Count, 1);
    // One paint from the immediate request and one from the batch; the rect request made no third.
    QCOMPARE(firstPaints.Count, 2);
    // A coarse timer may fire up to 5 % early, and the time is read here in whole milliseconds.
    QVERIFY2(sinceFirst.elapsed() >= RepaintPacing::IntervalMs * 95 / 100 - 1,
             qPrintable(QString::number(sinceFirst.elapsed())));
}

void TestControls::heldRepaintsArePaintedWhenTheLastHoldGoes()
{
    QLabel label(QStringLiteral("label"));
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QTest::qWait(2 * RepaintPacing::IntervalMs);
    PaintCounter paints(&label);

    // Two nested holds, each made with make_unique so that reset ends it at a chosen moment. The
    // inner hold ends first, and a request made while any hold is alive must wait.
    auto outer = std::make_unique<RepaintPacing::THold>();
    auto inner = std::make_unique<RepaintPacing::THold>();
    RepaintPacing::Request(&label);
    QTest::qWait(2 * RepaintPacing::IntervalMs);
    inner.reset();
    QTest::qWait(2 * RepaintPacing::IntervalMs);
    // With the outer hold still alive, two full intervals pass and nothing is painted.
    QCOMPARE(paints.Count, 0);

    outer.reset();
    QTRY_COMPARE(paints.Count, 1);
}

void TestControls::overstruckLabelIsDrawnHeavierWithTheSameFont()
{
    // Counts the dark pixels, those with a grey level below 128, in a 60 by 22 left-aligned grab.
    // Every label is measured in the same box, so the counts can be compared.
    const auto inked = [](QLabel &label) {
        label.setFixedSize(60, 22);
        label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        const QImage image = label.grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return count;
    };
    TOverstruckLabel overstruck(QStringLiteral("地址(&D)"));
    QLabel plain(QStringLiteral("地址(&D)"));
    // With "&&" one ampersand is drawn as text. Its ink must therefore exceed that of the
    // single-ampersand label, whose "&" only marks the key.
    TOverstruckLabel literal(QStringLiteral("地址(&&D)"));

    QVERIFY(!overstruck.font().bold());
    const int plainInk = inked(plain);
    const int overstruckInk = inked(overstruck);
    QVERIFY(plainInk > 0);
    // More than a quarter more ink than the plain label, while the font was checked not to be
    // bold.
    QVERIFY2(overstruckInk > plainInk * 5 / 4,
             qPrintable(QStringLiteral("%1 against %2").arg(overstruckInk).arg(plainInk)));
    // The ampersand marks the key, as in a plain label, and is not drawn.
    QVERIFY(inked(literal) > overstruckInk);
}

void TestControls::anEmptyGaugeShowsNothing()
{
    TGauge gauge;
    gauge.resize(96, 15);
    // Counts the distinct colours in a grab of the gauge.
    const auto colours = [&gauge] {
        const QImage image = gauge.grab().toImage();
        QSet<QRgb> seen;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                seen.insert(image.pixel(x, y));
        }
        return seen.size();
    };
    gauge.SetProgress(-1);
    // At -1, clamped to empty, the whole gauge is one colour, so nothing at all is drawn over the
    // background.
    QCOMPARE(colours(), 1);
    gauge.SetProgress(5000);
    QVERIFY(colours() > 2);
}

void TestControls::tabStripLaysTabsInRaggedRows_data()
{
    // Rows are the strip width, the number of tabs and the rows expected. No tabs means no rows. A
    // width narrower than one tab still puts each tab on a row of its own, so three tabs give
    // three rows.
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<int>("rows");

    QTest::newRow("empty strip") << 400 << 0 << 0;
    QTest::newRow("one row exactly full") << 400 << 5 << 1;
    QTest::newRow("one more wraps") << 400 << 6 << 2;
    QTest::newRow("three rows") << 240 << 7 << 3;
    QTest::newRow("narrower than a tab") << 50 << 3 << 3;
}

void TestControls::tabStripLaysTabsInRaggedRows()
{
    QFETCH(int, width);
    QFETCH(int, tabs);
    QFETCH(int, rows);

    TPageTabStrip strip;
    strip.resize(width, 66);
    // Eight page objects cover the largest row of the table, which has seven tabs.
    QObject pages[8];
    for (int i = 0; i < tabs; ++i)
        strip.InsertTab(QString::number(i), &pages[i]);
    QCOMPARE(strip.RowCount(), rows);
    if (tabs > 0) {
        const QRect last = strip.TabRect(tabs - 1);
        // Every tab keeps the fixed tab size, however the strip is wrapped.
        QCOMPARE(last.width(), TPageTabStrip::TabWidth);
        QCOMPARE(last.height(), TPageTabStrip::TabHeight);
        // The top of the last tab divided by RowPitch gives its row counted from zero, so the last
        // tab must sit in the last row.
        QCOMPARE(last.top() / TPageTabStrip::RowPitch, rows - 1);
    }
}

void TestControls::tabStripHitTest()
{
    TPageTabStrip strip;
    strip.resize(400, 23);
    QObject a, b;
    strip.InsertTab(QStringLiteral("A"), &a);
    strip.SetTabIndex(0);
    strip.InsertTab(QStringLiteral("B"), &b);

    // At y 10 the first two tabs are hit by x. Points past the last tab, left of the strip or
    // below the row give -1.
    QCOMPARE(strip.TabAt(QPoint(10, 10)), 0);
    QCOMPARE(strip.TabAt(QPoint(TPageTabStrip::TabWidth + 10, 10)), 1);
    QCOMPARE(strip.TabAt(QPoint(300, 10)), -1);
    QCOMPARE(strip.TabAt(QPoint(-5, 10)), -1);
    QCOMPARE(strip.TabAt(QPoint(10, 100)), -1);
}

void TestControls::onlyAUserClickRaisesChange()
{
    TPageTabStrip strip;
    strip.resize(400, 23);
    QObject a, b;
    strip.InsertTab(QStringLiteral("A"), &a);
    strip.InsertTab(QStringLiteral("B"), &b);
    QSignalSpy changes(&strip, &TPageTabStrip::Change);

    // A change made from code raises no Change.
    strip.SetTabIndex(1);
    QCOMPARE(changes.count(), 0);

    const QPoint onFirst = strip.TabRect(0).center();
    // A right click leaves the selection alone. A left click on another tab selects it and raises
    // Change once, and a left click on the tab already selected raises nothing.
    QTest::mouseClick(&strip, Qt::RightButton, {}, onFirst);
    QCOMPARE(strip.TabIndex(), 1);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, onFirst);
    QCOMPARE(strip.TabIndex(), 0);
    QCOMPARE(changes.count(), 1);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, onFirst);
    QCOMPARE(changes.count(), 1);
}

void TestControls::doubleClickWithAnyButtonIsReported_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestControls::doubleClickWithAnyButtonIsReported()
{
    QFETCH(Qt::MouseButton, button);

    TPageTabStrip strip;
    strip.resize(400, 23);
    QObject a;
    strip.InsertTab(QStringLiteral("A"), &a);
    QSignalSpy downs(&strip, &TPageTabStrip::MouseDown);

    // A double click also sends press events, so the signal may fire more than once. The last
    // emission is the one for the double click.
    QTest::mouseDClick(&strip, button, {}, strip.TabRect(0).center());

    QVERIFY(!downs.isEmpty());
    const QList<QVariant> last = downs.takeLast();
    // Argument 0 is the button, argument 2 is true for the double click, and argument 3 is the
    // point, which must fall on the tab clicked.
    QCOMPARE(last.at(0).value<Qt::MouseButton>(), button);
    QCOMPARE(last.at(2).toBool(), true);
    QCOMPARE(strip.TabAt(last.at(3).toPoint()), 0);
}

void TestControls::tabPicturesExistOnlyForTheFiveLevels()
{
    QList<QImage> pictures;
    // Every level from 0 below Count needs a 16 by 16 picture unlike any earlier one. The pictures
    // are compared as QImage, which compares pixels.
    for (int level = 0; level < TabImages::Count; ++level) {
        const QPixmap picture = TabImages::ForLevel(level);
        QVERIFY2(!picture.isNull(), qPrintable(QStringLiteral("level %1").arg(level)));
        QCOMPARE(picture.size(), QSize(16, 16));
        QVERIFY2(!pictures.contains(picture.toImage()),
                 qPrintable(QStringLiteral("level %1 looks like another level").arg(level)));
        pictures.append(picture.toImage());
    }
    // Levels outside the range, on either side, give a null pixmap.
    QVERIFY(TabImages::ForLevel(-1).isNull());
    QVERIFY(TabImages::ForLevel(5).isNull());
}

void TestControls::screenReaderReadsEachTabByItsCaption()
{
    TPageTabStrip strip;
    strip.resize(400, 23);
    QObject a, b;
    strip.InsertTab(QStringLiteral("第一页"), &a);
    strip.SetTabIndex(0);
    strip.InsertTab(QStringLiteral("Second"), &b);

    // The strip is read as a page tab list with one page tab child per tab. Each child is named by
    // its caption and marked selected only when it is the current tab.
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&strip);
    QVERIFY(list);
    QCOMPARE(list->role(), QAccessible::PageTabList);
    QCOMPARE(list->childCount(), 2);
    QAccessibleInterface *first = list->child(0);
    QCOMPARE(first->role(), QAccessible::PageTab);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("第一页"));
    QVERIFY(first->state().selected);
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Second"));
    QVERIFY(!list->child(1)->state().selected);
    // indexOfChild must give back the index that child was fetched by.
    QCOMPARE(list->indexOfChild(list->child(1)), 1);

    // The rename is read through the same interface without querying it again, so the children
    // follow the captions live.
    strip.SetCaption(1, QStringLiteral("Renamed"));
    QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Renamed"));
}

TestControls::AddressBoxWindow::AddressBoxWindow()
{
    auto *layout = new QVBoxLayout(&window);
    box = new TIEAddress;
    other = new QLineEdit;
    layout->addWidget(box);
    layout->addWidget(other);
    window.show();
    // The window is activated so that the cases can wait until it is active. The box gets focus so
    // that the key clicks reach it.
    window.activateWindow();
    box->setFocus();
}

void TestControls::enterConfirmsTheTypedAddress()
{
    AddressBoxWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    QSignalSpy selected(w.box, &TIEAddress::UrlSelected);

    QTest::keyClicks(w.box, QStringLiteral("example.org"));
    // Return and, below, keypad Enter both confirm. Each confirm emits UrlSelected with the text,
    // makes it the current address and puts it at the top of the list.
    QTest::keyClick(w.box, Qt::Key_Return);

    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("example.org"));
    QCOMPARE(w.box->CurrentAddress(), QStringLiteral("example.org"));
    QCOMPARE(w.box->itemText(0), QStringLiteral("example.org"));

    // Selecting all first makes the next typing replace the old text instead of adding to it.
    w.box->lineEdit()->selectAll();
    QTest::keyClicks(w.box, QStringLiteral("second.org"));
    QTest::keyClick(w.box, Qt::Key_Enter);
    QCOMPARE(selected.count(), 2);
    QCOMPARE(w.box->itemText(0), QStringLiteral("second.org"));
    QCOMPARE(w.box->itemText(1), QStringLiteral("example.org"));
    // Newest first, and each address once: two confirms give two items.
    QCOMPARE(w.box->count(), 2);
}

void TestControls::typingAloneLeavesTheCurrentAddress()
{
    AddressBoxWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.box->SetCurrentAddress(QStringLiteral("http://before.cn/"));
    QSignalSpy selected(w.box, &TIEAddress::UrlSelected);

    w.box->lineEdit()->selectAll();
    QTest::keyClicks(w.box, QStringLiteral("typed.cn"));

    // The field shows the typed text, but without a confirm the current address and the signal are
    // untouched.
    QCOMPARE(w.box->currentText(), QStringLiteral("typed.cn"));
    QCOMPARE(w.box->CurrentAddress(), QStringLiteral("http://before.cn/"));
    QCOMPARE(selected.count(), 0);
}

void TestControls::pickingFromTheListConfirmsIt()
{
    AddressBoxWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // After these two confirms the list reads second.cn, then first.cn.
    for (const char *typed : {"first.cn", "second.cn"}) {
        w.box->lineEdit()->selectAll();
        QTest::keyClicks(w.box, QString::fromLatin1(typed));
        QTest::keyClick(w.box, Qt::Key_Return);
    }
    QSignalSpy selected(w.box, &TIEAddress::UrlSelected);

    // Emitting activated with index 1 stands for picking first.cn from the list. It must be
    // confirmed like a typed address and moved to the top.
    Q_EMIT w.box->activated(1);

    QCOMPARE(selected.count(), 1);
    QCOMPARE(selected.at(0).at(0).toString(), QStringLiteral("first.cn"));
    QCOMPARE(w.box->CurrentAddress(), QStringLiteral("first.cn"));
    QCOMPARE(w.box->currentText(), QStringLiteral("first.cn"));
    QCOMPARE(w.box->itemText(0), QStringLiteral("first.cn"));
}

void TestControls::leavingTheFieldConfirmsNothing()
{
    AddressBoxWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Confirms known.cn once, then sets a different current address from code.
    QTest::keyClicks(w.box, QStringLiteral("known.cn"));
    QTest::keyClick(w.box, Qt::Key_Return);
    w.box->SetCurrentAddress(QStringLiteral("http://other.cn/"));
    QSignalSpy selected(w.box, &TIEAddress::UrlSelected);

    w.box->lineEdit()->selectAll();
    // Typing a known address and leaving the field must still confirm nothing.
    QTest::keyClicks(w.box, QStringLiteral("known.cn"));
    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());

    QCOMPARE(selected.count(), 0);
    QCOMPARE(w.box->CurrentAddress(), QStringLiteral("http://other.cn/"));
}

void TestControls::addressFromThePageDoesNotOverwriteTyping()
{
    AddressBoxWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.box->lineEdit()->selectAll();
    QTest::keyClicks(w.box, QStringLiteral("half-typ"));

    // While the user is typing, a new address from code changes CurrentAddress but not the text
    // shown.
    w.box->SetCurrentAddress(QStringLiteral("http://loaded.cn/"));
    QCOMPARE(w.box->currentText(), QStringLiteral("half-typ"));
    QCOMPARE(w.box->CurrentAddress(), QStringLiteral("http://loaded.cn/"));

    w.other->setFocus();
    QTRY_VERIFY(w.other->hasFocus());
    // Once focus is elsewhere, an address from code replaces the text shown.
    w.box->SetCurrentAddress(QStringLiteral("http://next.cn/"));
    QCOMPARE(w.box->currentText(), QStringLiteral("http://next.cn/"));
}

KORVANI_TEST_MAIN(TestControls)
#include "tst_controls.moc"
