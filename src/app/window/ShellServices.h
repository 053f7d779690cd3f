#pragma once

#include <QString>

class InternetSettings;
class QWebEngineProfile;
class TDesktopNotifications;
class THistoryStore;
class TUserConfig;

// What the main window is given to work with, made by whoever creates it (the program, or a test
// over temporary folders). Each must outlive the window.
struct TShellServices
{
    QWebEngineProfile *profile = nullptr;
    TUserConfig *config = nullptr;
    InternetSettings *settings = nullptr;
    QString favoritesPath;
    // Where desktop shortcuts go; made when first needed.
    QString desktopPath;
    // Where pages record their visits and the history list reads them.
    THistoryStore *history = nullptr;
    // The record of the open pages that survives a crash; empty for none.
    QString openPagesRecord;
    // Shows the pages' notifications on the desktop; none keeps them off it.
    TDesktopNotifications *notifications = nullptr;
};
