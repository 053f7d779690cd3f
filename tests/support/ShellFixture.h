#pragma once

#include "app/window/U_FrmMain.h"
#include "app/windows/BrowserWindows.h"
#include "page/U_WebForm.h"
#include "page/userconfig/U_UserConfig.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/history/THistoryStore.h"
#include "platform/shell/InternetSettings.h"

#include <QAction>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

class TDesktopNotifications;
class TEmbeddedWB;
class TGauge;
class TIEAddress;
class TPageTabStrip;
class TStatusBar;
class QWebEngineUrlRequestInterceptor;

// The real main window on the real engine, shown and active with its first blank page loaded,
// plus the handles a test needs to look at it as a user would. Its settings, content options,
// favorites folder and history are its own, in a temporary folder.
class ShellFixture
{
public:
    // FavoritesPath empty: a favorites folder in the fixture's own temporary folder. Without
    // Notifications, the pages' notifications are shown nowhere.
    explicit ShellFixture(const QString &favoritesPath = QString(),
                          TDesktopNotifications *notifications = nullptr);
    ~ShellFixture();

    TFrmMain &Main() { return *m_main; }
    // The program's windows around Main, which open its private windows.
    TBrowserWindows &Windows() { return *m_windows; }
    InternetSettings &Settings() { return m_settings; }
    const TUserConfig &Config() const { return m_config; }
    QString FavoritesPath() const { return m_favoritesPath; }
    THistoryStore &History() { return *m_history; }
    QString DesktopPath() const { return m_files.filePath(QStringLiteral("Desktop")); }
    QString OpenPagesRecordPath() const { return m_files.filePath(QStringLiteral("open-pages")); }
    // What the fixture's window was made with, for a second window over the same folders.
    TShellServices Services();
    TPageTabStrip *Tabs() const;
    TIEAddress *AddressBox() const;
    TGauge *Gauge() const;
    TStatusBar *StatusBar() const;
    QAction *Action(const char *name) const;
    TFrmWeb *PageOfTab(int index) const;

    // Types Address into the address box over what it shows, as a person does; Enter is left
    // to the test.
    void TypeAddress(const QString &Address);

    // Opens the menu bar's menu with this caption by clicking it, then clicks its entry, as a
    // person does with the mouse. False when either cannot be found or shown.
    bool ChooseFromMenu(const QString &menuCaption, const QString &entry);

    // Clicks the page's document at Point (in the browser's coordinates) through the window, as
    // the mouse does, until the script Done says true in the page. A click reaches the document
    // only once the engine has drawn it, so the first may go nowhere.
    bool ClickInPage(TFrmWeb *page, const QPoint &point, const QString &done);

    // A file in the fixture's own temporary folder.
    QUrl WriteFile(const QString &name, const QByteArray &content) const;

    // Loads a page file with this title and body into the page in front and returns that page.
    TFrmWeb *LoadTitled(const QString &title, const QByteArray &body = "<p>words</p>");
    // Navigates the page and waits for the engine to finish it.
    static bool LoadAndWait(TFrmWeb *page, const QString &address);
    static bool WaitForLoad(TFrmWeb *page);
    // Runs a script in the page's document and waits for its result.
    static QVariant RunScript(TFrmWeb *page, const QString &script);

private:
    TDesktopNotifications *m_notifications;
    QTemporaryDir m_files;
    InternetSettings m_settings;
    TUserConfig m_config;
    QString m_favoritesPath;
    std::unique_ptr<THistoryStore> m_history;
    std::unique_ptr<QWebEngineUrlRequestInterceptor> m_loopbackOnly;
    std::unique_ptr<BrowserProfile> m_profile;
    std::unique_ptr<TFrmMain> m_main;
    std::unique_ptr<TBrowserWindows> m_windows;
};
