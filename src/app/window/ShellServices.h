#pragma once

#include <QString>

class InternetSettings;
class QWebEngineProfile;
class TDesktopNotifications;
class THistoryStore;
class TUserConfig;

// How long the window puts off work that would otherwise come at a bad moment, in
// milliseconds. Tests shorten them, so as not to sit them out.
struct TShellDelays
{
    // After the first page's document is complete, before the rest of the window is made: the
    // page's first frame comes first.
    int firstPagePaintMs = 200;
    // After the open pages change, before their record is written: a burst is written once.
    int openPagesRecordMs = 500;
    // After the favorites folder changes, before the address box's index reads it again: a
    // burst of changes, as an import or a folder moved in, is read once when it has passed.
    int favoritesIndexMs = 500;
    // After the last page closed, before its freed memory goes back to the system: long enough
    // for the engine to have let go of a closed page's views, frames and renderer.
    int freedMemoryMs = 3000;
};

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
    TShellDelays delays;
};
