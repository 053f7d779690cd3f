#pragma once

#include "interfaces/IPageShell.h"
#include "interfaces/U_PublicInterface.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class IHistoryRecorder;
class InternetSettings;
class QMdiArea;
class QMimeData;
class QKeyEvent;
class QWebEnginePage;
class QWebEngineProfile;
class TEmbeddedWB;
class TFrmWeb;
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
// A page has no owner: closing it frees it, and its destruction removes its tab.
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
    // Brings the browser's download-control flags in line with the content options.
    void ApplyDownloadOptions();

    TEmbeddedWB *WebBrowser() const { return m_webBrowser; }
    int Progress() const { return FProgress; }
    int TabImage() const { return FTabImage; }
    // Shown: an MDI child of the main window. Active: the shown page in front.
    bool IsShown() const { return m_subWindow != nullptr; }
    bool IsActive() const;
    QMdiSubWindow *SubWindow() const { return m_subWindow; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildForm();
    void ConnectBrowser();
    void ConnectHistory();
    void FormActivate();
    void FormDestroy();
    void RefreshPageInfo();
    void SetTabImageLevel(int Level);
    bool TryBrowserCommand(void (TEmbeddedWB::*Command)());
    void MdiChildActivated(QMdiSubWindow *Window);

    void WebBrowserStatusTextChange(const QString &Text);
    void WebBrowserProgressChange(int Progress, int ProgressMax);
    void WebBrowserCommandStateChange(int Command, bool Enable);
    void WebBrowserBeforeNavigate2();
    QWebEnginePage *WebBrowserNewWindow2();
    bool WebBrowserTranslateAccelerator(QKeyEvent *Msg);
    bool WebBrowserDrop(const QMimeData *Data);

    IMainUiHandler *FUiHandler;
    int FProgress = 0;
    QString FTitle;
    QString FUrl;
    int FTabImage = 0;

    TPageHost m_host;
    TEmbeddedWB *m_webBrowser = nullptr;
    TPopupBar *m_popupBar = nullptr;
    QPointer<QMdiSubWindow> m_subWindow;
    bool m_formActive = false;
};
