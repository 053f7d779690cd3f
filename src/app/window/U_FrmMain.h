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
class TActivePageDisplay;
class TCommandGroups;
class TAddressBar;
class TCrashRecovery;
class TFavoritesMenu;
class TFrmWeb;
class TMainToolBar;
class TGauge;
class TIEAddress;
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
    // This window's pages in the order closing it asks them.
    QList<TFrmWeb *> PagesInClosingOrder() const;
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
    // 隐私窗口 was chosen: a private window with these pages (none for a blank one).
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
    void CreateActivePageDisplay();
    void CreatePageListAndCommands();

    TShellServices m_services;
    TCommands m_commands;
    QMenu *pmnBack = nullptr;
    QMenu *pmnForward = nullptr;
    TUndoMenu *m_undoMenu = nullptr;

    QMdiArea *MdiClient = nullptr;
    TNoticeBar *m_recoveryBar = nullptr;
    TMainToolBar *tblMainToolBar = nullptr;
    QToolButton *m_siteButton = nullptr;
    TAddressBar *tblAddressBar = nullptr;
    TIEAddress *cobAddress = nullptr;
    QToolButton *btnAddress = nullptr;
    TTabStripBar *CoolBarPageControl = nullptr;
    TPageTabStrip *PageControl = nullptr;
    TMainStatusBar *StatusBar = nullptr;
    TGauge *FGauge = nullptr;
    std::unique_ptr<TActivePageDisplay> m_display;

    TPageList *m_pages = nullptr;
    std::unique_ptr<TCommandGroups> m_groups;
    TCrashRecovery *m_recovery = nullptr;
    bool m_shownOnce = false;
    // The progress of the first page is painted once that page is.
    std::unique_ptr<RepaintPacing::THold> m_firstPageRepaints;
    bool m_complete = false;
    QStringList m_startPages;
};
