#include "platform/browser/TEmbeddedWB.h"

#include "core/AddressInterpreter.h"
#include "core/DownloadControl.h"
#include "platform/browser/ConnectedState.h"
#include "platform/browser/ContentFilter.h"
#include "platform/browser/FullScreenView.h"
#include "platform/browser/TWebPage.h"
#include "platform/shell/ErrorReport.h"
#include "platform/shell/InternetSettings.h"

#include <QChildEvent>
#include <QDataStream>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QWebEngineHistory>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <utility>

// The page is created with the view as parent, which OfPage relies on to find the view from a
// page. SetDownloadOptions applies the defaults to the settings, the filter and the content script
// at once.
TEmbeddedWB::TEmbeddedWB(QWebEngineProfile *profile, const InternetSettings &Settings,
                         QWidget *parent)
    : QWebEngineView(parent),
      m_settings(Settings),
      m_page(new TWebPage(profile, this)),
      m_contentFilter(new ContentFilter(this)),
      m_downloadOptions(DownloadControl::PageDefault)
{
    setPage(m_page);
    m_page->setUrlRequestInterceptor(m_contentFilter);
    SetDownloadOptions(m_downloadOptions);
    setAcceptDrops(true);
    ConnectPage();
}

// Every signal to the host and every call into its callbacks goes through this, so what becomes of
// anything they throw is up to ErrorReport::Guard.
template<typename Emit> void TEmbeddedWB::Raise(Emit &&emitSignal)
{
    ErrorReport::Guard(std::forward<Emit>(emitSignal));
}

QString TEmbeddedWB::ActivityText() const
{
    // While loading, this is the text set at loadStarted; after a document has been shown, it is
    // the done text; before any document, it is empty.
    if (IsLoading())
        return m_loadingText;
    return m_hasDocument ? QStringLiteral("完成") : QString();
}

void TEmbeddedWB::ConnectPage()
{
    connect(m_page, &TWebPage::NavigationRequested, this,
            [this](const QUrl &url) { Raise([&] { Q_EMIT BeforeNavigate2(url); }); });
    connect(m_page, &QWebEnginePage::loadStarted, this, [this] {
        // The requested address is shown, since that is what the load is for.
        m_loadingText =
            QStringLiteral("正在打开网页 %1...").arg(m_page->requestedUrl().toDisplayString());
        Raise([&] { Q_EMIT StatusTextChange(m_loadingText); });
    });
    connect(m_page, &QWebEnginePage::loadProgress, this, [this](int percent) {
        // The engine may report 100 while pictures are still on their way: a page is done
        // only when its load finishes.
        if (IsLoading())
            percent = qMin(percent, 99);
        Raise([&] { Q_EMIT ProgressChange(percent * (ProgressMax / 100), ProgressMax); });
    });
    connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl &url) {
        // Any address change counts as having a document, which DocumentUrl, DocumentTitle,
        // Refresh2 and SavedHistory check. History may have changed, so back and forward are
        // reported again.
        m_hasDocument = true;
        Raise([&] { Q_EMIT NavigateComplete2(url); });
        ReportCommandStates();
    });
    connect(m_page, &QWebEnginePage::titleChanged, this,
            [this](const QString &title) { Raise([&] { Q_EMIT TitleChange(title); }); });
    connect(m_page, &QWebEnginePage::loadFinished, this, [this](bool) {
        // This runs whether the load succeeded or not. The loading text is cleared before
        // ActivityText is asked, so it gives the done text.
        m_hasDocument = true;
        m_loadingText.clear();
        // The engine reports no progress once a load is over: -1 empties the gauge.
        Raise([&] { Q_EMIT ProgressChange(-1, ProgressMax); });
        Raise([&] { Q_EMIT DocumentComplete(m_page->url()); });
        Raise([&] { Q_EMIT StatusTextChange(ActivityText()); });
        ReportCommandStates();
    });
    connect(m_page, &QWebEnginePage::linkHovered, this, [this](const QString &url) {
        // Leaving a link brings back what the page is doing, not a blank status.
        const QString text = url.isEmpty() ? ActivityText() : url;
        Raise([&] { Q_EMIT StatusTextChange(text); });
    });
    connect(m_page, &QWebEnginePage::newWindowRequested, this,
            &TEmbeddedWB::HandleNewWindowRequest);
    // Shown once the engine is done refusing the navigation.
    connect(
        m_page, &TWebPage::RefusedOffline, this,
        [this](const QUrl &Url, const QUrl &GoOnline) {
            // The refused address is kept as the shown one, so DocumentUrl reports it rather than
            // the data address.
            ShowStandIn(ConnectedState::RefusedPage(Url, GoOnline), Url.toDisplayString());
        },
        Qt::QueuedConnection);
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            &TEmbeddedWB::HandleFullScreenRequest);
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, [this] {
        // m_closeAsked is set only by AskToClose and cleared here. A close the host asked for is
        // answered with CloseAgreed; one the page asks for by itself is answered with
        // WindowClosing.
        if (std::exchange(m_closeAsked, false))
            Raise([&] { Q_EMIT CloseAgreed(); });
        else
            Raise([&] { Q_EMIT WindowClosing(); });
    });
    connect(m_page, &TWebPage::LeaveRefused, this, [this] {
        // A refusal to leave is reported only when the host asked to close; otherwise it is
        // dropped.
        if (std::exchange(m_closeAsked, false))
            Raise([&] { Q_EMIT CloseRefused(); });
    });
    connect(m_page, &TWebPage::DialogRequested, this,
            [this] { Raise([&] { Q_EMIT DialogShowing(); }); });
}

