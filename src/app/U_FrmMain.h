#pragma once

#include "app/MainMenus.h"
#include "app/PageCloser.h"
#include "app/U_PublicInterface.h"
#include "page/U_WebForm.h"
#include "platform/shell/InternetSettings.h"

#include <QMainWindow>

class QAction;
class QLabel;
class QMdiArea;
class QToolBar;
class QToolButton;
class QWebEngineProfile;
class TGauge;
class TIEAddress;
class TPageTabStrip;
class TStatusBar;
class TUndoMenu;
class TFavoritesMenu;
class QFileDialog;

// The main window: the frame around every page, with its tool bars, address bar, page tab strip
// and status bar. It opens and finds pages, keeps the shared controls in step with the active
// page, and is the shell that pages talk to through IMainUiHandler and IPageTabHandler.
class TFrmMain : public QMainWindow, public IMainUiHandler, public IPageTabHandler
{
    Q_OBJECT

public:
    static constexpr auto Caption = "Korvani2007";
    // The site that the tool bar's last button opens, and its caption.
    static constexpr auto SiteAddress = "https://www.wikipedia.org/";
    static constexpr auto SiteCaption = "维基百科";

    explicit TFrmMain(QWebEngineProfile *Profile, QWidget *parent = nullptr);
    ~TFrmMain() override;

    TFrmWeb *ActivePage() const;
    TFrmWeb *OpenPage(const QString &Address, bool Activate);
    int ShownPageCount() const;
    // Brings every page, shown or in the background, in line with the content options.
    void ApplyOptionsToAllPages();
    IPageUndoList *UndoList() const;
    TFavoritesMenu *FavoritesMenu() const { return m_favoritesMenu; }

    // IMainUiHandler
    void ActivePageChanged() override;
    void SetProgress(int Value) override;
    void SetAddressText(const QString &Address) override;
    void SetStatusText(const QString &Text) override;
    void CommandStateChanged(int Command, bool Enabled) override;
    IPageTabHandler *GetTabHandler() override;

    // IPageTabHandler
    int AddPageTab(const QString &Caption, TFrmWeb *Page) override;
    void RemovePageTab(TFrmWeb *Page) override;
    void SetPageTabImage(TFrmWeb *Page, int ImageIndex) override;
    int PageTabCount() override;
    void SetPageTabCaption(TFrmWeb *Page, const QString &Caption) override;
    QString GetPageTabCaption(TFrmWeb *Page) override;

protected:
    void showEvent(QShowEvent *event) override;
    // Closing the window quits, once every page agrees.
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void AssignPictures();
    void CreateActions();
    void CreateMenus();
    void CreateCoolBar();
    void CreateAddressBar();
    void CreateTabStrip();
    void CreateStatusBar();
    void CreateProgressGauge();
    void OnExecute(const char *Name, void (TFrmMain::*Handler)());

    // "<page title> - Korvani2007", or the product alone with no page or an untitled one.
    void ShowCaptionOf(TFrmWeb *Page);
    void ShowNoPage();
    void StatusBarResize();
    void PlaceGauge();
    void AdjustTabStripHeight();
    int TabAtPoint(const QPoint &Point) const;
    TFrmWeb *PageOfTab(int Index) const;
    void PageControlChange();
    void ActivateShownNeighbour(int Index);
    void PageControlMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                              bool DoubleClick, const QPoint &Point);
    void PageControlMouseMove(const QPoint &Point);

    void RunOnActivePage(bool (TFrmWeb::*Step)());
    QList<TFrmWeb *> PagesInClosingOrder() const;
    // Asks the pages in this order whether they may go; WhenAllAgreed runs when none asked to
    // stay.
    void AskPages(const QList<TFrmWeb *> &Pages, const std::function<void()> &WhenAllAgreed);
    // Closes the pages in this order once every one of them agreed.
    void ClosePages(const QList<TFrmWeb *> &Pages);
    void Ac_ForwardExecute();
    void Ac_BackExecute();
    void Ac_StopExecute();
    void Ac_RefreshExecute();
    void Ac_BlankExecute();
    void Ac_GoExecute();
    void Ac_HomePageExecute();
    void Ac_CloseExecute();
    void Ac_CloseAllExecute();
    void Ac_QuitExecute();
    void Ac_AboutExecute();
    void Ac_UnDoExecute();
    void Ac_AllowImageExecute();
    void ToolButton10Click();
    void CreateFavoritesMenu();
    void FavoritesMenuURLSelected(const QString &Url);
    void FavoritesMenuItemImageIndex(QAction *MenuItem, int MenuType, int &ImageIndex);
    void FavoritesMenuImportClick(QString &LocalPath);
    void FavoritesMenuExportClick(QString &LocalPath);
    void cobAddressNavigateUrl();

    TCommands FCommands;
    QAction *Ac_Back = nullptr;
    QAction *Ac_Forward = nullptr;
    QAction *Ac_Blank = nullptr;
    QAction *Ac_Go = nullptr;
    QMenu *pmnBack = nullptr;
    QMenu *pmnForward = nullptr;
    TUndoMenu *FUndoMenu = nullptr;
    TFavoritesMenu *m_favoritesMenu = nullptr;
    QFileDialog *Opd = nullptr;
    QFileDialog *Sdl = nullptr;
    InternetSettings m_internetSettings;

    QMdiArea *MdiClient = nullptr;
    QToolBar *tblMainToolBar = nullptr;
    QToolBar *tblAddressBar = nullptr;
    QLabel *lblAddress = nullptr;
    TIEAddress *cobAddress = nullptr;
    QToolButton *btnAddress = nullptr;
    QToolBar *CoolBarPageControl = nullptr;
    TPageTabStrip *PageControl = nullptr;
    TStatusBar *StatusBar = nullptr;

    TGauge *FGauge = nullptr;
    int FTabRows = 1;

    TPageHost m_pageHost;
    bool m_shownOnce = false;
    bool m_discardingPages = false;
    bool m_quitAgreed = false;
};
