/*
 * A dock window whose two tab pages hold the favorites tree and the history list. The constructor
 * builds the favorites page and then the history page, so their tab indexes match tabFavorite and
 * tabHistory, and only then assigns pictures. One picture list, indexed by TPicture, feeds the tab
 * icons, the history tool button and the favorites model; the model asks for each node's index
 * through a handler that maps node types to that list. FActiveTab is written by both a user's tab
 * switch and SetActiveTab, but only the user's switch emits PageControlChange. Closing is always
 * refused and reported through CloseRefused.
 */
#include "sidebar/U_SideBar.h"

#include "platform/favorites/FavoritesModel.h"
#include "platform/favorites/TFavoritesTree.h"
#include "platform/history/THistoryListView.h"
#include "platform/shell/ThemePicture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QListView>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <iterator>

namespace {
// The size the dock is given at construction, before docking or a layout sets another.
constexpr int DesignWidth = 219;
constexpr int DesignHeight = 480;
constexpr int ToolBarHeight = 24;
// Shared by the tab icons, the tool bar icons and the pixmaps SameWhenSelected renders, so all of
// them are drawn at one size.
constexpr int PictureSize = 16;

// Each value is a position in the list SideBarImages returns, so the two orders must stay the
// same; FavoritesTreeGetImageIndex hands these values to the favorites model as indexes into that
// list.
enum TPicture {
    picFavorites,
    picHistory,
    picUp,
    picOrganize,
    picImport,
    picExport,
    picFolder,
    picShortcut
};

// ImageList: favorites, history, up one level, organize, import, export, folder, shortcut.
QList<QIcon> SideBarImages()
{
    // Eight entries in TPicture order; each one falls back to a standard picture of the
    // application's style when the icon theme has no picture of that name.
    return {ThemePicture("user-bookmarks", QStyle::SP_DirLinkIcon),
            ThemePicture("document-open-recent", QStyle::SP_FileDialogContentsView),
            ThemePicture("go-up", QStyle::SP_ArrowUp),
            ThemePicture("document-properties", QStyle::SP_FileDialogDetailedView),
            ThemePicture("document-open", QStyle::SP_DialogOpenButton),
            ThemePicture("document-save", QStyle::SP_DialogSaveButton),
            ThemePicture("folder", QStyle::SP_DirIcon),
            ThemePicture("text-html", QStyle::SP_FileLinkIcon)};
}

// A picture that selecting a node leaves as it is: the style would tint it otherwise.
QIcon SameWhenSelected(const QIcon &Picture)
{
    // Only one size, PictureSize, is rendered, and that single pixmap serves both modes.
    const QPixmap pixmap = Picture.pixmap(PictureSize, PictureSize);
    QIcon same;
    same.addPixmap(pixmap, QIcon::Normal);
    same.addPixmap(pixmap, QIcon::Selected);
    return same;
}

// Zero margins and spacing, so the page's widgets reach its edges; the caller adds its widgets to
// the returned layout.
QVBoxLayout *FillPage(QWidget *Page)
{
    auto *layout = new QVBoxLayout(Page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}
} // namespace

// The order of steps matters: Favorites() reads the tree view that CreateFavoritePage makes, and
// AssignPictures needs both pages, btnLiveUp and the model to exist already.
TFrmSideBar::TFrmSideBar(const QString &FavoritesPath, THistorySource *History, QWidget *parent)
    : QDockWidget(parent), PageControl(new QTabWidget(this))
{
    setObjectName(QStringLiteral("FrmSideBar"));
    resize(DesignWidth, DesignHeight);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Tabs stand on the left edge; the tab bar's icon size matches the tool bar's.
    PageControl->setTabPosition(QTabWidget::West);
    PageControl->setIconSize(QSize(PictureSize, PictureSize));
    PageControl->setDocumentMode(true);
    setWidget(PageControl);

    // Each tab gets empty text, so only its picture is drawn.
    const auto addPage = [this](QWidget *Page, const QString &Name) {
        const int tab = PageControl->addTab(Page, QString());
        // The tabs show pictures only: their names are for tool tips and screen readers.
        PageControl->setTabToolTip(tab, Name);
        PageControl->tabBar()->setAccessibleTabName(tab, Name);
    };
    addPage(CreateFavoritePage(), QStringLiteral("收藏夹"));
    addPage(CreateHistoryPage(History), QStringLiteral("历史"));
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int Tab) {
        // FActiveTab is stored before the signal, so a listener calling ActiveTab() already reads
        // the new tab.
        FActiveTab = quint8(Tab);
        Q_EMIT PageControlChange();
    });
    // The caption names the window only while it floats; docked, the grabber needs none.
    connect(this, &QDockWidget::topLevelChanged, this, [this](bool Floating) {
        // The caption comes from the translation catalogue under the context "Korvani"; without a
        // translation the key text itself is shown.
        setWindowTitle(Floating ? QCoreApplication::translate("Korvani", "FrmSideBar") : QString());
    });
    Favorites()->SetFavoritesPath(FavoritesPath);
    AssignPictures();
}

