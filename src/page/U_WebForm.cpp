#include "page/U_WebForm.h"

#include "core/PageRules.h"
#include "interfaces/IHistoryRecorder.h"
#include "page/PageContent.h"
#include "page/PageOutput.h"
#include "page/PopupBar.h"
#include "page/userconfig/U_UserConfig.h"
#include "platform/browser/TEmbeddedWB.h"
#include "platform/browser/TIETravelLog.h"
#include "platform/browser/TWebPage.h"
#include "platform/shell/ErrorReport.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>

TFrmWeb::TFrmWeb(const QString &Address, bool Activate, IMainUiHandler *UiHandler,
                 const TPageHost &Host)
    : FUiHandler(UiHandler), m_host(Host)
{
    FUiHandler->GetTabHandler()->AddPageTab(Address, this);
    FUrl = Address;
    FTitle = Address;
    BuildForm();
    ApplyDownloadOptions();
    if (Activate)
        ActivatePage();
    try {
        NavigatePage(FUrl, false);
    } catch (...) {
        // The page stays, blank, with its tab: an address that cannot be opened is reported,
        // not allowed to leave a tab without its page.
        ErrorReport::ShowCurrentException();
    }
    RefreshPageInfo();
}

TFrmWeb::~TFrmWeb()
{
    FormDestroy();
    if (m_subWindow) {
        // Leave the frame before it goes, so that deleting the frame does not delete us again.
        setParent(nullptr);
        delete m_subWindow.data();
    }
}

void TFrmWeb::BuildForm()
{
    m_webBrowser = new TEmbeddedWB(m_host.profile, *m_host.settings, this);
    m_content = std::make_unique<TPageContent>(*m_webBrowser);
    m_output = std::make_unique<TPageOutput>(*m_webBrowser);
    m_popupBar = new TPopupBar(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_popupBar);
    layout->addWidget(m_webBrowser);
    connect(m_popupBar, &TPopupBar::OpenRequested, this, [this](const QList<QUrl> &Urls) {
        for (const QUrl &url : Urls)
            m_host.shell->OpenPage(url.toString(), false);
    });
    ConnectBrowser();
    ConnectHistory();
}

void TFrmWeb::ConnectBrowser()
{
    TEmbeddedWB *browser = m_webBrowser;
    browser->SetNewWindowHandler([this] { return WebBrowserNewWindow2(); });
    browser->SetKeyHandler([this](QKeyEvent *Msg) { return WebBrowserTranslateAccelerator(Msg); });
    browser->SetDropHandler([this](const QMimeData *Data) { return WebBrowserDrop(Data); });
    connect(browser, &TEmbeddedWB::StatusTextChange, this, &TFrmWeb::WebBrowserStatusTextChange);
    connect(browser, &TEmbeddedWB::ProgressChange, this, &TFrmWeb::WebBrowserProgressChange);
    connect(browser, &TEmbeddedWB::CommandStateChange, this,
            &TFrmWeb::WebBrowserCommandStateChange);
    connect(browser, &TEmbeddedWB::BeforeNavigate2, this, &TFrmWeb::WebBrowserBeforeNavigate2);
    connect(browser, &TEmbeddedWB::NavigateComplete2, this, &TFrmWeb::ArrivedOrGaveUp);
    // The engine learns a document's title after the navigation completes.
    connect(browser, &TEmbeddedWB::TitleChange, this, &TFrmWeb::RefreshPageInfo);
    connect(browser, &TEmbeddedWB::DocumentComplete, this, [this] { SetTabImageLevel(4); });
    connect(browser, &TEmbeddedWB::DocumentComplete, this, &TFrmWeb::DocumentComplete);
    connect(browser, &TEmbeddedWB::DocumentComplete, this, [this] {
        if (!m_sentTo.isEmpty())
            ArrivedOrGaveUp();
    });
    connect(browser, &TEmbeddedWB::CloseAgreed, this, &TFrmWeb::CloseAgreed);
    connect(browser, &TEmbeddedWB::CloseRefused, this, &TFrmWeb::CloseRefused);
    connect(browser, &TEmbeddedWB::WindowClosing, this, &QWidget::close);
    // A page that shows a dialog comes to the front first, so the dialog is seen over it.
    connect(browser, &TEmbeddedWB::DialogShowing, this, &TFrmWeb::ActivatePage);
    connect(browser, &TEmbeddedWB::PopupBlocked, m_popupBar, &TPopupBar::AddBlocked);
    connect(browser, &TEmbeddedWB::ShowNewWindow, this, [](QWebEnginePage *Page) {
        TEmbeddedWB *browser = TEmbeddedWB::OfPage(Page);
        if (auto *shown = browser ? qobject_cast<TFrmWeb *>(browser->parent()) : nullptr)
            shown->ActivatePage();
    });
}

