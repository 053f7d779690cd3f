#pragma once

#include <QWebEnginePage>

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

Q_SIGNALS:
    void NavigationRequested(const QUrl &Url);
    // A script dialog is about to be shown: its page should be the one in front.
    void DialogRequested();
    // The person chose to stay on a page that asked before being left.
    void LeaveRefused();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    bool AskToLeave();

    int m_toolBar = 1;
    bool m_askingToLeave = false;
};
