#pragma once

#include <QDockWidget>

class QModelIndex;
class QTabWidget;
class QToolBar;
class QToolButton;
class TFavoritesModel;
class TFavoritesTreeView;
class THistoryListView;
class THistorySource;

// The side bar: a dockable window with two tabs on its left edge, the favorites tree and the
// history list. Floating, it is a tool window that stays above the main window. It never closes:
// a close is refused and reported, and the main window decides what it means.
class TFrmSideBar : public QDockWidget
{
    Q_OBJECT

public:
    enum TTab : quint8 { tabFavorite = 0, tabHistory = 1 };

    TFrmSideBar(const QString &FavoritesPath, THistorySource *History, QWidget *parent);

    // Records and shows a tab; any other value leaves the shown page alone.
    void SetActiveTab(quint8 Tab);
    quint8 ActiveTab() const { return FActiveTab; }

    TFavoritesModel *Favorites() const;
    TFavoritesTreeView *FavoritesTree() const { return m_favoritesTree; }
    THistoryListView *HistoryList() const { return HistoryListView; }

Q_SIGNALS:
    // A close was asked for, by the grabber's close box or the floating window's.
    void CloseRefused();
    // The user switched tabs (not SetActiveTab); ActiveTab() is the new one.
    void PageControlChange();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *CreateFavoritePage();
    QWidget *CreateHistoryPage(THistorySource *History);
    void AssignPictures();
    void btnLiveUpClick();
    void FavoritesTreeGetImageIndex(const QModelIndex &Node, int &ImageIndex) const;

    QTabWidget *PageControl;
    TFavoritesTreeView *m_favoritesTree = nullptr;
    QToolBar *ToolBar1 = nullptr;
    QToolButton *btnLiveUp = nullptr;
    THistoryListView *HistoryListView = nullptr;
    quint8 FActiveTab = tabFavorite;
};
