#pragma once

#include "platform/shell/FreedMemory.h"

#include <QMainWindow>
#include <QWebEngineProfile>

class QTabWidget;
class QUrl;
class QWebEngineView;

// The yardstick of the benchmarks under a display: a window with a tab of a plain Qt WebEngine
// view for each page, on a profile kept on disk as Korvani's is. Handing back, it gives what
// closed pages freed back to the system as Korvani does, which shows what the engine itself keeps.
class TBareWindow
{
public:
    explicit TBareWindow(bool HandingBack);

    QMainWindow &Window() { return m_window; }
    QTabWidget &Tabs() { return *m_tabs; }
    // A tab loading Url, after the others.
    QWebEngineView *Add(const QUrl &Url);
    // Takes the view's tab away and the view with it.
    void Close(QWebEngineView *View);
    // Maximized from Korvani's size before it is maximized: where no window manager maximizes
    // windows, both keep it, and compose, lay out and draw the same area.
    void Show();

private:
    // Named, so that cookies, cache and site data are kept on disk; it outlives the views.
    QWebEngineProfile m_profile;
    QMainWindow m_window;
    QTabWidget *m_tabs;
    const bool m_handingBack;
    TFreedMemory m_freedMemory;
};
