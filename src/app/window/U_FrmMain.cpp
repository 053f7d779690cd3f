#include "app/window/U_FrmMain.h"

#include "app/commands/ApplicationCommands.h"
#include "app/commands/ContentOptionCommands.h"
#include "app/commands/DownloadCommands.h"
#include "app/commands/EditCommands.h"
#include "app/commands/FavoritesCommands.h"
#include "app/commands/FindCommands.h"
#include "app/commands/KeyboardCommands.h"
#include "app/commands/NavigationCommands.h"
#include "app/commands/OfflineCommands.h"
#include "app/commands/OptionsCommands.h"
#include "app/commands/PageCommands.h"
#include "app/commands/PageListCommands.h"
#include "app/commands/PrintCommands.h"
#include "app/commands/SaveCommands.h"
#include "app/commands/SideBarCommands.h"
#include "app/menus/HistoryMenus.h"
#include "app/menus/MainMenus.h"
#include "app/menus/TUndoMenu.h"
#include "app/pages/PageList.h"
#include "app/window/AddressSuggestionSource.h"
#include "app/window/AfterFirstPage.h"
#include "app/window/CrashRecovery.h"
#include "app/window/MainBars.h"
#include "app/window/PrivateWindow.h"
#include "platform/controls/RepaintPacing.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TNoticeBar.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/history/THistoryStore.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/shell/ErrorReport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The program's own icon, built in, so that the window shows it whether installed or not. The
// window system is handed every size at once, each kept decoded for as long as the program
// runs, so the sizes stop at what task bars and switchers show.
QIcon ProgramIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/korvani-%1.png").arg(size), QSize(size, size));
    return icon;
}

// Told without holding anything up: the browser goes on meanwhile.
void ShowNotice(QWidget *Window, const QString &Text)
{
    auto *box = new QMessageBox(QMessageBox::Information, QString::fromLatin1(TFrmMain::Caption),
                                Text, QMessageBox::Ok, Window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}
} // namespace

TFrmMain::TFrmMain(const TShellServices &Services, QWidget *parent)
    : QMainWindow(parent), m_services(Services), m_commands(this)
{
    setObjectName(QStringLiteral("FrmMain"));
    ShowCaptionOf(nullptr);
    setGeometry(NormalGeometry);

    CreatePageArea();
    CreateMenus();
    CreateCoolBar();
    CreateTabStrip();
    CreateStatusBar();
    CreatePageListAndCommands();
}

TFrmMain::~TFrmMain()
{
    // Private windows go first, while this window is whole: one may wait for the engine.
    qDeleteAll(findChildren<TPrivateWindow *>(Qt::FindDirectChildrenOnly));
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
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_recoveryBar);
    layout->addWidget(MdiClient);
    setCentralWidget(area);
}

void TFrmMain::CreatePageListAndCommands()
{
    const TPageHost host{MdiClient,         m_services.profile,  this,
                         m_services.config, m_services.settings, m_services.history};
    m_pages = new TPageList(this, host, PageControl, m_undoMenu, this);
    connect(m_pages, &TPageList::NoPageLeft, this, &TFrmMain::ShowNoPage);
    m_navigation =
        new TNavigationCommands(m_commands, *m_pages, cobAddress, *m_services.settings, this);
    new TPageListCommands(m_commands, *m_pages, cobAddress, m_undoMenu, this);
    new TContentOptionCommands(m_commands, *m_services.config, *m_pages, this);
    new TEditCommands(m_commands, *m_pages, cobAddress, this);
    new TPageCommands(m_commands, *m_pages, m_services.desktopPath, this);
    new TOptionsCommands(m_commands, *m_pages, *m_services.settings, m_services.profile,
                         m_services.history, this);
    new TPrintCommands(m_commands, *m_pages, this);
    new TSaveCommands(m_commands, *m_pages, *this, this);
    new TDownloadCommands(m_commands, m_services.profile, *this, this);
    new TOfflineCommands(m_commands, *m_pages, StatusBar, this);
    new TFindCommands(m_commands, *m_pages, MdiClient, this);
    m_application = new TApplicationCommands(m_commands, *m_pages, this);
    m_favorites = new TFavoritesCommands(m_services.favoritesPath, *m_pages, this);
    m_recovery = new TCrashRecovery(m_services.openPagesRecord, *m_pages, m_recoveryBar, this);
    connect(m_pages, &TPageList::CaptionChanged, this, [this](TFrmWeb *Page) {
        if (Page == ActivePage())
            ShowCaptionOf(Page);
    });
    new TKeyboardCommands(this, m_commands, *m_pages, PageControl, cobAddress);
    new TAddressSuggestionSource(*cobAddress, m_services.history, m_services.favoritesPath, this);
    m_commands.OnExecute(TCommandId::Ac_PrivateWindow, this, [this] { OpenPrivateWindow({}); });
    if (!IsPrivate())
        SetQuitPages([this] { return PagesOfEveryWindow(); });
    if (m_services.notifications) {
        m_services.notifications->PresentFor(m_services.profile);
        connect(m_services.notifications, &TDesktopNotifications::Clicked, this,
                &TFrmMain::ShowNotifyingPage);
    }
    connect(m_siteButton, &QToolButton::clicked, this,
            [this] { ErrorReport::Guard([this] { m_navigation->VisitSite(); }); });
    if (m_services.history)
        connect(m_services.history, &THistoryStore::ProblemFound, this,
                [this](const QString &Text) { ShowNotice(this, Text); });
}