void TEmbeddedWB::ReportCommandStates()
{
    Raise([&] { Q_EMIT CommandStateChange(TCommandState::NavigateForward, CanGoForward()); });
    Raise([&] { Q_EMIT CommandStateChange(TCommandState::NavigateBack, CanGoBack()); });
}

void TEmbeddedWB::HandleFullScreenRequest(QWebEngineFullScreenRequest Request)
{
    // A request that matches the present state is ignored: a request to turn on while a full
    // screen view exists, or to turn off while none does.
    if (Request.toggleOn() == !m_fullScreen.isNull())
        return;
    Request.accept();
    if (Request.toggleOn())
        m_fullScreen = new TFullScreenView(this);
    else
        m_fullScreen->GiveBack();
}

QWebEnginePage *TEmbeddedWB::NewWindow() const
{
    // With no callback set, there is no new window.
    return m_newWindow ? m_newWindow() : nullptr;
}

void TEmbeddedWB::HandleNewWindowRequest(QWebEngineNewWindowRequest &request)
{
    const bool asked = request.isUserInitiated();
    // Only windows a script opened without the person's action are counted, and each one past
    // MaxScriptWindowsPerTab is refused.
    if (!asked && ++*m_scriptWindows > MaxScriptWindowsPerTab) {
        RefusePopup(request.requestedUrl());
        return;
    }
    QWebEnginePage *ppDisp = nullptr;
    Raise([&] { ppDisp = NewWindow(); });
    // If the host declined or gave no page, the request is left unopened.
    if (!ppDisp)
        return;
    if (auto *target = qobject_cast<TWebPage *>(ppDisp)) {
        // Only a script's own dialog-like window closes itself: one that a click opened is a
        // page the person asked for.
        const bool dialog = request.destination() == QWebEngineNewWindowRequest::InNewDialog;
        // Toolbar 0 goes to a dialog a script opened on its own, and 1 to everything else.
        // Example: a click that opens a dialog window gets 1.
        target->SetToolBar(dialog && !asked ? 0 : 1);
    }
    // A view opened by script gets this view's m_scriptWindows, so windows opened from it go on
    // being counted with this one's.
    if (TEmbeddedWB *opened = OfPage(ppDisp); opened && !asked)
        opened->m_scriptWindows = m_scriptWindows;
    request.openIn(ppDisp);
    const bool window = request.destination() == QWebEngineNewWindowRequest::InNewDialog
        || request.destination() == QWebEngineNewWindowRequest::InNewWindow;
    // Only windows and dialogs the person asked for raise ShowNewWindow; tabs and script-opened
    // windows do not.
    if (asked && window)
        Raise([&] { Q_EMIT ShowNewWindow(ppDisp); });
}

void TEmbeddedWB::RefusePopup(const QUrl &Url)
{
    // Each refused window is reported. Once the count passes MaxScriptWindowsPerTab plus
    // MaxRefusedPopupsListed, the page's window opening from scripts is turned off.
    Raise([&] { Q_EMIT PopupBlocked(Url); });
    // Past that many a flood goes on being refused by the engine itself, which then spends no
    // window on each (nor tells of them).
    if (*m_scriptWindows > MaxScriptWindowsPerTab + MaxRefusedPopupsListed)
        m_page->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
}

