/*
 * Tests the page tab strip as the main window drives it: where background tabs are placed beside
 * the selected one, which page comes forward when one closes, how the strip's height follows its
 * rows, and what double clicks, middle clicks and hovering do. Helpers open background pages from
 * local files titled with the caption, and close pages from the end of a list, waiting for each to
 * be destroyed; QPointer lets them notice a page already gone. PagesInTabOrder maps each tab index
 * back to its page so orders compare as lists. The last test reads resident memory from /proc
 * under glibc only.
 */
#include "platform/browser/TEmbeddedWB.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "support/ShellTestCase.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QToolTip>

#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

// The page tab strip as the main window drives it: where tabs go, which page shows when one
// closes, how high the strip is, and what a double click and the hint do.
class TestTabStrip : public ShellTestCase
{
    Q_OBJECT

private Q_SLOTS:
    void newTabsGoJustAfterTheSelectedOne();
    void closingTheOnlyShownPageShowsTheFirstTab();
    void closingTheLastPageLeavesAnEmptyStrip();
    void closingOneOfSeveralShownPagesActivatesAnother();
    void stripHeightFollowsItsRows();
    void doubleClickClosesTheTabsPage_data();
    void doubleClickClosesTheTabsPage();
    void doubleClickOnTheEmptyPartDoesNothing();
    void middleClickClosesTheTabsPageOnly();
    void hintShowsTheFullCaptionAndStays();
    void tabOperationsOnAPageWithoutTabDoNothing();
    void closedPagesGiveTheirMemoryBack();

private:
    TFrmWeb *OpenBackground(const QString &caption);
    // Opens background pages until there are Count; false when one does not open.
    bool OpenUntil(QList<QPointer<TFrmWeb>> &pages, int count);
    // Closes the last pages until Count are left; false when one does not go.
    bool CloseUntil(QList<QPointer<TFrmWeb>> &pages, int count);
    QList<TFrmWeb *> PagesInTabOrder() const;
};

// Writes a file named after the caption and titled with it, then opens it with the false flag,
// which leaves the selected tab where it is.
TFrmWeb *TestTabStrip::OpenBackground(const QString &caption)
{
    const QUrl url = m_shell->WriteFile(caption + QStringLiteral(".html"),
                                        "<title>" + caption.toUtf8() + "</title>");
    return m_shell->Main().OpenPage(url.toString(), false);
}

// Captions are the list's size at each step, so with one page already listed the new ones are
// named 1, 2, 3 and so on; a null page stops early with false.
bool TestTabStrip::OpenUntil(QList<QPointer<TFrmWeb>> &pages, int count)
{
    while (pages.size() < count) {
        TFrmWeb *page = OpenBackground(QString::number(pages.size()));
        if (!page)
            return false;
        pages.append(page);
    }
    return true;
}

// Each page is destroyed before the next closes, so a count checked afterwards sees the strip
// already updated; a listed page already gone counts as failure.
bool TestTabStrip::CloseUntil(QList<QPointer<TFrmWeb>> &pages, int count)
{
    while (pages.size() > count) {
        QPointer<TFrmWeb> last = pages.takeLast();
        if (!last)
            return false;
        last->close();
        if (!TestSupport::WaitUntil([&last] { return last.isNull(); }))
            return false;
    }
    return true;
}

QList<TFrmWeb *> TestTabStrip::PagesInTabOrder() const
{
    QList<TFrmWeb *> pages;
    for (int i = 0; i < m_shell->Tabs()->Count(); ++i)
        pages.append(m_shell->PageOfTab(i));
    return pages;
}

void TestTabStrip::newTabsGoJustAfterTheSelectedOne()
{
    TFrmWeb *a = m_shell->Main().ActivePage();
    TFrmWeb *b = OpenBackground(QStringLiteral("b"));
    TFrmWeb *c = OpenBackground(QStringLiteral("c"));
    // Opened one after another, they stand in that order after the selected tab.
    QCOMPARE(PagesInTabOrder(), (QList<TFrmWeb *>{a, b, c}));
    QCOMPARE(m_shell->Tabs()->TabIndex(), 0);
    QCOMPARE(m_shell->Tabs()->ImageIndex(2), 0);

    // Clicking the second tab selects b, and a page opened now goes right after b, before c:
    // placement follows the selection, not the end of the strip.
    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {}, m_shell->Tabs()->TabRect(1).center());
    QCOMPARE(m_shell->Main().ActivePage(), b);
    TFrmWeb *d = OpenBackground(QStringLiteral("d"));
    QCOMPARE(PagesInTabOrder(), (QList<TFrmWeb *>{a, b, d, c}));
    QCOMPARE(m_shell->Tabs()->TabIndex(), 1);
}

