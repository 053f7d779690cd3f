#pragma once

#include <QByteArray>
#include <QString>

class TFrmWeb;

// One closed page: its title and address when it was closed, and when that was, in the OLE
// Automation date convention (days since 30 December 1899, local time, the fraction the time
// of day).
struct TUndoItem
{
    QString Title;
    QString Url;
    double ClosedAt = 0;
    // The page's back and forward steps as the engine serializes them; empty when none were kept.
    QByteArray History;

    bool operator==(const TUndoItem &) const = default;
};

// The bounded list of recently closed pages, newest first. It counts its holders and destroys
// itself when the last one releases it.
class IPageUndoList
{
public:
    virtual int AddRef() = 0;
    virtual int Release() = 0;

    virtual TUndoItem *AddItem(TUndoItem Item) = 0;
    virtual void RemoveItem(TUndoItem *Item) = 0;
    virtual TUndoItem *GetItem(int Index) = 0;
    virtual int ItemCount() = 0;
    virtual int GetMaxCount() = 0;
    virtual void SetMaxCount(int Value) = 0;

protected:
    ~IPageUndoList() = default;
};

// What a page does with its own tab. The main window implements it; a page reaches it only
// through IMainUiHandler::GetTabHandler. The implementer's lifetime is not tied to its callers:
// nobody deletes through this interface.
class IPageTabHandler
{
public:
    virtual int AddPageTab(const QString &Caption, TFrmWeb *Page) = 0;
    virtual void RemovePageTab(TFrmWeb *Page) = 0;
    virtual void SetPageTabImage(TFrmWeb *Page, int ImageIndex) = 0;
    virtual int PageTabCount() = 0;
    virtual void SetPageTabCaption(TFrmWeb *Page, const QString &Caption) = 0;
    virtual QString GetPageTabCaption(TFrmWeb *Page) = 0;

protected:
    ~IPageTabHandler() = default;
};

// The commands whose state the browser control reports a change of: forward, back, or all of
// them at once. The values are those the control's command-state event carries.
enum class TCommandState { UpdateCommands = -1, NavigateForward = 1, NavigateBack = 2 };

// What a page tells the shell. The main window implements it and hands it to each page it
// constructs; the page keeps it for its whole life.
class IMainUiHandler
{
public:
    virtual void ActivePageChanged() = 0;
    virtual void SetProgress(int Value) = 0;
    virtual void SetAddressText(const QString &Address) = 0;
    virtual void SetStatusText(const QString &Text) = 0;
    virtual void CommandStateChanged(TCommandState Command, bool Enabled) = 0;
    virtual IPageTabHandler *GetTabHandler() = 0;

protected:
    ~IMainUiHandler() = default;
};
