#include "platform/controls/TPageTabStrip.h"
#include "support/PageEngineDoor.h"
#include "support/ShellTestCase.h"

#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWebEnginePage>

#include <memory>

namespace {
QString Title(const QString &prefix, int step)
{
    return QStringLiteral("%1 第%2页 & co").arg(prefix).arg(step);
}

// What a menu entry of that step shows: "&" as itself, not as an access key.
QString Caption(const QString &prefix, int step)
{
    return QStringLiteral("%1 第%2页 && co").arg(prefix).arg(step);
}

// The steps from First to Last, both included, counting up or down.
QList<int> Steps(int first, int last)
{
    QList<int> steps;
    const int by = first <= last ? 1 : -1;
    for (int step = first; step != last + by; step += by)
        steps.append(step);
    return steps;
}

QStringList CaptionsOf(const QString &prefix, const QList<int> &steps)
{
    QStringList captions;
    for (int step : steps)
        captions.append(Caption(prefix, step));
    return captions;
}

QStringList AddressesOf(const QList<QUrl> &urls, const QList<int> &steps)
{
    QStringList addresses;
    for (int step : steps)
        addresses.append(urls.at(step - 1).toDisplayString());
    return addresses;
}

QStringList Captions(const QMenu *menu)
{
    QStringList captions;
    for (const QAction *item : menu->actions())
        captions.append(item->text());
    return captions;
}

QStringList ToolTips(const QMenu *menu)
{
    QStringList tips;
    for (const QAction *item : menu->actions())
        tips.append(item->toolTip());
    return tips;
}

void Choose(QMenu *menu, int index)
{
    QTest::mouseClick(menu, Qt::LeftButton, {},
                      menu->actionGeometry(menu->actions().at(index)).center());
}
} // namespace

// The back and forward drop-down menus of the main tool bar in the real window, over pages
// loaded from files.
class TestHistoryMenus : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void backMenuListsTenNearestAndTravelsThemAtOnce();
    void eachPageListsItsOwnHistory();
    void aPageJustOpenedListsNothing();
    void entryOfAPageNoLongerInFrontTravelsNothing_data();
    void entryOfAPageNoLongerInFrontTravelsNothing();

private:
    // Loads pages Prefix1 to PrefixCount in turn, each titled after its step, and returns their
    // addresses; empty when one did not load.
    QList<QUrl> Walk(TFrmWeb *page, const QString &prefix, int count);
    // Clicks the drop-down arrow of the main tool bar's button as a person does; while its menu
    // is open, clicks entry Choose, or closes it when Choose is -1. The menu, or none when it
    // did not open.
    QMenu *OpenByArrow(const char *buttonName, int choose);
    // Opens the menu as its button's arrow would, without waiting in it.
    QMenu *PopUp(const char *menuName);
    void SwitchToTab(int index);
    static bool ArrivesAt(TFrmWeb *page, const QUrl &url);
};

QList<QUrl> TestHistoryMenus::Walk(TFrmWeb *page, const QString &prefix, int count)
{
    QList<QUrl> urls;
    for (int step = 1; step <= count; ++step) {
        const QUrl url = m_shell->WriteFile(QStringLiteral("%1%2.html").arg(prefix).arg(step),
                                            "<title>" + Title(prefix, step).toUtf8() + "</title>");
        if (!ShellFixture::LoadAndWait(page, url.toString()))
            return {};
        urls.append(url);
    }
    return urls;
}

QMenu *TestHistoryMenus::OpenByArrow(const char *buttonName, int choose)
{
    auto *bar = m_shell->Main().findChild<QToolBar *>(QStringLiteral("tblMainToolBar"));
    auto *button = bar->findChild<QToolButton *>(QString::fromLatin1(buttonName));
    if (!button || !button->isEnabled())
        return nullptr;
    QMenu *menu = button->menu();
    bool opened = false;
    // The arrow runs the menu in a loop of its own; this acts inside it, and as a local it can
    // never fire once this function has returned.
    QTimer inside;
    connect(&inside, &QTimer::timeout, menu, [&] {
        if (!menu->isVisible())
            return;
        inside.stop();
        opened = true;
        if (choose >= 0 && choose < menu->actions().size())
            Choose(menu, choose);
        if (menu->isVisible())
            menu->close();
    });
    inside.start(10);
    QTest::mouseClick(button, Qt::LeftButton, {},
                      QPoint(button->width() - 3, button->height() / 2));
    return opened ? menu : nullptr;
}

QMenu *TestHistoryMenus::PopUp(const char *menuName)
{
    auto *menu = m_shell->Main().findChild<QMenu *>(QString::fromLatin1(menuName));
    menu->popup(m_shell->Main().mapToGlobal(QPoint(10, 10)));
    return menu;
}

void TestHistoryMenus::SwitchToTab(int index)
{
    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {},
                      m_shell->Tabs()->TabRect(index).center());
}

bool TestHistoryMenus::ArrivesAt(TFrmWeb *page, const QUrl &url)
{
    return TestSupport::WaitUntil(
        [&] {
            return page->DocumentUrl() == url.toString()
                && !TPageEngineDoor::Browser(page)->IsLoading();
        },
        TestSupport::LoadTimeoutMs);
}