void TFrmMain::setVisible(bool Visible)
{
    // The first pages are made before the window itself: a window made with its page views
    // already in it is ready for them, while one that gains them once shown is made again.
    const bool first = Visible && !m_shownOnce;
    if (first) {
        m_shownOnce = true;
        FormShow();
        KeepAskedState();
    }
    QMainWindow::setVisible(Visible);
    if (first)
        cobAddress->setFocus();
}

void TFrmMain::KeepAskedState()
{
    // The first page view gives the window the engine's kind of surface, for which Qt makes
    // its native window anew, without the state asked for: a window manager would then place
    // the window at its normal geometry instead of maximizing it.
    QWindow *native = windowHandle();
    const Qt::WindowStates asked = windowState() & ~Qt::WindowActive;
    if (native && native->windowStates() != asked)
        native->setWindowStates(asked);
}

void TFrmMain::FormShow()
{
    m_firstPageRepaints = std::make_unique<RepaintPacing::THold>();
    OpenRequestedPages(m_startPages);
    // The tool bars' pictures and the favorites menu are in place for the first paint, so
    // that nothing in the bars moves later on; what is out of sight waits until the first page
    // has painted.
    AssignPictures();
    m_favorites->BuildMenu(menuBar());
    m_recovery->OfferLeftPages();
    new TAfterFirstPage(
        ActivePage(), [this] { ErrorReport::Guard([this] { CompleteWindow(); }); }, this);
}

void TFrmMain::CompleteWindow()
{
    // The side bar's favorites tree and history must not hold up the first page.
    new TSideBarCommands(m_commands, *m_pages, *m_favorites->Menu(), m_services.history, this);
    m_firstPageRepaints.reset();
    m_complete = true;
}

void TFrmMain::AssignPictures()
{
    m_commands.AssignPictures();
    QApplication::setWindowIcon(ProgramIcon());
    btnAddress->setIcon(m_commands[TCommandId::Ac_Go]->icon());
    m_siteButton->setIcon(ToolBarImage(4));
    m_favorites->AssignPictures();
}

void TFrmMain::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    BuildMainMenu(menuBar(), m_commands);
    auto *history = new THistoryMenus(this, [this] { return ActivePage(); });
    pmnBack = history->BackMenu();
    pmnForward = history->ForwardMenu();
    m_undoMenu = new TUndoMenu(this);
}

