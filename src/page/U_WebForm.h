#pragma once

#include "interfaces/IPageShell.h"
#include "interfaces/U_PublicInterface.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class IHistoryRecorder;
class InternetSettings;
class QMdiArea;
class QMimeData;
class QKeyEvent;
class QWebEnginePage;
class QWebEngineProfile;
class TEmbeddedWB;
class TFrmWeb;
class TIETravelLog;
class TPageContent;
class TPageOutput;
class TPopupBar;
class TUserConfig;

// What the main window lends every page besides its IMainUiHandler: the frame that shows pages,
// the engine profile they share, the shell for new windows and passed-on keys, and the settings
// that every page follows, and where it records what it visited. All of it outlives the pages.
struct TPageHost
{
    QMdiArea *frame = nullptr;
    QWebEngineProfile *profile = nullptr;
    IPageShell *shell = nullptr;
    const TUserConfig *config = nullptr;
    const InternetSettings *settings = nullptr;
    IHistoryRecorder *history = nullptr;
};

// One open page: a window around one browser control. It keeps its tab and, while it is the
// active page, the shell's address box, gauge, status text and back/forward commands current.
// A page has no owner: closing it frees it, and its destruction removes its tab. The commands
// reach the page through it, its Content and its Output alone, never through its browser control.
class TFrmWeb : public QWidget
{
    Q_OBJECT

public:
    TFrmWeb(const QString &Address, bool Activate, IMainUiHandler *UiHandler,
            const TPageHost &Host);
    ~TFrmWeb() override;

    void NavigatePage(const QString &Address, bool NewWindow);
    void ActivatePage();
    bool PageGoBack();
    bool PageGoForward();
    bool PageStop();
    bool PageRefresh();
    QString GetPageTitle();
    QString GetPageUrl();
    // The address the address box shows for the page: where the person sent it while that
    // loads, the page's own otherwise.
    QString ShownAddress();
    // Brings the browser's download-control flags in line with the content options.
    void ApplyDownloadOptions();

    bool HasDocument() const;
    // The document's own title and address; empty while there is no document.
    QString DocumentTitle() const;
    QString DocumentUrl() const;
    // The back and forward steps, kept when the page closes and given back when it reopens.
    QByteArray SavedHistory() const;
    void RestoreHistory(const QByteArray &History);
    // What the page is doing, for the status bar while no link is pointed at.
    QString ActivityText() const;
    bool CanGoBack() const;
    bool CanGoForward() const;
    // The steps behind and ahead of the document.
    TIETravelLog TravelLog() const;
    // Runs Then at once, or when the load under way has finished; never once the page or
    // Context is gone.
    void WhenLoaded(QObject *Context, const std::function<void()> &Then);
    void FocusDocument();

    // The document's scripts, editing, finding and zoom.
    TPageContent &Content() { return *m_content; }

    // Printing the page, as a PDF too, and saving it to a file.
    TPageOutput &Output() { return *m_output; }

    // Asks the document whether it may close, answered by CloseAgreed or CloseRefused.
    void AskToClose();
    // Whether the person is being asked right now if the page may be left.
    bool IsAskingToLeave() const;

    int Progress() const { return FProgress; }
    int TabImage() const { return FTabImage; }
    // Shown: an MDI child of the main window. Active: the shown page in front.
    bool IsShown() const { return m_subWindow != nullptr; }
    bool IsActive() const;
    QMdiSubWindow *SubWindow() const { return m_subWindow; }

Q_SIGNALS:
    // The document has finished loading.
    void DocumentComplete();
    void CloseAgreed();
    void CloseRefused();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The tests reach the browser control through it, for what only the engine shows or sets off.
    friend struct TPageEngineDoor;

    TEmbeddedWB *WebBrowser() const { return m_webBrowser; }

    void BuildForm();
    void ConnectBrowser();
    void ConnectHistory();
    void FormActivate();
    void FormDestroy();
    void RefreshPageInfo();
    // A document was shown, or the load ended without one: the page's own address is shown.
    void ArrivedOrGaveUp();
    void SetTabImageLevel(int Level);
    bool TryBrowserCommand(void (TEmbeddedWB::*Command)());
    void MdiChildActivated(QMdiSubWindow *Window);

    void WebBrowserStatusTextChange(const QString &Text);
    void WebBrowserProgressChange(int Progress, int ProgressMax);
    void WebBrowserCommandStateChange(TCommandState Command, bool Enable);
    void WebBrowserBeforeNavigate2();
    QWebEnginePage *WebBrowserNewWindow2();
    bool WebBrowserTranslateAccelerator(QKeyEvent *Msg);
    bool WebBrowserDrop(const QMimeData *Data);

    IMainUiHandler *FUiHandler;
    int FProgress = 0;
    QString FTitle;
    QString FUrl;
    // Where the person sent the page, until the engine shows a document there or gives up.
    QString m_sentTo;
    int FTabImage = 0;

    TPageHost m_host;
    TEmbeddedWB *m_webBrowser = nullptr;
    std::unique_ptr<TPageContent> m_content;
    std::unique_ptr<TPageOutput> m_output;
    TPopupBar *m_popupBar = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_formActive = false;
};
