/*
 * The main browser window. It builds the commands, menus, tool bars, tab strip and status bar, and
 * keeps one tab per page, while the MDI area shows the pages themselves. Pages are made by
 * OpenPage and report back through the tab and UI handler methods, which keep the address box, tab
 * strip, progress gauge, back and forward commands and window title matched to the active page.
 * Closing and quitting go through AskPages, so every page may refuse first. A removed tab is
 * recorded in the undo menu, except while the window itself is being destroyed.
 */
#include "app/U_FrmMain.h"

#include "about/U_FrmAbout.h"
#include "app/CommandTable.h"
#include "app/FilePrompts.h"
#include "app/TUndoMenu.h"
#include "page/U_UserConfig.h"
#include "platform/browser/TEmbeddedWB.h"
#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/TFavoritesMenu.h"
#include "platform/favorites/TFavoritesTransfer.h"
#include "platform/controls/TGauge.h"
#include "platform/controls/TIEAddress.h"
#include "platform/controls/TPageTabStrip.h"
#include "platform/controls/TStatusBar.h"
#include "platform/shell/ErrorReport.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

namespace {
// Widths of the status bar's three panels; StatusBarResize resizes panel 0 to fill whatever panels
// 1 and 2 leave.
constexpr int StatusBarHeight = 19;
constexpr int DesignStatusPanel0 = 500;
constexpr int StatusPanel1 = 100;
constexpr int StatusPanel2 = 50;
// The height for one row of tabs; AdjustTabStripHeight replaces it when the row count changes.
constexpr int DesignTabStripHeight = 23;
constexpr int AddressLabelWidth = 60;
constexpr int BarHeight = 22;
} // namespace

TFrmMain::TFrmMain(QWebEngineProfile *Profile, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmMain"));
    setWindowTitle(QString::fromLatin1(Caption));
    setGeometry(108, 126, 843, 480);

    MdiClient = new QMdiArea(this);
    MdiClient->setObjectName(QStringLiteral("MdiClient"));
    setCentralWidget(MdiClient);
    // Pages receive the MDI area, the profile and a way to open further pages, so pages they open
    // also pass through OpenPage.
    m_pageHost = TPageHost{MdiClient, Profile,
                           [this](const QString &Address, bool Activate) {
                               return OpenPage(Address, Activate);
                           },
                           this};

    // The order matters: the tool bar uses the commands and the back, forward and undo menus, and
    // FormCreate places the gauge on the status bar, so it comes last.
    CreateActions();
    CreateMenus();
    CreateCoolBar();
    CreateTabStrip();
    CreateStatusBar();
    FormCreate();
}

TFrmMain::~TFrmMain()
{
    // Pages still open go with the window; they are not closed one by one.
    m_discardingPages = true;
    while (PageControl->Count() > 0) {
        TFrmWeb *page = PageOfTab(0);
        // The tab goes before its page, so PageOfTab(0) always names a page that is still alive.
        PageControl->DeleteTab(0);
        delete page;
    }
}

void TFrmMain::FormCreate()
{
    CreateProgressGauge();
    // Matches the single row that CreateTabStrip sized the strip for.
    FTabRows = 1;
    CreateFavoritesMenu();
}

void TFrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // showEvent comes again whenever the window is shown after being hidden; the first-show work
    // runs only once.
    if (!m_shownOnce) {
        m_shownOnce = true;
        FormShow();
    }
}

void TFrmMain::FormShow()
{
    cobAddress->setFocus();
    // Opens the first page, a blank one, as the window appears; Ac_BlankExecute puts focus back in
    // the address box.
    Ac_Blank->trigger();
    // Done while the engine starts the first page: a large favorites folder and the icon
    // theme's look-ups must not hold it up.
    QTimer::singleShot(0, this, [this] {
        ErrorReport::Guard([this] {
            AssignPictures();
            FavoritesFolder::EnsureExists(m_favoritesMenu->FavoritesPath());
            m_favoritesMenu->CreateMenu(menuBar(), 3);
        });
    });
}

