/*
 * Opens addresses passed in from outside the window, after dropping any bookmarklets. The person
 * is told how many were refused once Open has returned.
 */
#include "app/commands/RequestedPages.h"

#include "app/commands/FavoritesCommands.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "platform/shell/ErrorReport.h"

#include <QAction>

#include <QTimer>

TRequestedPages::TRequestedPages(const TCommands &Commands, TPageList &Pages, QWidget *Window)
    : QObject(Window), m_commands(Commands), m_pages(Pages), m_window(Window)
{
}

void TRequestedPages::Open(const QStringList &Addresses)
{
    QStringList pages = Addresses;
    const qsizetype refused = pages.removeIf(IsBookmarklet);
    // The zero-delay timer shows the message after the requested pages have opened.
    if (refused > 0)
        QTimer::singleShot(0, this, [this, refused] { RefuseOutsideScripts(int(refused)); });
    // A blank page opens when nothing was asked for, or when everything was refused and no page
    // shows. For example, one bookmarklet with two pages already shown opens nothing.
    if (pages.isEmpty() && (Addresses.isEmpty() || m_pages.ShownPageCount() == 0)) {
        m_commands[TCommandId::Ac_Blank]->trigger();
        return;
    }
    m_pages.OpenPages(pages);
}

void TRequestedPages::RefuseOutsideScripts(int Count)
{
    ErrorReport::Tell(m_window,
                      QStringLiteral("另一个程序要求在当前网页中运行 %1 个脚本地址（javascript:），"
                                     "Korvani 已拒绝，没有运行。\n"
                                     "书签工具只能从您自己的收藏夹中运行。")
                          .arg(Count));
}
