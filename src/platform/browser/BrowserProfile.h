#pragma once

#include <QString>

#include <memory>

class QWebEngineProfile;

// The engine profile that the pages of a window share: cookies, cache and site data kept in the
// user's data directory, or, for a private window, in memory alone. It must outlive every page.
class BrowserProfile
{
public:
    enum class Storage { OnDisk, OffTheRecord };

    explicit BrowserProfile(Storage Kind = Storage::OnDisk);
    ~BrowserProfile();

    QWebEngineProfile *Profile() const { return m_profile.get(); }

    // Removes every site data the profile keeps. Cookies and the cache go at once; local
    // storage, databases, service workers and the rest, which the engine holds open while it
    // runs, go when the profile is next made (the next start), or, off the record, with the
    // profile. False when that could not be arranged (the data folder cannot be written).
    static bool ClearSiteData(QWebEngineProfile *Profile);

private:
    std::unique_ptr<QWebEngineProfile> m_profile;
};