// Two pages end up shown, the first and b after its tab is clicked, while c has only a tab;
// closing both shown pages must bring c forward and select it at index 0.
void TestTabStrip::closingTheOnlyShownPageShowsTheFirstTab()
{
    QPointer<TFrmWeb> shown = m_shell->Main().ActivePage();
    TFrmWeb *b = OpenBackground(QStringLiteral("b"));
    TFrmWeb *c = OpenBackground(QStringLiteral("c"));
    QVERIFY(ShellFixture::WaitForLoad(b));
    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {}, m_shell->Tabs()->TabRect(1).center());
    QCOMPARE(m_shell->Main().ActivePage(), b);
    QCOMPARE(m_shell->Main().ShownPageCount(), 2);
    shown->close();
    QTRY_VERIFY(shown.isNull());
    QPointer<TFrmWeb> onlyShown = b;

    onlyShown->close();
    QTRY_VERIFY(onlyShown.isNull());

    QCOMPARE(PagesInTabOrder(), QList<TFrmWeb *>{c});
    QVERIFY(c->IsShown());
    QCOMPARE(m_shell->Main().ActivePage(), c);
    QCOMPARE(m_shell->Tabs()->TabIndex(), 0);
}

void TestTabStrip::closingTheLastPageLeavesAnEmptyStrip()
{
    QPointer<TFrmWeb> only = m_shell->Main().ActivePage();
    only->close();
    QTRY_VERIFY(only.isNull());
    QCOMPARE(m_shell->Tabs()->Count(), 0);
    // With no tabs the index is -1 and the address box is emptied, keeping nothing of the closed
    // page.
    QCOMPARE(m_shell->Tabs()->TabIndex(), -1);
    QCOMPARE(m_shell->Main().ShownPageCount(), 0);
    QCOMPARE(m_shell->AddressBox()->CurrentAddress(), QString());
}

void TestTabStrip::closingOneOfSeveralShownPagesActivatesAnother()
{
    TFrmWeb *first = m_shell->Main().ActivePage();
    // Blank pages come forward as they open, unlike OpenBackground, so each becomes active in
    // turn.
    m_shell->Action("Ac_Blank")->trigger();
    QPointer<TFrmWeb> second = m_shell->Main().ActivePage();
    m_shell->Action("Ac_Blank")->trigger();
    TFrmWeb *third = m_shell->Main().ActivePage();
    QVERIFY(second != first && third != second);
    QTest::mouseClick(m_shell->Tabs(), Qt::LeftButton, {}, m_shell->Tabs()->TabRect(1).center());
    QCOMPARE(m_shell->Main().ActivePage(), second.data());

    // The close item of the File menu acts on the active page, here the second.
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("关闭")));
    QTRY_VERIFY(second.isNull());

    // Its right-hand neighbour comes to the front, filling the page area.
    QCOMPARE(m_shell->Main().ActivePage(), third);
    QCOMPARE(m_shell->Tabs()->TabIndex(), 1);
    QCOMPARE(m_shell->Main().ShownPageCount(), 2);
    // The page brought forward must be maximized and, once layout settles, fill the MDI viewport
    // exactly.
    QVERIFY(third->SubWindow()->isMaximized());
    QVERIFY(third->isVisible());
    QTRY_COMPARE(third->SubWindow()->size(),
                 m_shell->Main().findChild<QMdiArea *>()->viewport()->size());

    // Closing the rightmost page falls back to its left neighbour, the first, also maximized.
    QPointer<TFrmWeb> last = third;
    QVERIFY(m_shell->ChooseFromMenu(QStringLiteral("文件(&F)"), QStringLiteral("关闭")));
    QTRY_VERIFY(last.isNull());
    QCOMPARE(m_shell->Main().ActivePage(), first);
    QCOMPARE(m_shell->Tabs()->TabIndex(), 0);
    QVERIFY(first->SubWindow()->isMaximized());
}