void TFrmMain::AssignPictures()
{
    AssignCommandPictures(FCommands);
    QApplication::setWindowIcon(ThemePicture("web-browser", QStyle::SP_ComputerIcon));
    btnAddress->setIcon(Ac_Go->icon());
    // BuildMainToolBar must have made a button of this name, since the result is used without a
    // check.
    tblMainToolBar->findChild<QToolButton *>(QStringLiteral("ToolButton10"))
        ->setIcon(ToolBarImage(4));
    // imgFavorite: folder, shortcut, add, organize, import, export.
    m_favoritesMenu->SetImages({ThemePicture("folder", QStyle::SP_DirIcon),
                                ThemePicture("text-html", QStyle::SP_FileLinkIcon),
                                ThemePicture("bookmark-new", QStyle::SP_FileDialogNewFolder),
                                ThemePicture("document-properties",
                                             QStyle::SP_FileDialogDetailedView),
                                ThemePicture("document-open", QStyle::SP_DialogOpenButton),
                                ThemePicture("document-save", QStyle::SP_DialogSaveButton)});
}

void TFrmMain::CreateFavoritesMenu()
{
    m_favoritesMenu = new TFavoritesMenu(this);
    m_favoritesMenu->setObjectName(QStringLiteral("FavoritesMenu"));
    // Only the path is set here; the menu is built from the folder in FormShow.
    const QString path = FavoritesFolder::DefaultPath();
    m_favoritesMenu->SetFavoritesPath(path);
    connect(m_favoritesMenu, &TFavoritesMenu::URLSelected, this,
            &TFrmMain::FavoritesMenuURLSelected);
    connect(m_favoritesMenu, &TFavoritesMenu::ItemImageIndex, this,
            &TFrmMain::FavoritesMenuItemImageIndex);
    auto *ImportFavorite = new TImportFavorite(this);
    auto *ExportFavorite = new TExportFavorite(this);
    ImportFavorite->setObjectName(QStringLiteral("ImportFavorite"));
    ExportFavorite->setObjectName(QStringLiteral("ExportFavorite"));
    m_favoritesMenu->SetTransfer(ImportFavorite, ExportFavorite);
    connect(m_favoritesMenu, &TFavoritesMenu::ImportClick, this,
            &TFrmMain::FavoritesMenuImportClick);
    connect(m_favoritesMenu, &TFavoritesMenu::ExportClick, this,
            &TFrmMain::FavoritesMenuExportClick);
}

void TFrmMain::FavoritesMenuImportClick(QString &LocalPath)
{
    // File dialogs are costly to build: they are made when first needed, not at start-up.
    if (!Opd)
        Opd = FilePrompts::CreateOpenDialog(this);
    FilePrompts::ImportPrompt(Opd, LocalPath);
}

void TFrmMain::FavoritesMenuExportClick(QString &LocalPath)
{
    if (!Sdl)
        Sdl = FilePrompts::CreateSaveDialog(this);
    FilePrompts::ExportPrompt(Sdl, LocalPath);
}

void TFrmMain::FavoritesMenuURLSelected(const QString &Url)
{
    // Opened without activation unless it becomes the only shown page (see OpenPage).
    ErrorReport::Guard([&] { OpenPage(Url, false); });
}

void TFrmMain::FavoritesMenuItemImageIndex(QAction *, int MenuType, int &ImageIndex)
{
    // Types 1 to 7: shortcut, folder, unreadable folder, add, organize, import, export.
    static constexpr int Pictures[] = {1, 0, 0, 2, 3, 4, 5};
    // Other types leave ImageIndex as it was given. Example: type 4, add, gives Pictures[3] = 2,
    // the bookmark-new picture.
    if (MenuType >= 1 && MenuType <= 7)
        ImageIndex = Pictures[MenuType - 1];
}

