#pragma once

#include <QKeySequence>
#include <QList>
#include <QObject>

#include <array>
#include <functional>

class QMainWindow;
class TCommands;
class TIEAddress;
class TPageList;
class TPageTabStrip;

// The keys every desktop browser has besides the menu's own: closing and opening pages, the
// address box, moving between tabs, zoom and full screen. They act on the window (also while a
// page has the keyboard) and leave a page's text fields their editing keys, which the engine
// keeps for itself.
class TKeyboardCommands : public QObject
{
    Q_OBJECT

public:
    // Zoom steps of a page, as other browsers take them.
    static constexpr std::array<double, 15> ZoomLevels{0.25, 0.33, 0.5, 0.67, 0.75, 0.8, 0.9, 1.0,
                                                       1.1,  1.25, 1.5, 1.75, 2.0,  2.5, 3.0};

    TKeyboardCommands(QMainWindow *Window, TCommands &Commands, TPageList &Pages,
                      TPageTabStrip *TabStrip, TIEAddress *AddressBox);

    // The zoom one step further from Factor, in or out; the same at either end.
    static double NextZoom(double Factor, int Step);

private:
    void Add(const QList<QKeySequence> &Keys, const std::function<void()> &Handler);
    void FocusAddress();
    void ShowTab(int Index);
    void StepTab(int Step);
    void Zoom(int Step);
    void SwitchFullScreen();

    QMainWindow *m_window;
    TPageList &m_pages;
    TPageTabStrip *PageControl;
    TIEAddress *cobAddress;
    bool m_maximizedBeforeFullScreen = false;
};
