/*
 * Builds the main window in a fixed order and wires the page list, command groups, crash recovery
 * and active-page display to its controls. The controls come first because the display, page list
 * and command groups are handed pointers to them, and the history and undo menus come before the
 * main tool bar, which takes them as drop-downs. The first show, through setVisible, opens the
 * start pages, puts the pictures and favorites menu in place, and puts off the side bar's commands
 * until the first page has painted. After that, pages report through the IMainUiHandler methods,
 * which forward to the address box, gauge, status bar and commands.
 */
#include "app/window/U_FrmMain.h"

#include "app/commands/ApplicationCommands.h"
#include "app/commands/CommandGroups.h"
#include "app/commands/FavoritesCommands.h"
#include "app/commands/NavigationCommands.h"
#include "app/commands/RequestedPages.h"
#include "app/menus/HistoryMenus.h"
#include "app/menus/MainMenus.h"
#include "app/menus/TUndoMenu.h"
#include "app/notifications/PageNotifications.h"
#include "app/pages/PageList.h"
#include "app/suggestions/AddressSuggestionSource.h"
#include "app/window/ActivePageDisplay.h"
#include "app/window/AfterFirstPage.h"
#include "app/window/CrashRecovery.h"
#include "app/window/MainBars.h"
#include "app/window/TApplication.h"
#include "platform/controls/RepaintPacing.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TNoticeBar.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/history/THistoryStore.h"
#include "platform/shell/ErrorReport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineProfile>
#include <QWindow>

TFrmMain::TFrmMain(const TShellServices &Services, QWidget *parent)
    : QMainWindow(parent), m_services(Services), m_commands(this)
{
    setObjectName(QStringLiteral("FrmMain"));
    setGeometry(NormalGeometry);

    // Each Create call reads fields the earlier ones set (pmnBack, m_undoMenu, cobAddress,
    // PageControl, FGauge, StatusBar), which start as null, so their order cannot change.
    CreatePageArea();
    CreateMenus();
    CreateCoolBar();
    CreateTabStrip();
    CreateStatusBar();
    CreateActivePageDisplay();
    CreatePageListAndCommands();
}

void TFrmMain::CreateActivePageDisplay()
{
    // IsPrivate reads m_services.profile, so the services must come with a profile.
    const QString product =
        QString::fromLatin1(Caption) + (IsPrivate() ? QStringLiteral(" (隐私窗口)") : QString());
    m_display = std::make_unique<TActivePageDisplay>(
        TActivePageControls{this, cobAddress, PageControl, FGauge, StatusBar,
                            m_commands[TCommandId::Ac_Back], m_commands[TCommandId::Ac_Forward]},
        product);
    // Until a page is active the shared controls show the no-page state; NoPageLeft brings them
    // back to it later.
    m_display->ShowNoPage();
}

TFrmMain::~TFrmMain()
{
    // m_groups and m_display are unique_ptr members, destroyed only after this body ends, so the
    // command groups and display still exist while the pages are discarded.
    m_recovery->Finish();
    // Pages still open go with the window; they are not closed one by one.
    m_pages->DiscardPages();
}

void TFrmMain::CreatePageArea()
{
    auto *area = new QWidget(this);
    m_recoveryBar = new TNoticeBar(QStringLiteral("重新打开(&R)"), area);
    m_recoveryBar->setObjectName(QStringLiteral("RecoveryBar"));
    MdiClient = new QMdiArea(area);
    MdiClient->setObjectName(QStringLiteral("MdiClient"));
    // With no margins and no spacing, the recovery bar and the page area share one column, and the
    // pages take the room the bar leaves.
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_recoveryBar);
    layout->addWidget(MdiClient);
    setCentralWidget(area);
}

