#include "platform/browser/BrowserProfile.h"

#include "platform/browser/KeptPages.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

const QString StorageName = QStringLiteral("Korvani");
// Left in the storage folder by a clearing that the engine's open files kept from finishing.
const QString ClearingLeft = QStringLiteral("site-data-to-clear");

QString StoragePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/QtWebEngine/") + StorageName;
}

// Finishes a clearing left for this start, before the engine opens any of the files.
std::unique_ptr<QWebEngineProfile> MakeProfile(BrowserProfile::Storage Kind)
{
    // A profile without a storage name keeps nothing on disk.
    if (Kind == BrowserProfile::Storage::OffTheRecord)
        return std::make_unique<QWebEngineProfile>();
    const QString storage = StoragePath();
    if (QFile::exists(QDir(storage).filePath(ClearingLeft)))
        QDir(storage).removeRecursively();
    auto profile = std::make_unique<QWebEngineProfile>(StorageName);
    profile->setPersistentStoragePath(storage);
    return profile;
}

} // namespace

BrowserProfile::BrowserProfile(Storage Kind) : m_profile(MakeProfile(Kind))
{
    QWebEngineSettings *settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    // A page file may come from anywhere (a download, a mail): it must not send anything to the
    // network. It does load the files beside it (a saved page's pictures, links between local
    // pages), which the engine allows only with file access on; the content filter keeps its
    // script from reading them.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
}

// Pages still kept for the engine's work go first: a page must not outlive its profile.
BrowserProfile::~BrowserProfile()
{
    TKeptPage::FinishAll(m_profile.get());
}

bool BrowserProfile::ClearSiteData(QWebEngineProfile *Profile)
{
    Profile->cookieStore()->deleteAllCookies();
    Profile->clearHttpCache();
    Profile->clearAllVisitedLinks();
    if (Profile->isOffTheRecord())
        return true; // the rest lives in memory, and goes with the profile
    const QString storage = Profile->persistentStoragePath();
    QDir().mkpath(storage);
    QFile mark(QDir(storage).filePath(ClearingLeft));
    return mark.open(QIODevice::WriteOnly);
}