void TEmbeddedWB::Navigate2(const QString &URL, int Flags)
{
    using AddressInterpreter::Interpretation;
    const Interpretation meant = AddressInterpreter::Interpret(URL, m_settings.AddressOptions());
    // An address that interprets to nothing is an error for the caller rather than a blank load.
    if (meant.kind == Interpretation::Kind::Empty)
        throw ShellError(QStringLiteral("没有可以打开的地址。"));
    TEmbeddedWB *target = this;
    if (Flags & navOpenInNewWindow) {
        QWebEnginePage *ppDisp = NewWindow();
        // With navOpenInNewWindow, the navigation is dropped silently when the host gives no
        // window or the page is not held by a TEmbeddedWB.
        target = ppDisp ? OfPage(ppDisp) : nullptr;
    }
    if (!target)
        return;
    // This is called on the view that will load, before the load starts.
    target->m_page->PersonNavigates();
    if (meant.kind == Interpretation::Kind::Address)
        target->m_page->load(meant.url);
    else
        target->ShowStandIn(AddressInterpreter::NotAnAddressPage(URL.trimmed()), URL.trimmed());
}

void TEmbeddedWB::ShowStandIn(const QString &Html, const QString &Address)
{
    m_standIn = StandInDocument{QUrl(QStringLiteral("data:text/html;charset=UTF-8,")
                                     + QString::fromLatin1(QUrl::toPercentEncoding(Html))),
                                Address};
    m_page->load(m_standIn.url);
}

void TEmbeddedWB::AskToClose()
{
    // The flag must be set before the request, because the page's answer comes back through
    // windowCloseRequested or LeaveRefused, which both read it.
    m_closeAsked = true;
    m_page->triggerAction(QWebEnginePage::RequestClose);
}

bool TEmbeddedWB::IsAskingToLeave() const
{
    return m_page->IsAskingToLeave();
}

TEmbeddedWB *TEmbeddedWB::OfPage(QWebEnginePage *Page)
{
    // Null when the page's parent is not a TEmbeddedWB.
    return qobject_cast<TEmbeddedWB *>(Page->parent());
}

bool TEmbeddedWB::CanGoBack() const
{
    return m_page->history()->canGoBack();
}

bool TEmbeddedWB::CanGoForward() const
{
    return m_page->history()->canGoForward();
}

void TEmbeddedWB::GoBack()
{
    // With nowhere to go, the caller gets a ShellError rather than nothing happening; GoForward
    // does the same.
    if (!CanGoBack())
        throw ShellError(QStringLiteral("没有可以后退的网页。"));
    m_page->triggerAction(QWebEnginePage::Back);
}

void TEmbeddedWB::GoForward()
{
    if (!CanGoForward())
        throw ShellError(QStringLiteral("没有可以前进的网页。"));
    m_page->triggerAction(QWebEnginePage::Forward);
}

void TEmbeddedWB::Stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void TEmbeddedWB::Refresh2()
{
    // Before any document there is nothing to reload.
    if (!m_hasDocument)
        throw ShellError(QStringLiteral("没有可以刷新的网页。"));
    m_page->triggerAction(QWebEnginePage::Reload);
}

QString TEmbeddedWB::DocumentTitle() const
{
    return m_hasDocument ? m_page->title() : QString();
}

QByteArray TEmbeddedWB::SavedHistory() const
{
    if (!m_hasDocument || (!m_standIn.url.isEmpty() && m_page->url() == m_standIn.url))
        return {};
    QByteArray history;
    QDataStream stream(&history, QIODevice::WriteOnly);
    // The whole back and forward list is written with QDataStream, the form RestoreHistory reads
    // back.
    stream << *m_page->history();
    return history;
}

void TEmbeddedWB::RestoreHistory(const QByteArray &History)
{
    QDataStream stream(History);
    stream >> *m_page->history();
}

QString TEmbeddedWB::DocumentUrl() const
{
    if (!m_hasDocument)
        return QString();
    if (!m_standIn.url.isEmpty() && m_page->url() == m_standIn.url)
        return m_standIn.address;
    return m_page->url().toDisplayString();
}

