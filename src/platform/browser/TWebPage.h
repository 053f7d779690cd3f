#pragma once

#include "platform/browser/ScriptDialogs.h"

#include <QWebEnginePage>

#include <optional>

// What a page downloaded by itself since the person last took it somewhere or acted on it.
struct TPageDownloads
{
    int started = 0;
    // Whether the person lets it download more; none until they were asked.
    std::optional<bool> moreAllowed;
};

// The engine page behind a TEmbeddedWB: reports every navigation before it starts, remembers
// whether the window was asked for without a tool bar (a script's dialog-like pop-up), and shows
// the page's script dialogs in Chinese, after asking its host to bring the page to the front.
class TWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    TWebPage(QWebEngineProfile *profile, QObject *parent);

    // 0 for a window that a page script opened without a tool bar, 1 otherwise.
    int ToolBar() const { return m_toolBar; }
    void SetToolBar(int toolBar) { m_toolBar = toolBar; }

    // Whether the person is being asked right now if the page may be left.
    bool IsAskingToLeave() const { return m_askingToLeave; }
    // The window that the page's questions belong to.
    QWidget *DialogParent() const;
    // How the page's script dialogs are shown, and whether the person stopped them.
    TScriptDialogs &ScriptDialogs() { return m_dialogs; }
    // What the page may download without being asked: before a second download of its own
    // the person is asked, once.
    TPageDownloads &Downloads() { return m_downloads; }
    // The person takes the page somewhere: what they stopped or allowed it before starts anew.
    void PersonNavigates();
    // The person pressed a key or a button on the page, as they do to start a download: the
    // page may start one again without asking. What they answered about more stays.
    void PersonActed() { m_downloads.started = 0; }

Q_SIGNALS:
    void NavigationRequested(const QUrl &Url);
    // A script dialog is about to be shown: its page should be the one in front.
    void DialogRequested();
    // The person chose to stay on a page that asked before being left.
    void LeaveRefused();
    // A document from the network was asked for while the program works offline; a page that
    // says so should show, with a button that leads to GoOnline.
    void RefusedOffline(const QUrl &Url, const QUrl &GoOnline);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    bool AskToLeave();
    bool RefuseOffline(const QUrl &Url);
    void GoOnline();

    TScriptDialogs m_dialogs;
    TPageDownloads m_downloads;
    int m_toolBar = 1;
    bool m_askingToLeave = false;
    QUrl m_refusedOffline;
    // Where the refused page's button leads: it carries a secret that no other page can read
    // from ours, so that only a click on that button takes the program online.
    QUrl m_goOnline;
};
