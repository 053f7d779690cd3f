#pragma once

#include <QList>
#include <QObject>

#include <functional>

class QWidget;
class TCommands;
class TFrmWeb;
class TPageList;

// The program as a whole: quitting, once every page agrees, and the about box; and a window
// closing alone.
class TApplicationCommands : public QObject
{
    Q_OBJECT

public:
    TApplicationCommands(const TCommands &Commands, TPageList &Pages, QWidget *Window);

    // Whether every page agreed to quit: the window may then close.
    bool QuitAgreed() const { return m_quitAgreed; }
    // Closes the window alone, once every page of it agrees: a private window goes this way.
    void CloseWindow();
    // The pages that quitting asks, in order: those of every window, where there are others.
    // Without a handler, this window's.
    using TPagesHandler = std::function<QList<TFrmWeb *>()>;
    void SetQuitPagesHandler(TPagesHandler Handler) { m_quitPages = std::move(Handler); }

private:
    void Ac_QuitExecute();
    void Ac_AboutExecute();

    TPageList &m_pages;
    QWidget *m_window;
    TPagesHandler m_quitPages;
    bool m_quitAgreed = false;
};