void TEmbeddedWB::SetDownloadOptions(int Flags)
{
    using namespace DownloadControl;
    // Stored first, because UpdateContentScript reads m_downloadOptions.
    m_downloadOptions = Flags;
    m_contentFilter->SetFlags(Flags);
    QWebEngineSettings *settings = m_page->settings();
    // Images load only with DLCTL_DLIMAGES. Scripts run unless DLCTL_NO_SCRIPTS is set, plugins
    // run unless either ActiveX flag is set, and sound plays only with DLCTL_BGSOUNDS.
    settings->setAttribute(QWebEngineSettings::AutoLoadImages, Flags & DLCTL_DLIMAGES);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, !(Flags & DLCTL_NO_SCRIPTS));
    settings->setAttribute(QWebEngineSettings::PluginsEnabled,
                           !(Flags & (DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS)));
    m_page->setAudioMuted(!(Flags & DLCTL_BGSOUNDS));
    UpdateContentScript();
}

void TEmbeddedWB::UpdateContentScript()
{
    // The engine loads <object> and <embed> as frames, and a request filter cannot tell an
    // audio request from a video one; a script in the application's own world takes such
    // elements, or their sources, out of each new document before they load.
    using namespace DownloadControl;
    static const QString name = QStringLiteral("korvani-content-options");
    QWebEngineScriptCollection &scripts = m_page->scripts();
    // The old script is removed each time, so changed options never leave two scripts running.
    for (const QWebEngineScript &old : scripts.find(name))
        scripts.remove(old);
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    const bool noActivex = m_downloadOptions & (DLCTL_NO_RUNACTIVEXCTLS | DLCTL_NO_DLACTIVEXCTLS);
    const bool noJava = m_downloadOptions & DLCTL_NO_JAVA;
    const bool noVideo = !(m_downloadOptions & DLCTL_VIDEOS);
    const bool noSound = !(m_downloadOptions & DLCTL_BGSOUNDS);
    // With nothing to take out, no script is injected at all.
    if (!noActivex && !noJava && !noVideo && !noSound)
        return;
    // Injected at document creation in every frame, the script watches added nodes with a
    // MutationObserver, so elements are handled as the parser adds them. The four flags are
    // written into the call as literal true or false. Example: with DLCTL_VIDEOS unset, each video
    // loses autoplay, preload, src and its source children.
    QWebEngineScript script;
    script.setName(name);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QStringLiteral(R"(
        (function (noObjects, noJava, noVideo, noSound) {
            function isJava(e) {
                if (e.tagName === 'APPLET') return true;
                var type = (e.getAttribute('type') || '').toLowerCase();
                var classId = (e.getAttribute('classid') || '').toLowerCase();
                var source = (e.getAttribute('data') || e.getAttribute('src') ||
                              e.getAttribute('code') || '').toLowerCase();
                return type.indexOf('java') >= 0 || classId.indexOf('java:') === 0 ||
                       /\.(class|jar|jnlp)([?#]|$)/.test(source);
            }
            function silence(e) {
                e.autoplay = false;
                e.preload = 'none';
                e.removeAttribute('src');
                Array.from(e.querySelectorAll('source')).forEach(function (s) { s.remove(); });
            }
            function found(root, selector) {
                var all = root.matches && root.matches(selector) ? [root] : [];
                return all.concat(Array.from(root.querySelectorAll(selector)));
            }
            function sweep(root) {
                if (!root.querySelectorAll) return;
                found(root, 'object, embed, applet').forEach(function (e) {
                    if (noObjects || (noJava && isJava(e))) e.remove();
                });
                if (noVideo) found(root, 'video').forEach(silence);
                if (noSound) found(root, 'audio').forEach(silence);
                if (noSound) found(root, 'bgsound').forEach(function (e) { e.remove(); });
            }
            new MutationObserver(function (changes) {
                changes.forEach(function (change) { change.addedNodes.forEach(sweep); });
            }).observe(document, { childList: true, subtree: true });
        })(%1, %2, %3, %4))")
                             .arg(flag(noActivex), flag(noJava), flag(noVideo), flag(noSound)));
    scripts.insert(script);
}

// Example: focus on an input with no type counts as text and gives true, while a checkbox gives
// false and a read-only textarea gives false.
void TEmbeddedWB::QueryFocusEditable(const std::function<void(bool Editable)> &Answer)
{
    // Runs apart from the page's own scripts, so it works with scripts switched off. Focus in
    // a frame counts as editable: what the frame holds cannot be seen from here.
    static const QString script = QStringLiteral(R"(
        (function () {
            var e = document.activeElement;
            while (e && e.shadowRoot && e.shadowRoot.activeElement)
                e = e.shadowRoot.activeElement;
            if (!e) return false;
            if (e.isContentEditable || e.tagName === 'IFRAME' || e.tagName === 'FRAME')
                return true;
            if (e.readOnly || e.disabled) return false;
            if (e.tagName === 'TEXTAREA') return true;
            if (e.tagName !== 'INPUT') return false;
            return ['text', 'search', 'url', 'tel', 'email', 'password', 'number']
                .indexOf((e.type || 'text').toLowerCase()) >= 0;
        })())");
    // The answer comes later, through Answer, which runs under ErrorReport::Guard.
    m_page->runJavaScript(
        script, QWebEngineScript::ApplicationWorld,
        [Answer](const QVariant &result) { ErrorReport::Guard([&] { Answer(result.toBool()); }); });
}

void TEmbeddedWB::SavePage(const QString &Path, QWebEngineDownloadRequest::SavePageFormat Format,
                           QObject *Context,
                           const std::function<void(QWebEngineDownloadRequest *Download)> &Started)
{
    // The engine announces the save as a download of the profile that all pages share: the one
    // of this page is picked out.
    auto watch = std::make_shared<QMetaObject::Connection>();
    *watch = connect(m_page->profile(), &QWebEngineProfile::downloadRequested, Context,
                     [watch, page = QPointer<QWebEnginePage>(m_page),
                      Started](QWebEngineDownloadRequest *Download) {
                         if (!Download->isSavePageDownload() || Download->page() != page)
                             return;
                         disconnect(*watch);
                         Started(Download);
                     });
    m_page->save(Path, Format);
}

void TEmbeddedWB::SelectAll()
{
    // The engine selects in the focused frame only: with the focus elsewhere, the document's
    // body is selected from a script of our own, which works with scripts switched off too.
    if (focusProxy() && focusProxy()->hasFocus()) {
        m_page->triggerAction(QWebEnginePage::SelectAll);
        return;
    }
    m_page->runJavaScript(
        QStringLiteral("if (document.body) "
                       "document.getSelection().selectAllChildren(document.body);"),
        QWebEngineScript::ApplicationWorld);
}

int TEmbeddedWB::ToolBar() const
{
    return m_page->ToolBar();
}

bool TEmbeddedWB::event(QEvent *event)
{
    // The engine renders into a child widget that it may replace at any time; every such child
    // is watched so that keys and drops reach the host first.
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // Only widget children are watched, each with this view as its event filter.
        if (child->isWidgetType())
            child->installEventFilter(this);
    }
    return QWebEngineView::event(event);
}