void TestTabStrip::stripHeightFollowsItsRows()
{
    // 420 px wide gives the strip 400 to under 480 px; perRow is how many TabWidth tabs fit one
    // row.
    m_shell->Main().resize(420, 500);
    TPageTabStrip *tabs = m_shell->Tabs();
    QTRY_VERIFY(tabs->width() >= 400 && tabs->width() < 480);
    const int perRow = tabs->width() / TPageTabStrip::TabWidth;
    // Expected heights are 23 while the start page fills one row, 44 for two rows and 66 for
    // three.
    QCOMPARE(tabs->height(), 23);

    QList<QPointer<TFrmWeb>> pages{m_shell->Main().ActivePage()};
    QVERIFY(OpenUntil(pages, perRow));
    QCOMPARE(tabs->height(), 23);
    QVERIFY(OpenUntil(pages, perRow + 1));
    QCOMPARE(tabs->height(), 44);
    QVERIFY(OpenUntil(pages, 2 * perRow + 1));
    QCOMPARE(tabs->height(), 66);

    QVERIFY(CloseUntil(pages, perRow));
    // Back to one row by closing, the expected height is 22, and a resize to a wide window and
    // back must keep it there.
    QCOMPARE(tabs->height(), 22);

    m_shell->Main().resize(1000, 500);
    QTRY_COMPARE(tabs->height(), 22);
    m_shell->Main().resize(420, 500);
    QTRY_COMPARE(tabs->height(), 22);
    QVERIFY(OpenUntil(pages, perRow + 1));
    QCOMPARE(tabs->height(), 44);

    // With every page closed the strip has no tabs and keeps 22.
    QVERIFY(CloseUntil(pages, 0));
    QCOMPARE(tabs->Count(), 0);
    QCOMPARE(tabs->height(), 22);
}

void TestTabStrip::doubleClickClosesTheTabsPage_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("left") << Qt::LeftButton;
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestTabStrip::doubleClickClosesTheTabsPage()
{
    QFETCH(Qt::MouseButton, button);
    TFrmWeb *front = m_shell->Main().ActivePage();
    QPointer<TFrmWeb> back = OpenBackground(QStringLiteral("closing"));

    // Through the window, as the mouse does: a right click there also asks for a context menu.
    const QPoint onTab =
        m_shell->Tabs()->mapTo(&m_shell->Main(), m_shell->Tabs()->TabRect(1).center());
    // The double click goes to the window handle so Qt routes it to the strip as real input,
    // including the context menu request of the right button; no popup may be left open
    // afterwards.
    QTest::mouseDClick(m_shell->Main().windowHandle(), button, {}, onTab);

    QTRY_VERIFY(back.isNull());
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(PagesInTabOrder(), QList<TFrmWeb *>{front});
    QCOMPARE(m_shell->Main().ActivePage(), front);
}

void TestTabStrip::doubleClickOnTheEmptyPartDoesNothing()
{
    TFrmWeb *front = m_shell->Main().ActivePage();
    QPointer<TFrmWeb> closing = OpenBackground(QStringLiteral("closing"));
    TFrmWeb *stays = OpenBackground(QStringLiteral("stays"));
    // The spy records MouseDown emissions from the strip; the double click on empty space at its
    // right end must end with a MouseDown whose third argument is true.
    QSignalSpy doubleClicks(m_shell->Tabs(), &TPageTabStrip::MouseDown);
    QTest::mouseDClick(m_shell->Tabs(), Qt::LeftButton, {},
                       QPoint(m_shell->Tabs()->width() - 5, 10));
    QVERIFY(!doubleClicks.isEmpty());
    QCOMPARE(doubleClicks.constLast().at(2).toBool(), true);

    // Closing waits for the engine's answer: once a tab double-clicked next has gone the same
    // way, a page that the first double click had asked to close would have gone too.
    QTest::mouseDClick(m_shell->Tabs(), Qt::LeftButton, {}, m_shell->Tabs()->TabRect(1).center());
    QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), TestSupport::LoadTimeoutMs);
    QCOMPARE(PagesInTabOrder(), (QList<TFrmWeb *>{front, stays}));
}

void TestTabStrip::middleClickClosesTheTabsPageOnly()
{
    TFrmWeb *front = m_shell->Main().ActivePage();
    QPointer<TFrmWeb> closing = OpenBackground(QStringLiteral("closing"));
    TFrmWeb *stays = OpenBackground(QStringLiteral("stays"));
    // Maps a tab's centre into main window coordinates, as clicks through the window handle need.
    const auto onTab = [this](int Index) {
        return m_shell->Tabs()->mapTo(&m_shell->Main(), m_shell->Tabs()->TabRect(Index).center());
    };
    // Middle clicks beside the tabs close nothing.
    QTest::mouseClick(
        m_shell->Main().windowHandle(), Qt::MiddleButton, {},
        m_shell->Tabs()->mapTo(&m_shell->Main(), QPoint(m_shell->Tabs()->width() - 5, 10)));
    // A middle click on the second tab closes only that page, and the front page stays active.
    QTest::mouseClick(m_shell->Main().windowHandle(), Qt::MiddleButton, {}, onTab(1));
    QTRY_VERIFY_WITH_TIMEOUT(closing.isNull(), TestSupport::LoadTimeoutMs);
    QCOMPARE(PagesInTabOrder(), (QList<TFrmWeb *>{front, stays}));
    QCOMPARE(m_shell->Main().ActivePage(), front);
}

