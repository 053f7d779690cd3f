/*
 * Pages report their tabs through AddPageTab and RemovePageTab, and the list keeps the strip's
 * height, the selected tab and the closed-page list in step with them. Closing runs through
 * AskPages, whose TPageCloser must hear every page agree before anything closes. DiscardPages
 * skips both asking and recording through a flag that RemovePageTab checks. Shown pages are the
 * frame's subwindows, while Count covers every tab.
 */
#include "app/pages/PageList.h"

#include "app/pages/PageCloser.h"
#include "platform/controls/TPageTabStrip.h"
#include "undo/U_UndoList.h"

#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QUrl>

TPageList::TPageList(IMainUiHandler *UiHandler, const TPageHost &Host, TPageTabStrip *PageControl,
                     IPageUndoList *UndoList, int FreedMemoryDelayMs, QObject *parent)
    : QObject(parent),
      m_uiHandler(UiHandler),
      m_host(Host),
      PageControl(PageControl),
      m_undoList(UndoList),
      m_freedMemory(FreedMemoryDelayMs)
{
    connect(PageControl, &TPageTabStrip::Change, this, &TPageList::PageControlChange);
    connect(PageControl, &TPageTabStrip::MouseDown, this, &TPageList::PageControlMouseDown);
    connect(PageControl, &TPageTabStrip::MouseMove, this, &TPageList::PageControlMouseMove);
    // Rows also change when the strip's width does, not only when tabs come and go.
    connect(PageControl, &TPageTabStrip::WidthChanged, this, &TPageList::AdjustTabStripHeight);
}

TFrmWeb *TPageList::OpenPage(const QString &Address, bool Activate)
{
    // With nothing shown, a page opened behind would leave the frame empty, so it comes to the
    // front.
    if (ShownPageCount() == 0)
        Activate = true;
    return new TFrmWeb(Address, Activate, m_uiHandler, m_host);
}

void TPageList::ReopenPage(const TUndoItem &Entry)
{
    TFrmWeb *page = OpenPage(Entry.Url, false);
    if (!Entry.History.isEmpty())
        page->RestoreHistory(Entry.History);
}

void TPageList::OpenPages(const QStringList &Addresses, bool FirstInFront)
{
    // Only the first address may come to the front; OpenPage still forces a page to the front when
    // nothing is shown yet.
    for (qsizetype i = 0; i < Addresses.size(); ++i)
        OpenPage(Addresses.at(i), FirstInFront && i == 0);
}

TFrmWeb *TPageList::ActivePage() const
{
    // qobject_cast gives null when the current subwindow holds something other than a page.
    QMdiSubWindow *window = m_host.frame->currentSubWindow();
    return window ? qobject_cast<TFrmWeb *>(window->widget()) : nullptr;
}

int TPageList::ShownPageCount() const
{
    return int(m_host.frame->subWindowList().size());
}

int TPageList::Count() const
{
    return PageControl->Count();
}

TFrmWeb *TPageList::PageOfTab(int Index) const
{
    // Every tab holds a page, since tabs are inserted only through AddPageTab.
    return static_cast<TFrmWeb *>(PageControl->Page(Index));
}

TFrmWeb *TPageList::PageOfOrigin(const QUrl &Origin) const
{
    const auto ofOrigin = [&Origin](TFrmWeb *Page) {
        const QUrl shown(Page->GetPageUrl());
        const int defaultPort = shown.scheme() == QLatin1String("https") ? 443 : 80;
        return shown.scheme() == Origin.scheme() && shown.host() == Origin.host()
            && shown.port(defaultPort) == Origin.port(defaultPort);
    };
    // The page in front wins, so a notification click does not switch tabs needlessly.
    if (TFrmWeb *active = ActivePage(); active && ofOrigin(active))
        return active;
    for (int i = 0; i < Count(); ++i) {
        if (ofOrigin(PageOfTab(i)))
            return PageOfTab(i);
    }
    return nullptr;
}

QList<TFrmWeb *> TPageList::PagesInClosingOrder() const
{
    // Whenever the only shown page goes, the tab strip shows the first background page, which
    // goes next.
    QList<TFrmWeb *> order;
    const QList<QMdiSubWindow *> children = m_host.frame->subWindowList();
    // subWindowList gives creation order by default; walking it backwards puts the newest child
    // first.
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        order.append(qobject_cast<TFrmWeb *>((*child)->widget()));
    for (int i = 0; i < Count(); ++i) {
        // Shown pages have tabs too; contains keeps each page in the list once.
        if (!order.contains(PageOfTab(i)))
            order.append(PageOfTab(i));
    }
    return order;
}

void TPageList::AskPages(const QList<TFrmWeb *> &Pages, const std::function<void()> &WhenAllAgreed)
{
    auto *closer = new TPageCloser(Pages, this);
    connect(closer, &TPageCloser::Finished, this, [WhenAllAgreed](bool AllAgreed) {
        if (AllAgreed)
            WhenAllAgreed();
    });
    closer->Start();
}

