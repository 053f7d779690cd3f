#pragma once

#include "app/menus/CommandTable.h"
#include "app/window/ShellServices.h"
#include "interfaces/IPageShell.h"
#include "interfaces/U_PublicInterface.h"

#include <QMainWindow>
#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class QMdiArea;
class QMenu;
class QToolBar;
class QToolButton;
class TApplicationCommands;
class TAddressBar;
class TCrashRecovery;
class TFavoritesCommands;
class TFavoritesMenu;
class TFrmWeb;
class TGauge;
class TIEAddress;
class TNavigationCommands;
class TNoticeBar;
class TPageList;
class TPageTabStrip;
class TTabStripBar;
class TMainStatusBar;
class TUndoMenu;
namespace RepaintPacing {
class THold;
}

// The main window: the frame around every page, with its tool bars, address bar, page tab strip
// and status bar. It builds and wires the parts that do the work (the page list, the command
// groups, the favorites menu), keeps the shared controls in step with the active page, and is
// the shell that pages talk to through IMainUiHandler and IPageShell; their tabs are the page
// list's.
class TFrmMain : public QMainWindow, public IMainUiHandler, public IPageShell
{
    Q_OBJECT

public:
    static constexpr auto Caption = "Korvani2007";
    // Its place and size before it is maximized, kept where nothing maximizes windows.
    static constexpr QRect NormalGeometry{108, 126, 843, 480};

    explicit TFrmMain(const TShellServices &Services, QWidget *parent = nullptr);
    ~TFrmMain() override;

    // The pages to open at the first show instead of the blank page: the command line's.
    void SetStartPages(const QStringList &Addresses) { m_startPages = Addresses; }
    // Pages asked for from outside the window (the command line, a later start of the
    // program): the first in front, the rest behind it; with none, a blank page. Bookmarklets
    // among them run nowhere: the person is told once.
    void OpenRequestedPages(const QStringList &Addresses);

    // True once the side bar's commands are in place: they come after the first page, which
    // must not wait for them.
    bool IsComplete() const { return m_complete; }

    TFrmWeb *ActivePage() const;
    int ShownPageCount() const;
    // Un-minimizes the window and asks for it in front of the others, with the keyboard.
    void BringToFront();
    // A window on a profile that keeps nothing, whose pages leave no trace on the disk.
    bool IsPrivate() const;
    // Opens the pages in a new private window; a private window asks the window that opened it.
    void OpenPrivateWindow(const QStringList &Addresses);
    // This window's pages and those of its private windows, in the order quitting asks them.
    QList<TFrmWeb *> PagesOfEveryWindow() const;
    // Quitting from this window asks these pages instead of its own.
    void SetQuitPages(std::function<QList<TFrmWeb *>()> Pages);
    IPageUndoList *UndoList() const;
    TFavoritesMenu *FavoritesMenu() const;

    // IMainUiHandler
    void ActivePageChanged() override;
    void SetProgress(int Value) override;
    void SetAddressText(const QString &Address) override;
    void SetStatusText(const QString &Text) override;
    void CommandStateChanged(TCommandState Command, bool Enabled) override;
    IPageTabHandler *GetTabHandler() override;

    int PageTabCount() const;

    // IPageShell
    TFrmWeb *OpenPage(const QString &Address, bool Activate) override;
    void RunCommand(TCommandId Command) override;

    void setVisible(bool Visible) override;

Q_SIGNALS:
    // The window closed, its pages having agreed.
    void Closed();
    void PrivateWindowRequested(const QStringList &Addresses);

protected:
    // Closing the window quits, once every page agrees.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormShow();
    void KeepAskedState();
    void CompleteWindow();
    void AssignPictures();
    void CreateMenus();
    void CreateCoolBar();
    void CreateAddressBar();
    void CreateTabStrip();
    void CreateStatusBar();
    void CreatePageArea();
    void CreatePageListAndCommands();

    // "<page title> - Korvani2007", or the product alone with no page or an untitled one.
    void ShowCaptionOf(TFrmWeb *Page);
    void ShowNoPage();
    void RefuseOutsideScripts(int Count);
    // A page's notification was clicked: its page comes in front, and the window with it.
    void ShowNotifyingPage(const QUrl &Origin);

    TShellServices m_services;
    TCommands m_commands;
    QMenu *pmnBack = nullptr;
    QMenu *pmnForward = nullptr;
    TUndoMenu *m_undoMenu = nullptr;

    QMdiArea *MdiClient = nullptr;
    TNoticeBar *m_recoveryBar = nullptr;
    QToolBar *tblMainToolBar = nullptr;
    QToolButton *m_siteButton = nullptr;
    TAddressBar *tblAddressBar = nullptr;
    TIEAddress *cobAddress = nullptr;
    QToolButton *btnAddress = nullptr;
    TTabStripBar *CoolBarPageControl = nullptr;
    TPageTabStrip *PageControl = nullptr;
    TMainStatusBar *StatusBar = nullptr;
    TGauge *FGauge = nullptr;

    TPageList *m_pages = nullptr;
    TNavigationCommands *m_navigation = nullptr;
    TApplicationCommands *m_application = nullptr;
    TFavoritesCommands *m_favorites = nullptr;
    TCrashRecovery *m_recovery = nullptr;
    bool m_shownOnce = false;
    // The progress of the first page is painted once that page is.
    std::unique_ptr<RepaintPacing::THold> m_firstPageRepaints;
    bool m_complete = false;
    QStringList m_startPages;
};
