#pragma once

#include <QWebEnginePage>

// The engine page behind a TEmbeddedWB: reports every navigation before it starts and remembers
// whether the window was asked for without a tool bar (a script's dialog-like pop-up).
class TWebPage : public QWebEnginePage
{
    Q_OBJECT

public:
    TWebPage(QWebEngineProfile *profile, QObject *parent);

    // 0 for a window that a page script opened without a tool bar, 1 otherwise.
    int ToolBar() const { return m_toolBar; }
    void SetToolBar(int toolBar) { m_toolBar = toolBar; }

Q_SIGNALS:
    void NavigationRequested(const QUrl &Url);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;

private:
    int m_toolBar = 1;
};
