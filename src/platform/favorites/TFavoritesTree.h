#pragma once

#include "platform/favorites/FavoritesFolder.h"

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QTimer>
#include <QTreeView>

#include <functional>
#include <memory>
#include <vector>

// The favorites folder as a tree: the root "收藏夹" holding the organize, import and export
// commands, then the folder's sub-folders and then its shortcuts. A sub-folder is read only when
// it is first expanded or double-clicked, so a large folder costs nothing until it is opened.
// The folders shown are watched: what any program changes in them shows within a moment, entry
// by entry, so that what is expanded and selected stays so.
class TFavoritesTree : public QAbstractItemModel
{
    Q_OBJECT

public:
    // What a node is; the number is what NodeTypeRole gives.
    enum TNodeType {
        ntRoot = 0,
        ntShortcut = 1,
        ntFolder = 2, // contents not read yet
        ntLoadedFolder = 3,
        ntOrganize = 4,
        ntImport = 5,
        ntExport = 6
    };
    Q_ENUM(TNodeType)
    static constexpr int NodeTypeRole = Qt::UserRole;
    static constexpr int PathRole = Qt::UserRole + 1;

    // Chooses a node's picture, an index into the images; it comes in as -1 (no picture).
    using TImageIndexHandler = std::function<void(const QModelIndex &Node, int &ImageIndex)>;

    explicit TFavoritesTree(QObject *parent = nullptr);
    ~TFavoritesTree() override;

    QString FavoritesPath() const { return m_favoritesPath; }
    // Sets the folder shown and reads it afresh.
    void SetFavoritesPath(const QString &Path);
    void SetImages(const QList<QIcon> &Images) { m_images = Images; }
    void SetImageIndexHandler(TImageIndexHandler Handler) { m_imageIndex = std::move(Handler); }

    // Reads the folder afresh; sub-folders are read again when next opened.
    void Reload();
    // What a double click does: a shortcut navigates, a folder not read yet is read, a command
    // is asked for; an entry gone from the disk leaves the tree instead.
    void Activate(const QModelIndex &Item);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    void OnNavigate(const QString &Url);
    // "整理收藏夹", "导入收藏夹" or "导出收藏夹" was double-clicked (ntOrganize, ntImport,
    // ntExport).
    void CommandChosen(TFavoritesTree::TNodeType Command);

private:
    struct Node;

    Node *NodeOf(const QModelIndex &Index) const;
    QModelIndex IndexOf(Node *N) const;
    void AddEntries(Node *Folder, const FavoritesFolder::Listing &Listing);
    std::unique_ptr<Node> MakeEntryNode(Node *Folder, const FavoritesFolder::Entry &Entry);
    void InsertNode(Node *Folder, int Row, std::unique_ptr<Node> N);
    void RemoveNode(Node *N);
    void Unwatch(const Node *N);
    void FolderChanged(const QString &Path);
    void RefreshChanged();
    Node *FolderNode(Node *From, const QString &Path) const;
    void Refresh(Node *Folder);
    void RefreshUnread(Node *Folder);

    QString m_favoritesPath;
    QFileSystemWatcher m_watcher;
    QSet<QString> m_changedFolders;
    QTimer m_refreshTimer;
    std::unique_ptr<Node> m_top; // holds the root, so that the root has a parent like any node
    QList<QIcon> m_images;
    TImageIndexHandler m_imageIndex;
};

// The favorites tree as the side bar shows it: a double click runs the node, nothing is edited
// in place, and the root stays open after every reload.
class TFavoritesTreeView : public QTreeView
{
    Q_OBJECT

public:
    static constexpr int Indent = 19;

    explicit TFavoritesTreeView(TFavoritesTree *Tree, QWidget *parent = nullptr);

    TFavoritesTree *Tree() const { return m_tree; }

private:
    TFavoritesTree *m_tree;
};