void TFrmMain::CreateActions()
{
    FCommands = CreateCommands(this);
    Ac_Back = FCommands.value(QStringLiteral("Ac_Back"));
    Ac_Forward = FCommands.value(QStringLiteral("Ac_Forward"));
    Ac_Blank = FCommands.value(QStringLiteral("Ac_Blank"));
    Ac_Go = FCommands.value(QStringLiteral("Ac_Go"));

    OnExecute("Ac_Forward", &TFrmMain::Ac_ForwardExecute);
    OnExecute("Ac_Back", &TFrmMain::Ac_BackExecute);
    OnExecute("Ac_Stop", &TFrmMain::Ac_StopExecute);
    OnExecute("Ac_Refresh", &TFrmMain::Ac_RefreshExecute);
    OnExecute("Ac_Blank", &TFrmMain::Ac_BlankExecute);
    OnExecute("Ac_Go", &TFrmMain::Ac_GoExecute);
    OnExecute("Ac_HomePage", &TFrmMain::Ac_HomePageExecute);
    OnExecute("Ac_Close", &TFrmMain::Ac_CloseExecute);
    OnExecute("Ac_CloseAll", &TFrmMain::Ac_CloseAllExecute);
    OnExecute("Ac_Quit", &TFrmMain::Ac_QuitExecute);
    OnExecute("Ac_About", &TFrmMain::Ac_AboutExecute);
    OnExecute("Ac_UnDo", &TFrmMain::Ac_UnDoExecute);
    // All six options share one handler, which rereads every check mark, so toggling any one of
    // them applies the full set.
    for (const char *option : {"Ac_AllowImage", "Ac_AllowVideo", "Ac_AllowBkSound",
                               "Ac_AllowScript", "Ac_AllowActivex", "Ac_AllowJava"})
        OnExecute(option, &TFrmMain::Ac_AllowImageExecute);
}

void TFrmMain::OnExecute(const char *Name, void (TFrmMain::*Handler)())
{
    // A command's error ends in the default error report, never in Qt's signal machinery.
    connect(FCommands.value(QString::fromLatin1(Name)), &QAction::triggered, this,
            [this, Handler] { ErrorReport::Guard([&] { (this->*Handler)(); }); });
}

void TFrmMain::CreateMenus()
{
    menuBar()->setObjectName(QStringLiteral("MainMenu"));
    BuildMainMenu(menuBar(), FCommands);
    pmnBack = new QMenu(this);
    pmnBack->setObjectName(QStringLiteral("pmnBack"));
    pmnForward = new QMenu(this);
    pmnForward->setObjectName(QStringLiteral("pmnForward"));
    FUndoMenu = new TUndoMenu(this);
    // A reopened page opens without activation, as a favorite does.
    connect(FUndoMenu, &TUndoMenu::ReopenRequested, this,
            [this](const QString &Url) { OpenPage(Url, false); });
    QAction *undo = FCommands.value(QStringLiteral("Ac_UnDo"));
    // Disabled at the start, because the undo menu is empty; CanReopenChanged keeps it in step
    // from then on.
    undo->setEnabled(false);
    connect(FUndoMenu, &TUndoMenu::CanReopenChanged, undo, &QAction::setEnabled);
}

void TFrmMain::CreateCoolBar()
{
    tblMainToolBar = addToolBar(QStringLiteral("标准按钮"));
    tblMainToolBar->setObjectName(QStringLiteral("tblMainToolBar"));
    tblMainToolBar->setMovable(false);
    tblMainToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tblMainToolBar->setIconSize(QSize(16, 16));
    tblMainToolBar->setMinimumHeight(BarHeight);
    tblMainToolBar->setCursor(Qt::PointingHandCursor);
    QToolButton *site =
        BuildMainToolBar(tblMainToolBar, FCommands, {pmnBack, pmnForward, FUndoMenu->Menu()});
    site->setText(QString::fromUtf8(SiteCaption));
    site->setToolTip(QString::fromLatin1(SiteAddress));
    connect(site, &QToolButton::clicked, this,
            [this] { ErrorReport::Guard([this] { ToolButton10Click(); }); });
    // Puts the address bar on its own row below the standard buttons.
    addToolBarBreak();
    CreateAddressBar();
}

