#include "platform/favorites/TFavoritesTree.h"

#include <QFileInfo>

struct TFavoritesTree::Node
{
    TNodeType type;
    QString caption;
    QString path; // empty for the commands
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;

    Node *Add(TNodeType Type, const QString &Caption, const QString &Path = QString())
    {
        children.push_back(std::make_unique<Node>(Type, Caption, Path, this));
        return children.back().get();
    }
    int Row() const
    {
        for (std::size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == this)
                return int(i);
        }
        return -1;
    }
};

TFavoritesTree::TFavoritesTree(QObject *parent)
    : QAbstractItemModel(parent), m_top(std::make_unique<Node>(ntRoot, QString()))
{
}

TFavoritesTree::~TFavoritesTree() = default;

void TFavoritesTree::SetFavoritesPath(const QString &Path)
{
    m_favoritesPath = Path;
    Reload();
}

void TFavoritesTree::Reload()
{
    beginResetModel();
    m_top->children.clear();
    Node *root = m_top->Add(ntRoot, QStringLiteral("收藏夹"), m_favoritesPath);
    root->Add(ntOrganize, QStringLiteral("整理收藏夹"));
    root->Add(ntImport, QStringLiteral("导入收藏夹"));
    root->Add(ntExport, QStringLiteral("导出收藏夹"));
    AddEntries(root, FavoritesFolder::List(m_favoritesPath));
    endResetModel();
}

void TFavoritesTree::AddEntries(Node *Folder, const FavoritesFolder::Listing &Listing)
{
    // An unreadable folder simply shows as empty; the favorites menu says why it cannot be read.
    for (const FavoritesFolder::Entry &entry : Listing.entries)
        Folder->Add(entry.isFolder ? ntFolder : ntShortcut, entry.name, entry.path);
}

void TFavoritesTree::Activate(const QModelIndex &Item)
{
    Node *node = NodeOf(Item);
    if (!node || node == m_top.get())
        return;
    switch (node->type) {
    case ntOrganize:
    case ntImport:
    case ntExport:
        Q_EMIT CommandChosen(node->type);
        return;
    case ntRoot:
        return;
    case ntShortcut:
    case ntFolder:
    case ntLoadedFolder:
        break;
    }
    if (!QFileInfo::exists(node->path)) {
        RemoveNode(node);
        return;
    }
    if (node->type == ntFolder) {
        fetchMore(Item);
        return;
    }
    if (node->type == ntShortcut) {
        const QString url = FavoritesFolder::ReadShortcutUrl(node->path);
        if (!url.isEmpty())
            Q_EMIT OnNavigate(url);
    }
}

void TFavoritesTree::RemoveNode(Node *N)
{
    const int row = N->Row();
    beginRemoveRows(IndexOf(N->parent), row, row);
    N->parent->children.erase(N->parent->children.begin() + row);
    endRemoveRows();
}

TFavoritesTree::Node *TFavoritesTree::NodeOf(const QModelIndex &Index) const
{
    return Index.isValid() ? static_cast<Node *>(Index.internalPointer()) : m_top.get();
}

QModelIndex TFavoritesTree::IndexOf(Node *N) const
{
    return N == m_top.get() ? QModelIndex() : createIndex(N->Row(), 0, N);
}

QModelIndex TFavoritesTree::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = NodeOf(parent);
    if (column != 0 || row < 0 || row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[std::size_t(row)].get());
}

QModelIndex TFavoritesTree::parent(const QModelIndex &child) const
{
    return child.isValid() ? IndexOf(NodeOf(child)->parent) : QModelIndex();
}

int TFavoritesTree::rowCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : int(NodeOf(parent)->children.size());
}

int TFavoritesTree::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TFavoritesTree::hasChildren(const QModelIndex &parent) const
{
    // A folder not read yet offers to open, so that expanding it reads it.
    return NodeOf(parent)->type == ntFolder || rowCount(parent) > 0;
}

bool TFavoritesTree::canFetchMore(const QModelIndex &parent) const
{
    return parent.isValid() && NodeOf(parent)->type == ntFolder;
}

void TFavoritesTree::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Node *folder = NodeOf(parent);
    const FavoritesFolder::Listing listing = FavoritesFolder::List(folder->path);
    folder->type = ntLoadedFolder;
    if (!listing.entries.isEmpty()) {
        beginInsertRows(parent, 0, int(listing.entries.size()) - 1);
        AddEntries(folder, listing);
        endInsertRows();
    }
    Q_EMIT dataChanged(parent, parent, {NodeTypeRole, Qt::DecorationRole});
}

QVariant TFavoritesTree::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->caption;
    case NodeTypeRole:
        return int(node->type);
    case PathRole:
        return node->path;
    case Qt::DecorationRole: {
        int picture = -1;
        if (m_imageIndex)
            m_imageIndex(index, picture);
        return picture >= 0 && picture < m_images.size() ? QVariant(m_images[picture]) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags TFavoritesTree::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Never editable: a caption is the file's name, renamed only through the organize dialog.
    const TNodeType type = NodeOf(index)->type;
    const bool folder = type == ntRoot || type == ntFolder || type == ntLoadedFolder;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable
        | (folder ? Qt::NoItemFlags : Qt::ItemNeverHasChildren);
}

TFavoritesTreeView::TFavoritesTreeView(TFavoritesTree *Tree, QWidget *parent)
    : QTreeView(parent), m_tree(Tree)
{
    setModel(Tree);
    setHeaderHidden(true);
    setIndentation(Indent);
    setEditTriggers(NoEditTriggers);
    connect(this, &QTreeView::doubleClicked, Tree, &TFavoritesTree::Activate);
    const auto openRoot = [this] { expand(m_tree->index(0, 0)); };
    connect(Tree, &QAbstractItemModel::modelReset, this, openRoot);
    openRoot();
}