QWidget *TFrmSideBar::CreateFavoritePage()
{
    auto *tbsFavorite = new QWidget;
    tbsFavorite->setObjectName(QStringLiteral("tbsFavorite"));
    // The model's parent is the side bar rather than the view, so it lives as long as the side
    // bar.
    auto *tree = new TFavoritesModel(TFavoritesModel::ShowShortcuts | TFavoritesModel::ShowCommands
                                         | TFavoritesModel::FollowDisk,
                                     this);
    m_favoritesTree = new TFavoritesTreeView(tree, tbsFavorite);
    m_favoritesTree->setObjectName(QStringLiteral("FavoritesTree"));
    // The model calls this for each node; the lambda captures this, which outlives the model
    // because the model is the side bar's child.
    tree->SetImageIndexHandler([this](const QModelIndex &Node, int &ImageIndex) {
        FavoritesTreeGetImageIndex(Node, ImageIndex);
    });
    FillPage(tbsFavorite)->addWidget(m_favoritesTree);
    return tbsFavorite;
}

QWidget *TFrmSideBar::CreateHistoryPage(THistorySource *History)
{
    auto *tbsHistory = new QWidget;
    tbsHistory->setObjectName(QStringLiteral("tbsHistory"));
    QVBoxLayout *layout = FillPage(tbsHistory);

    // The history page's tool bar, fixed in height, with icon-only buttons; its one button goes up
    // a level in the history list.
    ToolBar1 = new QToolBar(tbsHistory);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFixedHeight(ToolBarHeight);
    ToolBar1->setIconSize(QSize(PictureSize, PictureSize));
    ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
    btnLiveUp = new QToolButton(ToolBar1);
    btnLiveUp->setObjectName(QStringLiteral("btnLiveUp"));
    btnLiveUp->setAutoRaise(true);
    btnLiveUp->setToolTip(QStringLiteral("向上"));
    btnLiveUp->setAccessibleName(QStringLiteral("向上"));
    ToolBar1->addWidget(btnLiveUp);
    layout->addWidget(ToolBar1);

    // The history view takes the source it shows from the constructor's caller.
    HistoryListView = new THistoryListView(History, tbsHistory);
    HistoryListView->setObjectName(QStringLiteral("HistoryListView"));
    layout->addWidget(HistoryListView);
    connect(btnLiveUp, &QToolButton::clicked, this, &TFrmSideBar::btnLiveUpClick);
    return tbsHistory;
}

TFavoritesModel *TFrmSideBar::Favorites() const
{
    // The model is the one the view was built with in CreateFavoritePage.
    return m_favoritesTree->Tree();
}

void TFrmSideBar::btnLiveUpClick()
{
    HistoryListView->GoUp(); // at the top it only beeps
}

void TFrmSideBar::AssignPictures()
{
    const QList<QIcon> ImageList = SideBarImages();
    // The tab indexes are valid because the pages were added favorites first, history second.
    PageControl->setTabIcon(tabFavorite, ImageList.value(picFavorites));
    PageControl->setTabIcon(tabHistory, ImageList.value(picHistory));
    btnLiveUp->setIcon(ImageList.value(picUp));
    // The tree gets all eight pictures, in TPicture order, with the selected look made equal to
    // the normal one; the tabs and the button keep the original icons.
    QList<QIcon> treePictures;
    for (const QIcon &picture : ImageList)
        treePictures.append(SameWhenSelected(picture));
    Favorites()->SetImages(treePictures);
}

void TFrmSideBar::SetActiveTab(quint8 Tab)
{
    // The value is stored even when it names no tab, so ActiveTab() can return, say, 5 while the
    // page shown stays the same.
    FActiveTab = Tab;
    if (Tab != tabFavorite && Tab != tabHistory)
        return;
    // The keyboard stays in the side bar when it was there: the tab going away would hand it
    // to whatever comes next in the window, a link of the page.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    // Only a switch by the user counts as a change of tab.
    const QSignalBlocker quiet(PageControl);
    // Signals are blocked here, so the currentChanged lambda does not run; that is why FActiveTab
    // was set above.
    PageControl->setCurrentIndex(Tab);
    if (hadFocus) {
        QWidget *view =
            Tab == tabFavorite ? static_cast<QWidget *>(m_favoritesTree) : HistoryListView->List();
        view->setFocus(Qt::OtherFocusReason);
    }
}

void TFrmSideBar::FavoritesTreeGetImageIndex(const QModelIndex &Node, int &ImageIndex) const
{
    // By node type: root, shortcut, folder not read yet, folder read, organize, import, export.
    static constexpr int Pictures[] = {picFavorites, picShortcut, picFolder, picFolder,
                                       picOrganize,  picImport,   picExport};
    // Example: type 2, a folder not read yet, maps to picFolder, index 6. A type outside 0 to 6
    // leaves ImageIndex as the model passed it in.
    const int type = Node.data(TFavoritesModel::NodeTypeRole).toInt();
    if (type >= 0 && type < int(std::size(Pictures)))
        ImageIndex = Pictures[type];
}

void TFrmSideBar::closeEvent(QCloseEvent *event)
{
    // The base class runs first, and the event is ignored only afterwards.
    QDockWidget::closeEvent(event); // ends a drag still under way
    // Ignoring the event keeps the dock open; the main window learns of the request from the
    // signal.
    event->ignore();
    Q_EMIT CloseRefused();
}
