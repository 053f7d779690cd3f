#pragma once

#include "page/U_WebForm.h"
#include "platform/shell/FreedMemory.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class IMainUiHandler;
class QPoint;
class TPageTabStrip;

// The open pages and their tabs. It opens pages, keeps the tab strip's rules (a chosen tab shows
// its page, a double click closes it, rows grow and shrink with the tabs), asks pages before
// they close, and records every page that closes in the closed-page list. It is the tab handler
// that every page reports its tab's changes to, and tells who needs to know that the pages changed.
class TPageList : public QObject, public IPageTabHandler
{
    Q_OBJECT

public:
    TPageList(IMainUiHandler *UiHandler, const TPageHost &Host, TPageTabStrip *PageControl,
              IPageUndoList *UndoList, int FreedMemoryDelayMs, QObject *parent);

    TFrmWeb *OpenPage(const QString &Address, bool Activate);
    // A closed page again, behind the one in front, with its back and forward steps.
    void ReopenPage(const TUndoItem &Entry);
    // Opens a page for each address in order, the first in front unless FirstInFront is false,
    // the rest behind it.
    void OpenPages(const QStringList &Addresses, bool FirstInFront = true);
    TFrmWeb *ActivePage() const;
    int ShownPageCount() const;
    int Count() const;
    TFrmWeb *PageOfTab(int Index) const;
    // The page in front if it shows a document of Origin (scheme, host and port), else the first
    // such page in tab order; null when none does.
    TFrmWeb *PageOfOrigin(const QUrl &Origin) const;

    // Shown pages from the last child on, then the background pages in tab order: the order in
    // which closing all of them takes them.
    QList<TFrmWeb *> PagesInClosingOrder() const;
    // Asks the pages in this order whether they may go; WhenAllAgreed runs when none asked to
    // stay.
    void AskPages(const QList<TFrmWeb *> &Pages, const std::function<void()> &WhenAllAgreed);
    // Closes the pages in this order once every one of them agreed.
    void ClosePages(const QList<TFrmWeb *> &Pages);
    // Deletes every page without asking or recording it: the pages go with the window.
    void DiscardPages();

    // IPageTabHandler
    int AddPageTab(const QString &Caption, TFrmWeb *Page) override;
    void RemovePageTab(TFrmWeb *Page) override;
    void SetPageTabImage(TFrmWeb *Page, int ImageIndex) override;
    int PageTabCount() override { return Count(); }
    void SetPageTabCaption(TFrmWeb *Page, const QString &Caption) override;
    QString GetPageTabCaption(TFrmWeb *Page) override;

Q_SIGNALS:
    // The last tab went: nothing of a closed page may stay on show.
    void NoPageLeft();
    // A page came or went, or its caption changed: what the open pages are has changed.
    void PagesChanged();
    void CaptionChanged(TFrmWeb *Page);

private:
    void PageControlChange();
    void PageControlMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, bool DoubleClick,
                              const QPoint &Point);
    void PageControlMouseMove(const QPoint &Point);
    void AdjustTabStripHeight();
    void ActivateShownNeighbour(int Index);

    IMainUiHandler *m_uiHandler;
    TPageHost m_host;
    TPageTabStrip *PageControl;
    IPageUndoList *m_undoList;
    TFreedMemory m_freedMemory;
    int FTabRows = 1;
    bool m_discardingPages = false;
};
