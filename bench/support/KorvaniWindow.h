#pragma once

#include "app/window/U_FrmMain.h"
#include "page/userconfig/U_UserConfig.h"
#include "platform/browser/BrowserProfile.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/history/THistoryStore.h"
#include "platform/shell/InternetSettings.h"

#include <QStandardPaths>

// Korvani's main window over the services the program's entry gives it, in the data folders
// of the environment (a benchmark's temporary ones).
class TKorvaniWindow
{
public:
    TKorvaniWindow()
        : m_history(THistoryStore::DefaultPath(), m_settings.HistoryDays()),
          m_window({m_profile.Profile(), &UserConfig, &m_settings, FavoritesFolder::DefaultPath(),
                    QString(), &m_history,
                    QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                        + QStringLiteral("/open-pages"),
                    nullptr, TShellDelays()})
    {
    }

    TFrmMain &Window() { return m_window; }

private:
    BrowserProfile m_profile;
    InternetSettings m_settings{InternetSettings::DefaultFilePath()};
    THistoryStore m_history;
    TFrmMain m_window;
};