bool TEmbeddedWB::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press or key press marks the person as acting before any other handling, including
    // keys the host takes.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
        m_page->PersonActed();
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return HandleKey(static_cast<QKeyEvent *>(event));
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return HandleDrag(event);
    default:
        return QWebEngineView::eventFilter(watched, event);
    }
}

bool TEmbeddedWB::HandleKey(QKeyEvent *event)
{
    bool Handled = false;
    // With no m_key set, or the host declining, the key goes on to the engine.
    Raise([&] { Handled = m_key && m_key(event); });
    if (Handled)
        event->accept();
    return Handled;
}

bool TEmbeddedWB::HandleDrag(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    if (event->type() != QEvent::Drop) {
        // Enter and move are always accepted, so a drop can follow; whether it is taken is decided
        // only at the drop.
        drop->acceptProposedAction();
        return true;
    }
    bool Accepted = false;
    Raise([&] { Accepted = m_drop && m_drop(drop->mimeData()); });
    if (Accepted)
        drop->acceptProposedAction();
    else
        drop->ignore();
    // The result is true in every case, so the engine never handles a drag or drop itself.
    return true;
}

// Drags over the view itself take the same path as those over its children.
void TEmbeddedWB::dragEnterEvent(QDragEnterEvent *event)
{
    HandleDrag(event);
}

void TEmbeddedWB::dragMoveEvent(QDragMoveEvent *event)
{
    HandleDrag(event);
}

void TEmbeddedWB::dropEvent(QDropEvent *event)
{
    HandleDrag(event);
}