void TestHistoryMenus::backMenuListsTenNearestAndTravelsThemAtOnce()
{
    TFrmWeb *page = m_shell->Main().ActivePage();
    const QList<QUrl> urls = Walk(page, QStringLiteral("step"), 15);
    QCOMPARE(urls.size(), 15);

    QMenu *back = OpenByArrow("btnBack", 9);
    QVERIFY(back);
    QCOMPARE(Captions(back), CaptionsOf(QStringLiteral("step"), Steps(14, 5)));
    QCOMPARE(ToolTips(back), AddressesOf(urls, Steps(14, 5)));
    QVERIFY(ArrivesAt(page, urls.at(4)));
    QCOMPARE(page->DocumentTitle(), Title(QStringLiteral("step"), 5));

    QTRY_VERIFY(m_shell->Action("Ac_Forward")->isEnabled());
    QMenu *forward = OpenByArrow("btnForward", 0);
    QVERIFY(forward);
    QCOMPARE(Captions(forward), CaptionsOf(QStringLiteral("step"), Steps(6, 15)));
    QCOMPARE(ToolTips(forward), AddressesOf(urls, Steps(6, 15)));
    QVERIFY(ArrivesAt(page, urls.at(5)));

    // Made afresh: the five steps taken and the first blank page, whatever it showed before.
    QVERIFY(OpenByArrow("btnBack", -1));
    QCOMPARE(Captions(back).mid(0, 5), CaptionsOf(QStringLiteral("step"), Steps(5, 1)));
    QCOMPARE(ToolTips(back).size(), 6);
    QCOMPARE(ToolTips(back).constLast(), QStringLiteral("about:blank"));
    // The blank page has no title: its entry goes by its address.
    QCOMPARE(Captions(back).constLast(), QStringLiteral("about:blank"));
}

void TestHistoryMenus::eachPageListsItsOwnHistory()
{
    TFrmWeb *first = m_shell->Main().ActivePage();
    QCOMPARE(Walk(first, QStringLiteral("first"), 3).size(), 3);
    TFrmWeb *second = m_shell->Main().OpenPage(QStringLiteral("about:blank"), true);
    QVERIFY(ShellFixture::WaitForLoad(second));
    QCOMPARE(Walk(second, QStringLiteral("second"), 2).size(), 2);

    QMenu *back = PopUp("pmnBack");
    QCOMPARE(Captions(back).mid(0, 1), CaptionsOf(QStringLiteral("second"), {1}));
    QCOMPARE(Captions(back).size(), 2);
    back->close();

    SwitchToTab(0);
    QCOMPARE(m_shell->Main().ActivePage(), first);
    PopUp("pmnBack");
    QCOMPARE(Captions(back).mid(0, 2), CaptionsOf(QStringLiteral("first"), {2, 1}));
    QCOMPARE(Captions(back).size(), 3);
    back->close();
    QMenu *forward = PopUp("pmnForward");
    QCOMPARE(Captions(forward), QStringList());
    forward->close();
}

void TestHistoryMenus::aPageJustOpenedListsNothing()
{
    QCOMPARE(Walk(m_shell->Main().ActivePage(), QStringLiteral("old"), 2).size(), 2);
    QMenu *back = PopUp("pmnBack");
    QCOMPARE(Captions(back).size(), 2);
    back->close();

    TFrmWeb *page = m_shell->Main().OpenPage(QStringLiteral("about:blank"), true);
    QSignalSpy loaded(page, &TFrmWeb::DocumentComplete);
    for (const char *name : {"pmnBack", "pmnForward"}) {
        QMenu *menu = PopUp(name);
        QVERIFY2(menu->actions().isEmpty(), name);
        menu->close();
    }
    QTRY_VERIFY_WITH_TIMEOUT(!loaded.isEmpty(), TestSupport::LoadTimeoutMs);
    PopUp("pmnBack");
    QVERIFY(back->actions().isEmpty());
    back->close();
}

void TestHistoryMenus::entryOfAPageNoLongerInFrontTravelsNothing_data()
{
    QTest::addColumn<bool>("closed");
    QTest::newRow("closed") << true;
    QTest::newRow("in the background") << false;
}

void TestHistoryMenus::entryOfAPageNoLongerInFrontTravelsNothing()
{
    QFETCH(bool, closed);
    TFrmWeb *first = m_shell->Main().ActivePage();
    const QList<QUrl> firstUrls = Walk(first, QStringLiteral("front"), 2);
    QCOMPARE(firstUrls.size(), 2);
    QPointer<TFrmWeb> second = m_shell->Main().OpenPage(QStringLiteral("about:blank"), true);
    QVERIFY(ShellFixture::WaitForLoad(second));
    QCOMPARE(Walk(second, QStringLiteral("gone"), 2).size(), 2);
    QMenu *back = PopUp("pmnBack");
    QPointer<QAction> kept = back->actions().value(0);
    QVERIFY(kept);
    back->close();

    if (closed) {
        second->close();
        QTRY_VERIFY(second.isNull());
    } else {
        SwitchToTab(0);
    }
    QCOMPARE(m_shell->Main().ActivePage(), first);
    QSignalSpy firstStarted(TPageEngineDoor::Browser(first)->page(), &QWebEnginePage::loadStarted);
    std::unique_ptr<QSignalSpy> secondStarted;
    if (second)
        secondStarted = std::make_unique<QSignalSpy>(TPageEngineDoor::Browser(second)->page(),
                                                     &QWebEnginePage::loadStarted);
    kept->trigger();
    QCOMPARE(first->DocumentUrl(), firstUrls.at(1).toString());

    // The same entry made for the page in front does travel. A travel of the stale one would
    // have started before it: once this one has arrived, its load is the only one seen.
    Choose(PopUp("pmnBack"), 0);
    QVERIFY(ArrivesAt(first, firstUrls.at(0)));
    QCOMPARE(firstStarted.size(), 1);
    QVERIFY(!secondStarted || secondStarted->isEmpty());
}

KORVANI_TEST_MAIN(TestHistoryMenus)
#include "tst_historymenus.moc"