void TFrmMain::CreateAddressBar()
{
    tblAddressBar = addToolBar(QStringLiteral("地址栏"));
    tblAddressBar->setObjectName(QStringLiteral("tblAddressBar"));
    tblAddressBar->setMovable(false);
    tblAddressBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tblAddressBar->setIconSize(QSize(16, 16));
    tblAddressBar->setMinimumHeight(BarHeight);
    // With no spacing or margins, the label, the box and the button sit edge to edge at the bar's
    // height.
    tblAddressBar->layout()->setSpacing(0);
    tblAddressBar->layout()->setContentsMargins(0, 0, 0, 0);

    lblAddress = new QLabel(QStringLiteral("地址(&D)"), tblAddressBar);
    lblAddress->setObjectName(QStringLiteral("lblAddress"));
    lblAddress->setFixedSize(AddressLabelWidth, BarHeight);
    lblAddress->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = lblAddress->font();
    bold.setBold(true);
    lblAddress->setFont(bold);

    cobAddress = new TIEAddress(tblAddressBar);
    cobAddress->setObjectName(QStringLiteral("cobAddress"));
    // The box takes all of the bar that the label and the button leave, whatever its width.
    // Setting its width from the bar's resize event instead raced the tool bar's own layout,
    // which hid the box (and took its keyboard focus) when the window was first maximized.
    cobAddress->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cobAddress->SetLabel(lblAddress);
    // Choosing an address in the box runs Ac_Go through cobAddressNavigateUrl.
    connect(cobAddress, &TIEAddress::UrlSelected, this, &TFrmMain::cobAddressNavigateUrl);

    btnAddress = new QToolButton(tblAddressBar);
    btnAddress->setObjectName(QStringLiteral("btnAddress"));
    btnAddress->setText(QStringLiteral("转到"));
    btnAddress->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnAddress->setAutoRaise(true);
    // The button confirms what is typed, as Enter does, so it never goes somewhere else than
    // the address the box shows.
    connect(btnAddress, &QToolButton::clicked, cobAddress, &TIEAddress::ConfirmEditText);

    tblAddressBar->addWidget(lblAddress);
    tblAddressBar->addWidget(cobAddress);
    tblAddressBar->addWidget(btnAddress);
}

void TFrmMain::CreateTabStrip()
{
    CoolBarPageControl = new QToolBar(QStringLiteral("网页标签"), this);
    CoolBarPageControl->setObjectName(QStringLiteral("CoolBarPageControl"));
    CoolBarPageControl->setMovable(false);
    CoolBarPageControl->layout()->setContentsMargins(0, 0, 0, 0);
    // Placed in the bottom tool bar area, above the status bar.
    addToolBar(Qt::BottomToolBarArea, CoolBarPageControl);

    PageControl = new TPageTabStrip(CoolBarPageControl);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setFixedHeight(DesignTabStripHeight);
    CoolBarPageControl->addWidget(PageControl);
    connect(PageControl, &TPageTabStrip::Change, this, &TFrmMain::PageControlChange);
    connect(PageControl, &TPageTabStrip::MouseDown, this, &TFrmMain::PageControlMouseDown);
    connect(PageControl, &TPageTabStrip::MouseMove, this, &TFrmMain::PageControlMouseMove);
    // Rows also change when the strip's width does, not only when tabs come and go.
    connect(PageControl, &TPageTabStrip::WidthChanged, this, &TFrmMain::AdjustTabStripHeight);
}