void TFrmMain::CreatePageListAndCommands()
{
    // history may be null, as it is for a private window.
    const TPageHost host{MdiClient,         m_services.profile,  this,
                         m_services.config, m_services.settings, m_services.history};
    // The undo menu's list is handed over here, so CreateMenus must already have run;
    // freedMemoryMs is the wait after the last page closes.
    m_pages = new TPageList(this, host, PageControl, m_undoMenu->List(),
                            m_services.delays.freedMemoryMs, this);
    connect(m_pages, &TPageList::NoPageLeft, this, [this] { m_display->ShowNoPage(); });
    m_groups = std::make_unique<TCommandGroups>(
        m_commands, *m_pages,
        TCommandGroupParts{this, this, MdiClient, cobAddress, PageControl, StatusBar, m_undoMenu,
                           m_services.profile, m_services.config, m_services.settings,
                           m_services.history, m_services.desktopPath, m_services.favoritesPath});
    // An empty openPagesRecord, as a private window is given, means no record; a burst of changes
    // is written once, openPagesRecordMs after it.
    m_recovery = new TCrashRecovery(m_services.openPagesRecord, m_services.delays.openPagesRecordMs,
                                    *m_pages, m_recoveryBar, this);
    connect(m_pages, &TPageList::CaptionChanged, this, [this](TFrmWeb *Page) {
        // A caption change from a background page does not reach the shared display.
        if (Page == ActivePage())
            m_display->ShowCaptionOf(Page);
    });
    // Nothing keeps this pointer; favorites are read again favoritesIndexMs after a burst of
    // changes in their folder.
    new TAddressSuggestionSource(*cobAddress, m_services.history, m_services.favoritesPath,
                                 m_services.delays.favoritesIndexMs, this);
    m_commands.OnExecute(TCommandId::Ac_PrivateWindow, this,
                         [this] { Q_EMIT PrivateWindowRequested({}); });
    // With no notifier, as for a private window, pages' notifications stay off the desktop;
    // otherwise BringToFront is handed over to bring this window forward.
    if (m_services.notifications)
        new TPageNotifications(
            *m_services.notifications, m_services.profile, *m_pages, [this] { BringToFront(); },
            this);
    connect(m_siteButton, &QToolButton::clicked, this,
            [this] { ErrorReport::Guard([this] { m_groups->Navigation().VisitSite(); }); });
    // Without a history store there is nothing to connect; its problems are otherwise told over
    // this window.
    if (m_services.history)
        connect(m_services.history, &THistoryStore::ProblemFound, this,
                [this](const QString &Text) { ErrorReport::Tell(this, Text); });
}

void TFrmMain::setVisible(bool Visible)
{
    // The first pages are made before the window itself: a window made with its page views
    // already in it is ready for them, while one that gains them once shown is made again.
    const bool first = Visible && !m_shownOnce;
    // The first-show work happens only once; later shows and every hide go straight to
    // QMainWindow.
    if (first) {
        m_shownOnce = true;
        FormShow();
        KeepAskedState();
    }
    QMainWindow::setVisible(Visible);
    // The address box gets focus only after the window is visible.
    if (first)
        cobAddress->setFocus();
}

void TFrmMain::KeepAskedState()
{
    // The first page view gives the window the engine's kind of surface, for which Qt makes
    // its native window anew, without the state asked for: a window manager would then place
    // the window at its normal geometry instead of maximizing it.
    QWindow *native = windowHandle();
    // WindowActive is left out as it is not a state a window asks for; after showMaximized, asked
    // is Maximized, and a native window left at normal state is set to it.
    const Qt::WindowStates asked = windowState() & ~Qt::WindowActive;
    // native is null before the native window exists; nothing is set when the states already
    // agree.
    if (native && native->windowStates() != asked)
        native->setWindowStates(asked);
}

void TFrmMain::FormShow()
{
    // The hold stays until CompleteWindow resets it.
    m_firstPageRepaints = std::make_unique<RepaintPacing::THold>();
    // These are the addresses given to SetStartPages, which must be called before the first show;
    // an empty list opens a blank page.
    OpenRequestedPages(m_startPages);
    // The tool bars' pictures and the favorites menu are in place for the first paint, so
    // that nothing in the bars moves later on; what is out of sight waits until the first page
    // has painted.
    AssignPictures();
    m_groups->Favorites().BuildMenu(menuBar());
    // Pages left over from a crash are offered after the start pages are open.
    m_recovery->OfferLeftPages();
    // CompleteWindow waits for the active page's document to be complete and firstPagePaintMs
    // more.
    new TAfterFirstPage(
        ActivePage(), m_services.delays.firstPagePaintMs,
        [this] { ErrorReport::Guard([this] { CompleteWindow(); }); }, this);
}

void TFrmMain::CompleteWindow()
{
    // The side bar's favorites tree and history must not hold up the first page.
    m_groups->AddSideBarCommands();
    // Releasing the hold lets the first page's progress be painted; m_complete then makes
    // IsComplete true.
    m_firstPageRepaints.reset();
    m_complete = true;
}

void TFrmMain::AssignPictures()
{
    m_commands.AssignPictures();
    // The icon is set for the whole application, so every window, private ones included, shows it.
    QApplication::setWindowIcon(TApplication::ProgramIcon());
    // Ac_Go's icon was set by m_commands.AssignPictures just above.
    btnAddress->setIcon(m_commands[TCommandId::Ac_Go]->icon());
    m_siteButton->setIcon(ToolBarImage(4));
    m_groups->Favorites().AssignPictures();
}

void TFrmMain::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    BuildMainMenu(menuBar(), m_commands);
    // The history menus reach the active page through a callback because the page list is made
    // later, in CreatePageListAndCommands; the callback must not run before then.
    auto *history = new THistoryMenus(this, [this] { return ActivePage(); });
    pmnBack = history->BackMenu();
    pmnForward = history->ForwardMenu();
    m_undoMenu = new TUndoMenu(this);
}

