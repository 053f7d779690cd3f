#pragma once

#include <QString>

#include <memory>

class QWebEngineProfile;

// The engine profile that every page of the shell shares: cookies, cache and site data kept in
// the user's data directory. It must outlive every page.
class BrowserProfile
{
public:
    BrowserProfile();
    ~BrowserProfile();

    QWebEngineProfile *Profile() const { return m_profile.get(); }

private:
    std::unique_ptr<QWebEngineProfile> m_profile;
};
