#include "platform/browser/BrowserProfile.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

BrowserProfile::BrowserProfile()
    : m_profile(std::make_unique<QWebEngineProfile>(QStringLiteral("Korvani")))
{
    QWebEngineSettings *settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
}

BrowserProfile::~BrowserProfile() = default;
