#include "app/commands/ApplicationCommands.h"

#include "about/U_FrmAbout.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"

#include <QCoreApplication>
#include <QTimer>

TApplicationCommands::TApplicationCommands(const TCommands &Commands, TPageList &Pages,
                                           QWidget *Window)
    : QObject(Window), m_pages(Pages), m_window(Window)
{
    Commands.OnExecute(TCommandId::Ac_Quit, this, [this] { Ac_QuitExecute(); });
    Commands.OnExecute(TCommandId::Ac_About, this, [this] { Ac_AboutExecute(); });
}

void TApplicationCommands::Ac_QuitExecute()
{
    // Every page may ask first (typed form data); the pages then go with the window, not
    // recorded as closed.
    m_pages.AskPages(m_quitPages ? m_quitPages() : m_pages.PagesInClosingOrder(), [this] {
        m_quitAgreed = true;
        QCoreApplication::quit();
    });
}

void TApplicationCommands::CloseWindow()
{
    m_pages.AskPages(m_pages.PagesInClosingOrder(), [this] {
        m_quitAgreed = true;
        // Not from within the close event that asked: with no page to ask, this runs there,
        // where Qt takes no second close.
        QTimer::singleShot(0, m_window, [Window = m_window] { Window->close(); });
    });
}

void TApplicationCommands::Ac_AboutExecute()
{
    TAboutBox about(m_window);
    about.exec();
}
