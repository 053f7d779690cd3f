#include "platform/browser/TWebPage.h"

TWebPage::TWebPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
{
}

bool TWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool)
{
    // Frames are reported like the top-level document; no navigation is ever refused here.
    Q_EMIT NavigationRequested(url);
    return true;
}
