#pragma once

#include "platform/favorites/FavoritesFolder.h"

#include <QAbstractItemModel>
#include <QFileSystemWatcher>
#include <QIcon>
#include <QList>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>

// The favorites folder as a tree under one root, "收藏夹": its sub-folders, then its shortcuts
// when they are shown. A sub-folder is read only when it is first opened, so a large folder costs
// nothing until then. What differs between the side bar and the dialogs is chosen by options:
// the side bar's commands under the root, shortcuts or folders only, and following the disk.
class TFavoritesModel : public QAbstractItemModel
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

    enum TOption {
        ShowShortcuts = 0x1,
        // "整理收藏夹", "导入收藏夹" and "导出收藏夹" come first under the root.
        ShowCommands = 0x2,
        // The folders shown are watched: what any program changes in them shows within a
        // moment, entry by entry, so that what is expanded and selected stays so. Unwatched,
        // changes show when a folder is next read.
        FollowDisk = 0x4,
        // Each entry's caption is its tool tip too, for names too long for the tree.
        CaptionTips = 0x8
    };
    Q_DECLARE_FLAGS(TOptions, TOption)

    // Chooses a node's picture, an index into the images; it comes in as -1 (no picture).
    using TImageIndexHandler = std::function<void(const QModelIndex &Node, int &ImageIndex)>;

    explicit TFavoritesModel(TOptions Options, QObject *parent = nullptr);
    ~TFavoritesModel() override;

    QString FavoritesPath() const { return m_favoritesPath; }
    // Sets the folder shown and reads it afresh.
    void SetFavoritesPath(const QString &Path);
    void SetImages(const QList<QIcon> &Images) { m_images = Images; }
    void SetImageIndexHandler(TImageIndexHandler Handler) { m_imageIndex = std::move(Handler); }

    QModelIndex Root() const { return index(0, 0); }
    QString Path(const QModelIndex &Item) const { return Item.data(PathRole).toString(); }
    // Reads the folder afresh; sub-folders are read again when next opened.
    void Reload();
    // The entry at Path, reading the folders down to it.
    QModelIndex Reveal(const QString &Path);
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
    // A command node was double-clicked (ntOrganize, ntImport or ntExport).
    void CommandChosen(TFavoritesModel::TNodeType Command);

private:
    struct Node;

    Node *NodeOf(const QModelIndex &Index) const;
    QModelIndex IndexOf(Node *N) const;
    QList<FavoritesFolder::Entry> ShownEntries(const QString &Folder) const;
    void AddEntries(Node *Folder, const QList<FavoritesFolder::Entry> &Entries);
    std::unique_ptr<Node> MakeEntryNode(Node *Folder, const FavoritesFolder::Entry &Entry);
    void InsertNode(Node *Folder, int Row, std::unique_ptr<Node> N);
    void RemoveNode(Node *N);
    void Unwatch(const Node *N);
    void FolderChanged(const QString &Path);
    void RefreshChanged();
    Node *FolderNode(Node *From, const QString &Path) const;
    void Refresh(Node *Folder);
    void RefreshUnread(Node *Folder);

    const TOptions m_options;
    QString m_favoritesPath;
    QFileSystemWatcher m_watcher;
    QSet<QString> m_changedFolders;
    QTimer m_refreshTimer;
    std::unique_ptr<Node> m_top; // holds the root, so that the root has a parent like any node
    QList<QIcon> m_images;
    TImageIndexHandler m_imageIndex;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TFavoritesModel::TOptions)