void TFrmMain::CreateStatusBar()
{
    StatusBar = new TStatusBar({DesignStatusPanel0, StatusPanel1, StatusPanel2}, this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setFixedHeight(StatusBarHeight);
    setStatusBar(StatusBar);
    // Each resize refits panel 0 and moves the gauge.
    connect(StatusBar, &TStatusBar::Resized, this, &TFrmMain::StatusBarResize);
}

void TFrmMain::CreateProgressGauge()
{
    FGauge = new TGauge(StatusBar);
    FGauge->setObjectName(QStringLiteral("FGauge"));
    FGauge->setAutoFillBackground(false);
    FGauge->setBackgroundRole(StatusBar->backgroundRole());
    PlaceGauge();
}

void TFrmMain::PlaceGauge()
{
    // Over panel 1, a little inside its edges.
    FGauge->setGeometry(StatusBar->PanelWidth(0) + 3, 3, StatusBar->PanelWidth(1) - 4,
                        StatusBar->height() - 4);
}

void TFrmMain::StatusBarResize()
{
    // Example: a bar 843 pixels wide gives panel 0 843 - 100 - 50 = 693.
    StatusBar->SetPanelWidth(0, StatusBar->width() - StatusBar->PanelWidth(1)
                                    - StatusBar->PanelWidth(2));
    // The gauge is made after the status bar, in FormCreate, so a resize can arrive before it
    // exists.
    if (FGauge)
        PlaceGauge();
}


// --- pages -----------------------------------------------------------------------------------

TFrmWeb *TFrmMain::ActivePage() const
{
    QMdiSubWindow *window = MdiClient->currentSubWindow();
    // Null when no sub window is current, or when its widget is not a page.
    return window ? qobject_cast<TFrmWeb *>(window->widget()) : nullptr;
}

int TFrmMain::ShownPageCount() const
{
    // Counts sub windows only; tabs can outnumber them, since background pages have a tab but no
    // sub window (see PagesInClosingOrder).
    return int(MdiClient->subWindowList().size());
}

TFrmWeb *TFrmMain::OpenPage(const QString &Address, bool Activate)
{
    // The first shown page is always activated, whatever the caller asked for.
    if (ShownPageCount() == 0)
        Activate = true;
    return new TFrmWeb(Address, Activate, this, m_pageHost);
}

void TFrmMain::RunOnActivePage(bool (TFrmWeb::*Step)())
{
    // The page's guarded steps absorb their failures; the command shows nothing either way.
    if (TFrmWeb *page = ActivePage())
        (page->*Step)();
}

void TFrmMain::Ac_ForwardExecute()
{
    RunOnActivePage(&TFrmWeb::PageGoForward);
}

void TFrmMain::Ac_BackExecute()
{
    RunOnActivePage(&TFrmWeb::PageGoBack);
}

void TFrmMain::Ac_StopExecute()
{
    RunOnActivePage(&TFrmWeb::PageStop);
}

void TFrmMain::Ac_RefreshExecute()
{
    RunOnActivePage(&TFrmWeb::PageRefresh);
}

void TFrmMain::Ac_BlankExecute()
{
    OpenPage(QStringLiteral("about:blank"), true);
    cobAddress->setFocus();
}

void TFrmMain::Ac_GoExecute()
{
    const QString Address = cobAddress->CurrentAddress();
    TFrmWeb *page = ActivePage();
    // Navigates the active page; with no page, a new one is opened at the address and activated.
    if (page)
        page->NavigatePage(Address, false);
    else
        page = OpenPage(Address, true);
    // Focus moves from the address box to the page, so typing goes to the document.
    page->WebBrowser()->setFocus();
}

void TFrmMain::Ac_HomePageExecute()
{
    // Without an active page nothing happens; the home page never opens a new page.
    if (TFrmWeb *page = ActivePage())
        page->NavigatePage(m_internetSettings.HomePage(), false);
}

void TFrmMain::Ac_CloseExecute()
{
    if (TFrmWeb *page = ActivePage())
        ClosePages({page});
}

void TFrmMain::Ac_CloseAllExecute()
{
    ClosePages(PagesInClosingOrder());
}

QList<TFrmWeb *> TFrmMain::PagesInClosingOrder() const
{
    // Shown pages go from the last child on; whenever the only shown page goes, the tab strip
    // shows the first background page, which goes next.
    QList<TFrmWeb *> order;
    const QList<QMdiSubWindow *> children = MdiClient->subWindowList();
    // Example: shown pages A, B and C, in the MDI area's list order, and a background tab D give
    // C, B, A, D.
    for (auto child = children.crbegin(); child != children.crend(); ++child)
        order.append(qobject_cast<TFrmWeb *>((*child)->widget()));
    for (int i = 0; i < PageControl->Count(); ++i) {
        // Skips pages that are already listed, so each page appears once.
        if (!order.contains(PageOfTab(i)))
            order.append(PageOfTab(i));
    }
    return order;
}

void TFrmMain::AskPages(const QList<TFrmWeb *> &Pages, const std::function<void()> &WhenAllAgreed)
{
    auto *closer = new TPageCloser(Pages, this);
    // WhenAllAgreed is copied into the connection, so it outlives this call; a refusal simply
    // drops it.
    connect(closer, &TPageCloser::Finished, this, [WhenAllAgreed](bool AllAgreed) {
        if (AllAgreed)
            WhenAllAgreed();
    });
    closer->Start();
}

void TFrmMain::ClosePages(const QList<TFrmWeb *> &Pages)
{
    // Every page is asked before any goes, so staying on one loses none of the others. The
    // answer may come from inside a page's own engine signal: pages go once that has returned,
    // in this order.
    const QList<QPointer<TFrmWeb>> closing(Pages.cbegin(), Pages.cend());
    AskPages(Pages, [closing] {
        // Held as QPointers, so a page that is already gone by the time the answers are in is
        // skipped.
        for (const QPointer<TFrmWeb> &page : closing) {
            if (page)
                page->close();
        }
    });
}

void TFrmMain::Ac_QuitExecute()
{
    // Every page may ask first (typed form data); the pages then go with the window, not
    // recorded as closed.
    AskPages(PagesInClosingOrder(), [this] {
        // Set before quitting, so that a close event on the window is then accepted instead of
        // starting a new round of questions.
        m_quitAgreed = true;
        QCoreApplication::quit();
    });
}

void TFrmMain::closeEvent(QCloseEvent *event)
{
    if (m_quitAgreed) {
        QMainWindow::closeEvent(event);
        return;
    }
    // A close from the window frame becomes a quit request: the pages are asked, and only if they
    // all agree can the window really close.
    event->ignore();
    Ac_QuitExecute();
}

void TFrmMain::Ac_AboutExecute()
{
    TAboutBox about(this);
    about.exec();
}

void TFrmMain::Ac_UnDoExecute()
{
    FUndoMenu->ReopenNewest();
}

void TFrmMain::Ac_AllowImageExecute()
{
    const auto checked = [this](const char *name) {
        return FCommands.value(QString::fromLatin1(name))->isChecked();
    };
    UserConfig.SetAllowActivex(checked("Ac_AllowActivex"));
    UserConfig.SetAllowImage(checked("Ac_AllowImage"));
    UserConfig.SetAllowJava(checked("Ac_AllowJava"));
    UserConfig.SetAllowVideo(checked("Ac_AllowVideo"));
    UserConfig.SetAllowScript(checked("Ac_AllowScript"));
    UserConfig.SetAllowBkSound(checked("Ac_AllowBkSound"));
    // Applied at once to every tab, not only to pages loaded later.
    ApplyOptionsToAllPages();
}

void TFrmMain::ApplyOptionsToAllPages()
{
    // Background pages too: what is off must not load when such a page is shown later.
    for (int i = 0; i < PageControl->Count(); ++i)
        PageOfTab(i)->ApplyDownloadOptions();
}

void TFrmMain::ToolButton10Click()
{
    // Opens a new blank page, writes the site address into the box, then lets Ac_GoExecute
    // navigate the active page there.
    OpenPage(QStringLiteral("about:blank"), true);
    cobAddress->setFocus();
    SetAddressText(QString::fromLatin1(SiteAddress));
    Ac_GoExecute();
}

IPageUndoList *TFrmMain::UndoList() const
{
    return FUndoMenu->List();
}

void TFrmMain::cobAddressNavigateUrl()
{
    // Goes through the action, so the same guarded handler runs as for the menu and the tool bar.
    Ac_Go->trigger();
}

// --- IMainUiHandler --------------------------------------------------------------------------

void TFrmMain::ActivePageChanged()
{
    TFrmWeb *page = ActivePage();
    // With no active page, whatever was shown stays; ShowNoPage clears it when the last tab goes.
    if (!page)
        return;
    cobAddress->SetCurrentAddress(page->GetPageUrl());
    // Keeps the strip's selected tab on the page that is now in front.
    PageControl->SetTabIndex(PageControl->IndexOfPage(page));
    m_favoritesMenu->SetEmbeddedWB(page->WebBrowser());
    SetProgress(page->Progress());
    // Back and forward follow the page at once: the previous page's state would offer a step
    // this page cannot take.
    Ac_Back->setEnabled(page->WebBrowser()->CanGoBack());
    // Read from the page itself, not left from the page that was in front before.
    Ac_Forward->setEnabled(page->WebBrowser()->CanGoForward());
    ShowCaptionOf(page);
    // Without a document, focus stays where it was, such as in the address box after a blank page
    // opens.
    if (page->WebBrowser()->HasDocument())
        page->WebBrowser()->setFocus();
}

void TFrmMain::ShowCaptionOf(TFrmWeb *Page)
{
    // A page without a title of its own shows its address as its title; that is left out.
    const QString product = QString::fromLatin1(Caption);
    const QString title = Page ? Page->GetPageTitle() : QString();
    // When Page is null the empty title ends the test before GetPageUrl is reached. Example: the
    // title "News" gives "News - " followed by the product name; a title equal to the address
    // gives the product name alone.
    const bool titled = !title.isEmpty() && title != Page->GetPageUrl();
    setWindowTitle(titled ? title + QStringLiteral(" - ") + product : product);
}

void TFrmMain::ShowNoPage()
{
    // Nothing of a closed page stays on show once no page is left.
    cobAddress->SetCurrentAddress(QString());
    SetProgress(0);
    SetStatusText(QString());
    Ac_Back->setEnabled(false);
    Ac_Forward->setEnabled(false);
    ShowCaptionOf(nullptr);
}

void TFrmMain::SetProgress(int Value)
{
    FGauge->SetProgress(Value);
}

void TFrmMain::SetAddressText(const QString &Address)
{
    cobAddress->SetCurrentAddress(Address);
}

void TFrmMain::SetStatusText(const QString &Text)
{
    StatusBar->SetPanelText(0, Text);
}

void TFrmMain::CommandStateChanged(int Command, bool Enabled)
{
    // Any other command id is ignored.
    if (Command == TEmbeddedWB::CSC_NAVIGATEFORWARD)
        Ac_Forward->setEnabled(Enabled);
    else if (Command == TEmbeddedWB::CSC_NAVIGATEBACK)
        Ac_Back->setEnabled(Enabled);
}

IPageTabHandler *TFrmMain::GetTabHandler()
{
    return this;
}

// --- IPageTabHandler and the tab strip -------------------------------------------------------

int TFrmMain::AddPageTab(const QString &Caption, TFrmWeb *Page)
{
    const int index = PageControl->InsertTab(Caption, Page);
    // A new tab can add a row.
    AdjustTabStripHeight();
    return index;
}

void TFrmMain::RemovePageTab(TFrmWeb *Page)
{
    // While the destructor empties the strip, nothing is recorded and no tab or page is moved.
    if (m_discardingPages)
        return;
    const int index = PageControl->IndexOfPage(Page);
    // A page that has no tab, for example one already removed, changes nothing.
    if (index < 0)
        return;
    // Each page that leaves through here becomes one reopenable entry in the undo menu.
    FUndoMenu->RecordClosedPage(Page->GetPageTitle(), Page->GetPageUrl());
    // Read before the tab is deleted.
    const bool wasActive = Page == ActivePage();
    PageControl->DeleteTab(index);
    AdjustTabStripHeight();
    if (PageControl->Count() == 0) {
        ShowNoPage();
    } else if (PageControl->TabIndex() < 0 && ShownPageCount() == 1) {
        PageControl->SetTabIndex(0);
        PageControlChange();
    } else if (wasActive) {
        // Only a page that was in front needs another shown page to take its place.
        ActivateShownNeighbour(index);
    }
}

void TFrmMain::ActivateShownNeighbour(int Index)
{
    // The frame would bring up some other page and leave it unmaximized (an empty grey area):
    // the nearest shown page, right first, comes to the front filling it.
    for (int step = 0; step < PageControl->Count(); ++step) {
        // Example: removing the tab at index 2 tries 2 (the tab that moved into its place), then
        // 1, 3, 0, 4 and so on outward.
        for (int candidate : {Index + step, Index - 1 - step}) {
            // Candidates outside the strip are skipped; only a shown page can be activated.
            if (candidate >= 0 && candidate < PageControl->Count()
                && PageOfTab(candidate)->IsShown()) {
                PageOfTab(candidate)->ActivatePage();
                return;
            }
        }
    }
}

void TFrmMain::SetPageTabImage(TFrmWeb *Page, int ImageIndex)
{
    const int index = PageControl->IndexOfPage(Page);
    // A page without a tab is ignored.
    if (index >= 0)
        PageControl->SetImageIndex(index, ImageIndex);
}

int TFrmMain::PageTabCount()
{
    return PageControl->Count();
}

void TFrmMain::SetPageTabCaption(TFrmWeb *Page, const QString &Caption)
{
    const int index = PageControl->IndexOfPage(Page);
    if (index >= 0)
        PageControl->SetCaption(index, Caption);
    // The window title follows only the active page's caption.
    if (Page == ActivePage())
        ShowCaptionOf(Page);
}

QString TFrmMain::GetPageTabCaption(TFrmWeb *Page)
{
    const int index = PageControl->IndexOfPage(Page);
    return index >= 0 ? PageControl->Caption(index) : QString();
}

TFrmWeb *TFrmMain::PageOfTab(int Index) const
{
    // Every page in the strip was put there by AddPageTab as a TFrmWeb, which makes the static
    // cast hold.
    return static_cast<TFrmWeb *>(PageControl->Page(Index));
}

void TFrmMain::AdjustTabStripHeight()
{
    // With no tabs, both the height and FTabRows stay as they were.
    if (PageControl->Count() == 0)
        return;
    const int rows = PageControl->RowCount();
    if (rows == FTabRows)
        return;
    FTabRows = rows;
    // Each row takes TabHeight plus 2 pixels; for example, 3 rows give 3 × TabHeight + 6.
    PageControl->setFixedHeight(rows * TPageTabStrip::TabHeight + rows * 2);
}

int TFrmMain::TabAtPoint(const QPoint &Point) const
{
    return PageControl->TabAt(Point);
}

void TFrmMain::PageControlChange()
{
    // With no tab selected, nothing is activated.
    if (PageControl->TabIndex() >= 0)
        PageOfTab(PageControl->TabIndex())->ActivatePage();
}

void TFrmMain::PageControlMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, bool DoubleClick,
                                    const QPoint &Point)
{
    // Only a double click on a tab closes it; single clicks are left to the strip.
    if (!DoubleClick)
        return;
    const int index = TabAtPoint(Point);
    if (index >= 0)
        ClosePages({PageOfTab(index)});
}

void TFrmMain::PageControlMouseMove(const QPoint &Point)
{
    const int index = TabAtPoint(Point);
    // Outside any tab, the tool tip keeps the last caption it showed.
    if (index >= 0)
        PageControl->setToolTip(PageControl->Caption(index));
}
