#pragma once

#include "app/U_PublicInterface.h"
#include "page/U_WebForm.h"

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

// The main window: the frame around every page, with its tool bars, address bar, page tab strip
// and status bar. It opens and finds pages, keeps the shared controls in step with the active
// page, and is the shell that pages talk to through IMainUiHandler and IPageTabHandler.
class TFrmMain : public QMainWindow, public IMainUiHandler, public IPageTabHandler
{
    Q_OBJECT

public:
    static constexpr auto Caption = "Korvani2007";

    explicit TFrmMain(QWebEngineProfile *Profile, QWidget *parent = nullptr);
    ~TFrmMain() override;

    TFrmWeb *ActivePage() const;
    TFrmWeb *OpenPage(const QString &Address, bool Activate);
    int ShownPageCount() const;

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

private:
    void FormCreate();
    void FormShow();
    void CreateActions();
    void CreateCoolBar();
    void CreateAddressBar();
    void CreateTabStrip();
    void CreateStatusBar();
    void CreateProgressGauge();
    void OnExecute(QAction *Action, void (TFrmMain::*Handler)());
    QAction *CreateAction(const char *Name, const QString &Category, const QString &Caption,
                          const QKeySequence &ShortCut, const QString &IconName);

    void StatusBarResize();
    void AdjustTabStripHeight();
    int TabAtPoint(const QPoint &Point) const;
    TFrmWeb *PageOfTab(int Index) const;
    void PageControlChange();
    void PageControlMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                              bool DoubleClick, const QPoint &Point);
    void PageControlMouseMove(const QPoint &Point);

    void Ac_BlankExecute();
    void Ac_GoExecute();
    void cobAddressNavigateUrl();

    QAction *Ac_Back = nullptr;
    QAction *Ac_Forward = nullptr;
    QAction *Ac_Blank = nullptr;
    QAction *Ac_Go = nullptr;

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
};