void TFrmMain::CreateCoolBar()
{
    tblMainToolBar = new TMainToolBar(this, m_commands, {pmnBack, pmnForward, m_undoMenu->Menu()});
    addToolBar(tblMainToolBar);
    m_siteButton = tblMainToolBar->SiteButton();
    // The break puts the address bar on a row of its own under the main tool bar.
    addToolBarBreak();
    CreateAddressBar();
}

void TFrmMain::CreateAddressBar()
{
    tblAddressBar = new TAddressBar(this);
    addToolBar(tblAddressBar);
    cobAddress = tblAddressBar->AddressBox();
    btnAddress = tblAddressBar->GoButton();
}

void TFrmMain::CreateTabStrip()
{
    CoolBarPageControl = new TTabStripBar(this);
    // The tab strip's bar sits in the bottom tool bar area, above the status bar.
    addToolBar(Qt::BottomToolBarArea, CoolBarPageControl);
    PageControl = CoolBarPageControl->TabStrip();
}

void TFrmMain::CreateStatusBar()
{
    StatusBar = new TMainStatusBar(this);
    setStatusBar(StatusBar);
    FGauge = StatusBar->Gauge();
}

// --- pages -----------------------------------------------------------------------------------

bool TFrmMain::IsPrivate() const
{
    return m_services.profile->isOffTheRecord();
}

QList<TFrmWeb *> TFrmMain::PagesInClosingOrder() const
{
    return m_pages->PagesInClosingOrder();
}

void TFrmMain::SetQuitPages(std::function<QList<TFrmWeb *>()> Pages)
{
    // m_groups exists only once the constructor has finished, so this is for after construction.
    m_groups->Application().SetQuitPagesHandler(std::move(Pages));
}

void TFrmMain::BringToFront()
{
    // Only the minimized flag is cleared, so a maximized window comes back maximized.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TFrmMain::OpenRequestedPages(const QStringList &Addresses)
{
    m_groups->RequestedPages().Open(Addresses);
}

TFrmWeb *TFrmMain::ActivePage() const
{
    return m_pages->ActivePage();
}

int TFrmMain::ShownPageCount() const
{
    return m_pages->ShownPageCount();
}

IPageUndoList *TFrmMain::UndoList() const
{
    return m_undoMenu->List();
}

TFavoritesMenu *TFrmMain::FavoritesMenu() const
{
    return m_groups->Favorites().Menu();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    // When the pages agree, the base handler accepts the close, and Closed lets the owner of a
    // private window delete it.
    if (m_groups->Application().QuitAgreed()) {
        QMainWindow::closeEvent(event);
        Q_EMIT Closed();
        return;
    }
    // Otherwise the close is refused here and handed to a command: CloseWindow for a private
    // window, Ac_Quit for the program's window.
    event->ignore();
    // A private window goes alone; the program's window takes the program with it.
    if (IsPrivate())
        m_groups->Application().CloseWindow();
    else
        RunCommand(TCommandId::Ac_Quit);
}

// --- IPageShell ------------------------------------------------------------------------------

TFrmWeb *TFrmMain::OpenPage(const QString &Address, bool Activate)
{
    return m_pages->OpenPage(Address, Activate);
}

void TFrmMain::RunCommand(TCommandId Command)
{
    // Triggering the action runs the command as a menu or button choice would.
    m_commands[Command]->trigger();
}

// --- IMainUiHandler --------------------------------------------------------------------------

void TFrmMain::ActivePageChanged()
{
    TFrmWeb *page = ActivePage();
    // With no active page, nothing changes here; NoPageLeft resets the display.
    if (!page)
        return;
    m_display->Show(page);
    // A page with no document yet leaves the focus where it is.
    if (page->HasDocument())
        page->FocusDocument();
}

void TFrmMain::SetProgress(int Value)
{
    FGauge->SetProgress(Value);
}

void TFrmMain::SetAddressText(const QString &Address)
{
    cobAddress->SetCurrentAddress(Address);
    // Each address change also marks the open pages as changed for the crash record.
    m_recovery->PagesChanged();
}

void TFrmMain::SetStatusText(const QString &Text)
{
    // Panel 0 is the first panel, which takes the width the other panels leave.
    StatusBar->SetPanelText(0, Text);
}

void TFrmMain::CommandStateChanged(TCommandState Command, bool Enabled)
{
    // Other command states leave the commands as they are.
    if (Command == TCommandState::NavigateForward)
        m_commands[TCommandId::Ac_Forward]->setEnabled(Enabled);
    else if (Command == TCommandState::NavigateBack)
        m_commands[TCommandId::Ac_Back]->setEnabled(Enabled);
}

IPageTabHandler *TFrmMain::GetTabHandler()
{
    return m_pages;
}

int TFrmMain::PageTabCount() const
{
    return m_pages->Count();
}
