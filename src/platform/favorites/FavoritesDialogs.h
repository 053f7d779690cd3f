#pragma once

#include <QAbstractItemModel>
#include <QDialog>

#include <memory>
#include <vector>

class QLineEdit;
class QTreeView;

// The favorites folder as a tree under one root item, "收藏夹" (the favorites folder itself): its
// folders, and its shortcuts too when asked, each by its true title. A folder is read when it is
// first opened, and only its own entries: nothing else on the disk is looked at.
class TFavoritesModel : public QAbstractItemModel
{
public:
    enum Contents { FoldersOnly, FoldersAndShortcuts };

    TFavoritesModel(const QString &FavoritesPath, Contents Shown, QObject *parent = nullptr);
    ~TFavoritesModel() override;

    QModelIndex Root() const { return index(0, 0); }
    QString Path(const QModelIndex &Item) const;
    // Forgets everything read, to read it afresh from the root.
    void Reload();
    // The entry at Path, reading the folders down to it.
    QModelIndex Reveal(const QString &Path);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

private:
    struct Node;
    Node *NodeOf(const QModelIndex &Index) const;
    QModelIndex IndexOfNode(Node *N) const;

    Contents m_shown;
    std::unique_ptr<Node> m_top; // holds the root, so that the root has a parent like any node
};

// The add-favorite dialog: a name for the page and the folder to keep it in, the favorites
// folder itself at first, with a way to make a new folder there.
class TAddFavoriteDialog : public QDialog
{
    Q_OBJECT

public:
    TAddFavoriteDialog(const QString &FavoritesPath, const QString &Title, const QString &Url,
                       QWidget *parent = nullptr);

    // The shortcut file written on acceptance, or an empty string.
    QString CreatedFile() const { return m_createdFile; }

    void accept() override;

private:
    QString SelectedFolder() const;
    void NewFolder();

    QString m_favoritesPath;
    QString m_url;
    QString m_createdFile;
    QLineEdit *m_name;
    QTreeView *m_folders;
    TFavoritesModel *m_model;
};

// The organize-favorites dialog: the favorites tree, with new folder, rename, move and delete.
// It shows what it changed itself; what changes on the disk meanwhile shows when its folder is
// next read.
class TOrganizeFavoritesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TOrganizeFavoritesDialog(const QString &FavoritesPath, QWidget *parent = nullptr);

private:
    // The entry chosen in the tree; empty for none or for the root, which stays as it is.
    QString SelectedPath() const;
    void NewFolder();
    void RenameSelected();
    void MoveSelected();
    void DeleteSelected();
    void Refuse(const QString &What);
    // Reads the tree afresh and opens it down to the entry at Path, chosen.
    void Show(const QString &Path);

    QString m_favoritesPath;
    TFavoritesModel *m_model;
    QTreeView *m_tree;
};