void TFrmMain::CreateCoolBar()
{
    tblMainToolBar = addToolBar(QStringLiteral("标准按钮"));
    tblMainToolBar->setObjectName(QStringLiteral("tblMainToolBar"));
    tblMainToolBar->setMovable(false);
    tblMainToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tblMainToolBar->setIconSize(QSize(16, 16));
    tblMainToolBar->setMinimumHeight(ToolBarHeight);
    tblMainToolBar->setCursor(Qt::PointingHandCursor);
    m_siteButton =
        BuildMainToolBar(tblMainToolBar, m_commands, {pmnBack, pmnForward, m_undoMenu->Menu()});
    m_siteButton->setText(QString::fromUtf8(TNavigationCommands::SiteCaption));
    m_siteButton->setToolTip(QString::fromLatin1(TNavigationCommands::SiteAddress));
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

void TFrmMain::OpenPrivateWindow(const QStringList &Addresses)
{
    if (IsPrivate())
        Q_EMIT PrivateWindowRequested(Addresses);
    else
        new TPrivateWindow(*this, m_services, Addresses);
}

QList<TFrmWeb *> TFrmMain::PagesOfEveryWindow() const
{
    QList<TFrmWeb *> pages = m_pages->PagesInClosingOrder();
    for (const TPrivateWindow *other : findChildren<TPrivateWindow *>(Qt::FindDirectChildrenOnly))
        pages += other->Window().m_pages->PagesInClosingOrder();
    return pages;
}

void TFrmMain::SetQuitPages(std::function<QList<TFrmWeb *>()> Pages)
{
    m_application->SetQuitPagesHandler(std::move(Pages));
}

void TFrmMain::BringToFront()
{
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TFrmMain::ShowNotifyingPage(const QUrl &Origin)
{
    if (TFrmWeb *page = m_pages->PageOfOrigin(Origin))
        page->ActivatePage();
    BringToFront();
}

void TFrmMain::OpenRequestedPages(const QStringList &Addresses)
{
    // Another program (or a downloaded shortcut a desktop opens) must not run script in the
    // page in front, which may be the person's mail or bank: bookmarklets run only from the
    // person's own favorites.
    QStringList pages = Addresses;
    const qsizetype refused = pages.removeIf(IsBookmarklet);
    if (refused > 0)
        QTimer::singleShot(0, this, [this, refused] { RefuseOutsideScripts(int(refused)); });
    if (pages.isEmpty() && (Addresses.isEmpty() || ShownPageCount() == 0)) {
        RunCommand(TCommandId::Ac_Blank);
        return;
    }
    m_pages->OpenPages(pages);
}

void TFrmMain::RefuseOutsideScripts(int Count)
{
    ShowNotice(this,
               QStringLiteral("另一个程序要求在当前网页中运行 %1 个脚本地址（javascript:），"
                              "Korvani 已拒绝，没有运行。\n"
                              "书签工具只能从您自己的收藏夹中运行。")
                   .arg(Count));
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
    return m_favorites->Menu();
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (m_application->QuitAgreed()) {
        QMainWindow::closeEvent(event);
        Q_EMIT Closed();
        return;
    }
    event->ignore();
    // A private window goes alone; the program's window takes the program with it.
    if (IsPrivate())
        m_application->CloseWindow();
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
    m_commands[Command]->trigger();
}

// --- IMainUiHandler --------------------------------------------------------------------------

void TFrmMain::ActivePageChanged()
{
    TFrmWeb *page = ActivePage();
    if (!page)
        return;
    cobAddress->SetCurrentAddress(page->ShownAddress());
    PageControl->SetTabIndex(PageControl->IndexOfPage(page));
    SetProgress(page->Progress());
    // The last page's pointed-at link or load is no longer what is in front.
    SetStatusText(page->ActivityText());
    // Back and forward follow the page at once: the previous page's state would offer a step
    // this page cannot take.
    m_commands[TCommandId::Ac_Back]->setEnabled(page->CanGoBack());
    m_commands[TCommandId::Ac_Forward]->setEnabled(page->CanGoForward());
    ShowCaptionOf(page);
    if (page->HasDocument())
        page->FocusDocument();
}

void TFrmMain::ShowCaptionOf(TFrmWeb *Page)
{
    // A page without a title of its own shows its address as its title; that is left out.
    const QString product =
        QString::fromLatin1(Caption) + (IsPrivate() ? QStringLiteral(" (隐私窗口)") : QString());
    const QString title = Page ? Page->GetPageTitle() : QString();
    const bool titled = !title.isEmpty() && title != Page->GetPageUrl();
    setWindowTitle(titled ? title + QStringLiteral(" - ") + product : product);
}

void TFrmMain::ShowNoPage()
{
    // Nothing of a closed page stays on show once no page is left.
    cobAddress->SetCurrentAddress(QString());
    SetProgress(0);
    SetStatusText(QString());
    m_commands[TCommandId::Ac_Back]->setEnabled(false);
    m_commands[TCommandId::Ac_Forward]->setEnabled(false);
    ShowCaptionOf(nullptr);
}

void TFrmMain::SetProgress(int Value)
{
    FGauge->SetProgress(Value);
}

void TFrmMain::SetAddressText(const QString &Address)
{
    cobAddress->SetCurrentAddress(Address);
    m_recovery->PagesChanged();
}

void TFrmMain::SetStatusText(const QString &Text)
{
    StatusBar->SetPanelText(0, Text);
}

void TFrmMain::CommandStateChanged(TCommandState Command, bool Enabled)
{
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
