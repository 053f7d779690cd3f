#pragma once

#include "interfaces/U_PublicInterface.h"

#include <QUrl>
#include <QWebEngineView>

#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>

#include <functional>
#include <memory>

class QKeyEvent;
class QMimeData;
class QWebEngineNewWindowRequest;
class QWebEngineProfile;
class TFullScreenView;
class TWebPage;
class ContentFilter;
class InternetSettings;

// The browser control of a page on Qt WebEngine. It offers the operations a page needs
// (navigate, back, forward, stop, refresh, the document's title and address, the tool bar flag)
// and reports the engine's events as signals named after them. What only its host can decide
// (where a new window opens, which keys and drops it takes) it asks through handlers. Every
// signal and handler the engine sets off runs inside the default error report, so no exception
// crosses back into the engine.
class TEmbeddedWB : public QWebEngineView
{
    Q_OBJECT

public:
    enum NavigateFlag { navOpenInNewWindow = 1 };
    static constexpr int ProgressMax = 10000;
    // Windows that a tab may open without the user's gesture over its whole life, together with
    // the windows it opened that way; beyond this a script's flood of pop-ups is refused. A page
    // that reloads itself, or whose windows open more, gets no new allowance.
    static constexpr int MaxScriptWindowsPerTab = 10;
    // Refused windows reported one by one (so they can be opened later) before the engine is
    // left to refuse the rest.
    static constexpr int MaxRefusedPopupsListed = 100;

    // Typed addresses are read under Settings, which must outlive the control.
    TEmbeddedWB(QWebEngineProfile *profile, const InternetSettings &Settings,
                QWidget *parent = nullptr);

    // Starts a navigation to what URL stands for; text that is no address opens a page that says
    // so. Throws ShellError for an empty address.
    void Navigate2(const QString &URL, int Flags = 0);
    // Each throws ShellError when the engine has nothing to do it with.
    void GoBack();
    void GoForward();
    void Stop();
    void Refresh2();
    // Selects the whole document, also while the keyboard focus is outside the page.
    void SelectAll();
    // Writes the page to Path; Started gets the engine's download of it unless Context goes
    // first.
    void SavePage(const QString &Path, QWebEngineDownloadRequest::SavePageFormat Format,
                  QObject *Context,
                  const std::function<void(QWebEngineDownloadRequest *Download)> &Started);

    bool HasDocument() const { return m_hasDocument; }
    // Asks the document whether it may close, which may ask the person (a beforeunload
    // handler); answered by CloseAgreed or CloseRefused. A renderer that hangs answers never.
    void AskToClose();
    // Whether the person is being asked right now if the page may be left.
    bool IsAskingToLeave() const;
    // Between the start of a load and its end.
    bool IsLoading() const { return !m_loadingText.isEmpty(); }
    // What the page is doing, for the status bar while no link is pointed at.
    QString ActivityText() const;
    bool CanGoBack() const;
    bool CanGoForward() const;
    QString DocumentTitle() const;
    QString DocumentUrl() const;
    // The back and forward steps, to be given to another control; none while a stand-in
    // document is shown, whose address is not the page's own.
    QByteArray SavedHistory() const;
    void RestoreHistory(const QByteArray &History);
    int ToolBar() const;
    // Tells, a moment later, whether the keyboard focus in the document is in a text field.
    void QueryFocusEditable(const std::function<void(bool Editable)> &Answer);
    // The download-control flags; writing them makes the engine follow them for what the page
    // loads from then on.
    int DownloadOptions() const { return m_downloadOptions; }
    void SetDownloadOptions(int Flags);
    // The page object that a new-window request is answered with.
    TWebPage *Application() const { return m_page; }
    // The browser whose Application Page is, or none.
    static TEmbeddedWB *OfPage(QWebEnginePage *Page);

    // The page a new window opens in, or none to refuse the window; without a handler every
    // new window is refused.
    using TNewWindowHandler = std::function<QWebEnginePage *()>;
    void SetNewWindowHandler(TNewWindowHandler Handler) { m_newWindow = std::move(Handler); }
    // Offered every key before the engine acts on it: true keeps it from the engine.
    using TKeyHandler = std::function<bool(QKeyEvent *Key)>;
    void SetKeyHandler(TKeyHandler Handler) { m_key = std::move(Handler); }
    // Given anything dropped onto the browser: true when the host took it.
    using TDropHandler = std::function<bool(const QMimeData *Data)>;
    void SetDropHandler(TDropHandler Handler) { m_drop = std::move(Handler); }

Q_SIGNALS:
    void StatusTextChange(const QString &Text);
    void ProgressChange(int Progress, int ProgressMax);
    void CommandStateChange(TCommandState Command, bool Enable);
    void BeforeNavigate2(const QUrl &Url);
    void NavigateComplete2(const QUrl &Url);
    void DocumentComplete(const QUrl &Url);
    void TitleChange(const QString &Text);
    void WindowClosing();
    void CloseAgreed();
    void CloseRefused();
    // One of the document's dialogs (alert, confirm, prompt, leave) is about to be shown.
    void DialogShowing();
    // A script's window beyond the limit was refused.
    void PopupBlocked(const QUrl &Url);
    // A window that a click opened, which should be shown rather than left in the background.
    void ShowNewWindow(QWebEnginePage *Page);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    template<typename Emit> void Raise(Emit &&emitSignal);
    void ConnectPage();
    void ReportCommandStates();
    void UpdateContentScript();
    QWebEnginePage *NewWindow() const;
    void HandleNewWindowRequest(QWebEngineNewWindowRequest &request);
    void HandleFullScreenRequest(QWebEngineFullScreenRequest Request);
    void RefusePopup(const QUrl &Url);
    bool HandleKey(QKeyEvent *event);
    bool HandleDrag(QEvent *event);
    void ShowStandIn(const QString &Html, const QString &Address);

    // A page of ours that stands where the document asked for would be, and the address as
    // it was asked for, which the address box shows so that it can be put right or asked for
    // again.
    struct StandInDocument
    {
        QUrl url;
        QString address;
    };

    const InternetSettings &m_settings;
    TWebPage *m_page;
    ContentFilter *m_contentFilter;
    int m_downloadOptions;
    bool m_hasDocument = false;
    // Windows opened without a gesture, shared with the windows opened that way.
    std::shared_ptr<int> m_scriptWindows = std::make_shared<int>(0);
    bool m_closeAsked = false;
    // The status text of the load under way; empty when none is.
    QString m_loadingText;
    StandInDocument m_standIn;
    QPointer<TFullScreenView> m_fullScreen;
    TNewWindowHandler m_newWindow;
    TKeyHandler m_key;
    TDropHandler m_drop;
};
