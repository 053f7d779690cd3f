#pragma once

#include <QPointer>
#include <QWidget>

class QBoxLayout;
class QWebEngineView;

// A page that asked for the whole screen (a video, a game): its view moves into a window of its
// own that fills the screen, until the page leaves full screen or the person presses Esc, and
// then goes back to its place. The view keeps its page all the while, so everything that asks
// the view about its page still gets the right one.
class TFullScreenView : public QWidget
{
    Q_OBJECT

public:
    // Takes View from its place in its parent's box layout; the window deletes itself when
    // it gives the view back.
    explicit TFullScreenView(QWebEngineView *View);

    // Puts the view back where it was, then goes.
    void GiveBack();

private:
    QWebEngineView *m_view;
    QPointer<QWidget> m_home;
    QPointer<QBoxLayout> m_homeLayout;
    int m_homeIndex = -1;
};
