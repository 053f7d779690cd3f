#pragma once

#include "app/window/ShellServices.h"
#include "platform/browser/BrowserProfile.h"

#include <QObject>
#include <QStringList>

#include <memory>

class TFrmMain;

// A main window on a profile of its own that keeps nothing: no history, no cache or cookies on
// disk, no record of its open pages for after a crash, and no desktop notifications; its closed
// pages go with it. The favorites and the settings are those of the program's window.
class TPrivateWindow : public QObject
{
    Q_OBJECT

public:
    // Opens the pages (a blank page for none) in a new private window in front of the others.
    TPrivateWindow(const TShellServices &Shared, const QStringList &Addresses, QObject *parent);
    ~TPrivateWindow() override;

    TFrmMain &Window() const { return *m_window; }

private:
    static TShellServices PrivateServices(const TShellServices &Shared, QWebEngineProfile *Profile);

    // Made first and gone last: the window's pages must not outlive it.
    BrowserProfile m_profile{BrowserProfile::Storage::OffTheRecord};
    std::unique_ptr<TFrmMain> m_window;
};