void TestTabStrip::hintShowsTheFullCaptionAndStays()
{
    const QString longCaption =
        QStringLiteral("一个非常非常长的网页标题，远远超过八十个像素的标签宽度");
    TFrmWeb *page = OpenBackground(longCaption);
    QVERIFY(ShellFixture::WaitForLoad(page));
    // Polled until the page's title has reached the tab.
    QTRY_COMPARE(m_shell->Tabs()->Caption(1), longCaption);

    // Moves are sent straight to the strip with no button held; the hint is read back from the
    // strip's tooltip, not from a shown tip.
    const auto hover = [this](const QPoint &point) {
        QMouseEvent move(QEvent::MouseMove, point, m_shell->Tabs()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(m_shell->Tabs(), &move);
    };
    hover(m_shell->Tabs()->TabRect(1).center());
    QCOMPARE(m_shell->Tabs()->toolTip(), longCaption);
    // Over empty space the hint keeps the last caption; over the first tab it changes to that
    // tab's caption.
    hover(QPoint(m_shell->Tabs()->width() - 5, 10));
    QCOMPARE(m_shell->Tabs()->toolTip(), longCaption);
    hover(m_shell->Tabs()->TabRect(0).center());
    QCOMPARE(m_shell->Tabs()->toolTip(), m_shell->Tabs()->Caption(0));
}

void TestTabStrip::tabOperationsOnAPageWithoutTabDoNothing()
{
    TFrmMain &main = m_shell->Main();
    IPageTabHandler *tabs = main.GetTabHandler();
    auto *stranger = reinterpret_cast<TFrmWeb *>(&main);
    tabs->SetPageTabCaption(stranger, QStringLiteral("x"));
    tabs->SetPageTabImage(stranger, 2);
    tabs->RemovePageTab(stranger);
    // Each call with a page that owns no tab leaves the single tab as it was: its caption, its
    // image index and the count of 1.
    QCOMPARE(tabs->GetPageTabCaption(stranger), QString());
    QCOMPARE(tabs->PageTabCount(), 1);
    QCOMPARE(m_shell->Tabs()->ImageIndex(0), 4);
    QVERIFY(m_shell->Tabs()->Caption(0) != QStringLiteral("x"));
}

namespace {

// Unused where the test is skipped.
[[maybe_unused]] qint64 ResidentMiB()
{
    // The second field of statm is resident pages, turned into MiB with the page size; -1 when the
    // file cannot be opened.
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE) / (1 << 20);
}

} // namespace

// The engine frees a closed page's memory into the C library's pools, which keep it below what
// is still in use. Here that memory is made by hand: small blocks freed under one that stays.
void TestTabStrip::closedPagesGiveTheirMemoryBack()
{
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
    QSKIP("The sanitizers' allocator, or another C library, keeps its pools its own way.");
#else
    // 64 MiB in 1000-byte blocks makes 67108 blocks, 67108864 / 1000.
    constexpr int Block = 1000;
    constexpr int FreedMiB = 64;
    QList<QPointer<TFrmWeb>> pages;
    QVERIFY(OpenUntil(pages, 2));
    std::vector<void *> blocks(std::size_t(FreedMiB) * (1 << 20) / Block);
    for (void *&block : blocks)
        block = std::memset(std::malloc(Block), 1, Block);
    // A block taken after all the others and kept to the end sits above them, so freeing them
    // cannot shrink the heap from its top and the memory stays resident in the pools.
    void *inUse = std::malloc(Block);
    for (void *block : blocks)
        std::free(block);
    const qint64 before = ResidentMiB();

    QVERIFY(CloseUntil(pages, 1));
    // Closing one page must drop resident size by more than half the freed amount, 32 MiB, within
    // 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ResidentMiB() < before - FreedMiB / 2, 15000);
    std::free(inUse);
#endif
}

KORVANI_TEST_MAIN(TestTabStrip)
#include "tst_tabstrip.moc"