// A load that failed is not a visit; the recorder leaves out internal pages itself.
void TFrmWeb::ConnectHistory()
{
    IHistoryRecorder *history = m_host.history;
    if (!history)
        return;
    QWebEnginePage *page = m_webBrowser->page();
    // Until a document names itself the engine gives its address as its title.
    const auto title = [page] {
        return page->title() == page->url().toDisplayString() ? QString() : page->title();
    };
    connect(page, &QWebEnginePage::loadFinished, this, [history, page, title](bool Ok) {
        if (Ok)
            history->RecordVisit(page->url(), title());
    });
    connect(page, &QWebEnginePage::titleChanged, this,
            [history, page, title] { history->RecordTitle(page->url(), title()); });
}

void TFrmWeb::NavigatePage(const QString &Address, bool NewWindow)
{
    m_webBrowser->Navigate2(Address, NewWindow ? TEmbeddedWB::navOpenInNewWindow : 0);
    // Only where the person sent the page: an address that a page's script asked for shows
    // once the engine shows its document, so that a page cannot put another site's address
    // over content of its own.
    if (!NewWindow)
        m_sentTo = Address.trimmed();
}

void TFrmWeb::ActivatePage()
{
    if (!m_subWindow) {
        // Pages fill the frame; their tabs, not window frames, show and close them.
        m_subWindow = new QMdiSubWindow(nullptr, Qt::FramelessWindowHint);
        m_subWindow->setWidget(this);
        connect(m_host.frame, &QMdiArea::subWindowActivated, this, &TFrmWeb::MdiChildActivated);
        m_host.frame->addSubWindow(m_subWindow);
    }
    m_subWindow->showMaximized();
    m_subWindow->setEnabled(true);
    m_host.frame->setActiveSubWindow(m_subWindow);
}

bool TFrmWeb::IsActive() const
{
    return m_subWindow && m_host.frame->currentSubWindow() == m_subWindow;
}

void TFrmWeb::MdiChildActivated(QMdiSubWindow *Window)
{
    // A null window means the application lost the focus: the pages keep their state.
    if (!Window)
        return;
    const bool active = Window == m_subWindow;
    // A page behind the one in front stays out of the keyboard's way round the window: the Tab
    // key, or a focused widget that hides, would give it the focus and so bring it to the front.
    m_subWindow->setEnabled(active);
    if (active && !m_formActive) {
        m_formActive = true;
        FormActivate();
    } else if (!active) {
        m_formActive = false;
    }
}

void TFrmWeb::FormActivate()
{
    FUiHandler->ActivePageChanged();
    if (HasDocument())
        FocusDocument();
}

void TFrmWeb::closeEvent(QCloseEvent *event)
{
    event->accept();
    deleteLater();
}

void TFrmWeb::FormDestroy()
{
    FUiHandler->GetTabHandler()->RemovePageTab(this);
}

bool TFrmWeb::TryBrowserCommand(void (TEmbeddedWB::*Command)())
{
    try {
        (m_webBrowser->*Command)();
        return true;
    } catch (...) {
        return false;
    }
}

bool TFrmWeb::PageGoBack()
{
    return TryBrowserCommand(&TEmbeddedWB::GoBack);
}

bool TFrmWeb::PageGoForward()
{
    return TryBrowserCommand(&TEmbeddedWB::GoForward);
}

bool TFrmWeb::PageStop()
{
    return TryBrowserCommand(&TEmbeddedWB::Stop);
}

bool TFrmWeb::PageRefresh()
{
    return TryBrowserCommand(&TEmbeddedWB::Refresh2);
}

QString TFrmWeb::GetPageTitle()
{
    if (m_webBrowser->HasDocument()) {
        const QString title = m_webBrowser->DocumentTitle();
        if (!title.isEmpty())
            FTitle = title;
    }
    return FTitle;
}

QString TFrmWeb::GetPageUrl()
{
    if (m_webBrowser->HasDocument())
        FUrl = m_webBrowser->DocumentUrl();
    return FUrl;
}

bool TFrmWeb::HasDocument() const
{
    return m_webBrowser->HasDocument();
}

QString TFrmWeb::DocumentTitle() const
{
    return m_webBrowser->DocumentTitle();
}

QString TFrmWeb::DocumentUrl() const
{
    return m_webBrowser->DocumentUrl();
}

QString TFrmWeb::ActivityText() const
{
    return m_webBrowser->ActivityText();
}

bool TFrmWeb::CanGoBack() const
{
    return m_webBrowser->CanGoBack();
}

bool TFrmWeb::CanGoForward() const
{
    return m_webBrowser->CanGoForward();
}

QByteArray TFrmWeb::SavedHistory() const
{
    return m_webBrowser->SavedHistory();
}

void TFrmWeb::RestoreHistory(const QByteArray &History)
{
    m_webBrowser->RestoreHistory(History);
}