void TPageList::ClosePages(const QList<TFrmWeb *> &Pages)
{
    // Every page is asked before any goes, so staying on one loses none of the others. The
    // answer may come from inside a page's own engine signal: pages go once that has returned,
    // in this order.
    const QList<QPointer<TFrmWeb>> closing(Pages.cbegin(), Pages.cend());
    AskPages(Pages, [closing] {
        for (const QPointer<TFrmWeb> &page : closing) {
            // A page destroyed while the others were being asked is skipped.
            if (page)
                page->close();
        }
    });
}

void TPageList::DiscardPages()
{
    // The flag is never reset, so any RemovePageTab that follows returns at once, recording
    // nothing and leaving the strip alone.
    m_discardingPages = true;
    while (Count() > 0) {
        TFrmWeb *page = PageOfTab(0);
        // The tab goes before its page, so index 0 always holds the next page to delete.
        PageControl->DeleteTab(0);
        delete page;
    }
}

int TPageList::AddPageTab(const QString &Caption, TFrmWeb *Page)
{
    const int index = PageControl->InsertTab(Caption, Page);
    AdjustTabStripHeight();
    Q_EMIT PagesChanged();
    return index;
}

void TPageList::RemovePageTab(TFrmWeb *Page)
{
    if (m_discardingPages)
        return;
    const int index = PageControl->IndexOfPage(Page);
    // A page whose tab is already gone is neither recorded nor removed a second time.
    if (index < 0)
        return;
    // The page is recorded before its tab goes, while it still has its title, address and history.
    m_undoList->AddItem(TUndoItem{Page->GetPageTitle(), Page->GetPageUrl(),
                                  DateTimeToOleDate(QDateTime::currentDateTime()),
                                  Page->SavedHistory()});
    m_freedMemory.PageClosed();
    const bool wasActive = Page == ActivePage();
    PageControl->DeleteTab(index);
    AdjustTabStripHeight();
    if (Count() == 0) {
        Q_EMIT NoPageLeft();
    } else if (PageControl->TabIndex() < 0 && ShownPageCount() == 1) {
        PageControl->SetTabIndex(0);
        PageControlChange();
    } else if (wasActive) {
        ActivateShownNeighbour(index);
    }
    Q_EMIT PagesChanged();
}

void TPageList::ActivateShownNeighbour(int Index)
{
    // The frame would bring up some other page and leave it unmaximized (an empty grey area):
    // the nearest shown page, right first, comes to the front filling it.
    for (int step = 0; step < Count(); ++step) {
        // For Index 3, step 0 tries 3 (the tab that slid into the removed one's place) and then 2;
        // step 1 tries 4 and then 1.
        for (int candidate : {Index + step, Index - 1 - step}) {
            if (candidate >= 0 && candidate < Count() && PageOfTab(candidate)->IsShown()) {
                PageOfTab(candidate)->ActivatePage();
                return;
            }
        }
    }
}

void TPageList::SetPageTabImage(TFrmWeb *Page, int ImageIndex)
{
    const int index = PageControl->IndexOfPage(Page);
    if (index >= 0)
        PageControl->SetImageIndex(index, ImageIndex);
}

void TPageList::SetPageTabCaption(TFrmWeb *Page, const QString &Caption)
{
    const int index = PageControl->IndexOfPage(Page);
    if (index < 0)
        return;
    PageControl->SetCaption(index, Caption);
    Q_EMIT PagesChanged();
    Q_EMIT CaptionChanged(Page);
}

QString TPageList::GetPageTabCaption(TFrmWeb *Page)
{
    const int index = PageControl->IndexOfPage(Page);
    return index >= 0 ? PageControl->Caption(index) : QString();
}

void TPageList::AdjustTabStripHeight()
{
    // With no tabs, the strip keeps its height and the stored row count.
    if (Count() == 0)
        return;
    const int rows = PageControl->RowCount();
    if (rows == FTabRows)
        return;
    FTabRows = rows;
    // Each row takes one tab height plus two pixels: three rows take three tab heights and 6
    // pixels.
    PageControl->setFixedHeight(rows * TPageTabStrip::TabHeight + rows * 2);
}

void TPageList::PageControlChange()
{
    if (PageControl->TabIndex() >= 0)
        PageOfTab(PageControl->TabIndex())->ActivatePage();
}

void TPageList::PageControlMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers,
                                     bool DoubleClick, const QPoint &Point)
{
    // A double click closes a tab, and so does a middle click, as in other browsers; the
    // second press of a middle double click is not a second close.
    const bool middle = Button == Qt::MiddleButton;
    // Goes on only for a double click with a non-middle button or for a single middle click.
    if (DoubleClick == middle)
        return;
    const int index = PageControl->TabAt(Point);
    if (index >= 0)
        ClosePages({PageOfTab(index)});
}

void TPageList::PageControlMouseMove(const QPoint &Point)
{
    const int index = PageControl->TabAt(Point);
    // Off any tab, the tooltip keeps the last caption it was given.
    if (index >= 0)
        PageControl->setToolTip(PageControl->Caption(index));
}