TIETravelLog TFrmWeb::TravelLog() const
{
    TIETravelLog log;
    log.SetWebbrowser(m_webBrowser);
    return log;
}

void TFrmWeb::WhenLoaded(QObject *Context, const std::function<void()> &Then)
{
    if (m_webBrowser->IsLoading())
        connect(this, &TFrmWeb::DocumentComplete, Context, Then, Qt::SingleShotConnection);
    else
        Then();
}

void TFrmWeb::FocusDocument()
{
    m_webBrowser->setFocus();
}

void TFrmWeb::AskToClose()
{
    m_webBrowser->AskToClose();
}

bool TFrmWeb::IsAskingToLeave() const
{
    return m_webBrowser->IsAskingToLeave();
}

void TFrmWeb::ApplyDownloadOptions()
{
    for (int flags : m_host.config->DownloadOptionSteps(m_webBrowser->DownloadOptions()))
        m_webBrowser->SetDownloadOptions(flags);
}

QString TFrmWeb::ShownAddress()
{
    return m_sentTo.isEmpty() ? GetPageUrl() : m_sentTo;
}

void TFrmWeb::ArrivedOrGaveUp()
{
    m_sentTo.clear();
    RefreshPageInfo();
}

void TFrmWeb::RefreshPageInfo()
{
    const QString Title = GetPageTitle();
    QString Address = ShownAddress();
    // The title goes to the tab and, for the active page, the main window's caption; the page's
    // own frame keeps none, which would have the frame rewrite that caption.
    FUiHandler->GetTabHandler()->SetPageTabCaption(this, Title);
    // A hidden address empties the box rather than leave another page's address in it.
    if (IsActive())
        FUiHandler->SetAddressText(PageRules::FilterDisplayAddress(Address) ? Address : QString());
}

void TFrmWeb::SetTabImageLevel(int Level)
{
    if (Level == FTabImage)
        return;
    FTabImage = Level;
    FUiHandler->GetTabHandler()->SetPageTabImage(this, Level);
}

void TFrmWeb::WebBrowserStatusTextChange(const QString &Text)
{
    if (IsActive())
        FUiHandler->SetStatusText(Text);
}

void TFrmWeb::WebBrowserProgressChange(int Progress, int ProgressMax)
{
    FProgress = Progress;
    if (IsActive())
        FUiHandler->SetProgress(Progress);
    SetTabImageLevel(PageRules::TabImageLevel(Progress, ProgressMax));
}

void TFrmWeb::WebBrowserCommandStateChange(TCommandState Command, bool Enable)
{
    if (IsActive())
        FUiHandler->CommandStateChanged(Command, Enable);
}

void TFrmWeb::WebBrowserBeforeNavigate2()
{
    // A window that a script opened without a tool bar goes at its first navigation; closing
    // only schedules the destruction, so the page stays valid for the rest of this handler.
    if (m_webBrowser->ToolBar() == 0)
        close();
    RefreshPageInfo();
}

QWebEnginePage *TFrmWeb::WebBrowserNewWindow2()
{
    TFrmWeb *page = m_host.shell->OpenPage(QStringLiteral("about:blank"), false);
    return page->WebBrowser()->Application();
}

bool TFrmWeb::WebBrowserTranslateAccelerator(QKeyEvent *Msg)
{
    IPageShell *shell = m_host.shell;
    // Ctrl+N alone: with Shift it is the window's key for a private window.
    const QKeyCombination blank(Qt::ControlModifier, Qt::Key_N);
    if (Msg->keyCombination() == blank) {
        // Handed on after this key event, as a key posted to the main window would arrive.
        if (Msg->type() == QEvent::KeyPress)
            QTimer::singleShot(0, this, [shell] { shell->RunCommand(TCommandId::Ac_Blank); });
        return true;
    }
    // The engine keeps the edit keys for the document; outside a text field Ctrl+Z is the
    // shell's undo, which reopens the last closed page.
    const QKeyCombination undo(Qt::ControlModifier, Qt::Key_Z);
    if (Msg->type() == QEvent::KeyPress && Msg->keyCombination() == undo) {
        // The answer may come as the page goes, when the shell is going too: then it is dropped.
        const QPointer<TFrmWeb> self(this);
        m_webBrowser->QueryFocusEditable([self, shell](bool Editable) {
            if (self && !Editable)
                shell->RunCommand(TCommandId::Ac_UnDo);
        });
    }
    return false;
}

bool TFrmWeb::WebBrowserDrop(const QMimeData *Data)
{
    QString dropped;
    if (Data->hasUrls() && !Data->urls().isEmpty())
        dropped = Data->urls().constFirst().toString();
    else if (Data->hasText())
        dropped = Data->text();
    else
        return false;
    // Taken even when it names no address: the person hears why from the error report.
    ErrorReport::Guard([&] { NavigatePage(dropped, true); });
    return true;
}
