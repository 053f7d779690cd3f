#include "platform/favorites/TFavoritesTree.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The organize, import and export commands come first under the root.
constexpr int CommandCount = 3;
// A burst of changes, such as many files copied in, is read once.
constexpr int RefreshDelayMs = 200;

bool IsFolder(TFavoritesTree::TNodeType Type)
{
    return Type == TFavoritesTree::ntRoot || Type == TFavoritesTree::ntFolder
        || Type == TFavoritesTree::ntLoadedFolder;
}

bool HoldsNothing(const QString &Path)
{
    return QDir(Path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

struct TFavoritesTree::Node
{
    TNodeType type;
    QString caption;
    QString path; // empty for the commands
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    bool empty = false; // a folder not read yet that holds nothing offers nothing to open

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
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshDelayMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &TFavoritesTree::FolderChanged);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TFavoritesTree::RefreshChanged);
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
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_top->children.clear();
    Node *root = m_top->Add(ntRoot, QStringLiteral("收藏夹"), m_favoritesPath);
    root->Add(ntOrganize, QStringLiteral("整理收藏夹"));
    root->Add(ntImport, QStringLiteral("导入收藏夹"));
    root->Add(ntExport, QStringLiteral("导出收藏夹"));
    if (QFileInfo(m_favoritesPath).isDir())
        m_watcher.addPath(m_favoritesPath);
    AddEntries(root, FavoritesFolder::List(m_favoritesPath));
    endResetModel();
}

void TFavoritesTree::AddEntries(Node *Folder, const FavoritesFolder::Listing &Listing)
{
    // An unreadable folder simply shows as empty; the favorites menu says why it cannot be read.
    for (const FavoritesFolder::Entry &entry : Listing.entries)
        Folder->children.push_back(MakeEntryNode(Folder, entry));
}

std::unique_ptr<TFavoritesTree::Node> TFavoritesTree::MakeEntryNode(
    Node *Folder, const FavoritesFolder::Entry &Entry)
{
    auto node = std::make_unique<Node>(Entry.isFolder ? ntFolder : ntShortcut, Entry.name,
                                       Entry.path, Folder);
    if (Entry.isFolder) {
        node->empty = HoldsNothing(Entry.path);
        m_watcher.addPath(Entry.path);
    }
    return node;
}

void TFavoritesTree::InsertNode(Node *Folder, int Row, std::unique_ptr<Node> N)
{
    beginInsertRows(IndexOf(Folder), Row, Row);
    Folder->children.insert(Folder->children.begin() + Row, std::move(N));
    endInsertRows();
}

void TFavoritesTree::FolderChanged(const QString &Path)
{
    m_changedFolders.insert(Path);
    m_refreshTimer.start();
}

void TFavoritesTree::RefreshChanged()
{
    const QSet<QString> changed = std::exchange(m_changedFolders, {});
    for (const QString &path : changed) {
        Node *folder = FolderNode(m_top.get(), path);
        if (!folder)
            continue;
        if (folder->type == ntFolder)
            RefreshUnread(folder);
        else
            Refresh(folder);
    }
}

TFavoritesTree::Node *TFavoritesTree::FolderNode(Node *From, const QString &Path) const
{
    for (const std::unique_ptr<Node> &child : From->children) {
        if (!IsFolder(child->type))
            continue;
        if (child->path == Path)
            return child.get();
        if (Node *inside = FolderNode(child.get(), Path))
            return inside;
    }
    return nullptr;
}

void TFavoritesTree::Refresh(Node *Folder)
{
    const FavoritesFolder::Listing listing = FavoritesFolder::List(Folder->path);
    const int first = Folder->type == ntRoot ? CommandCount : 0;
    // Entries gone, and names that went from a folder to a shortcut or back, leave first.
    QHash<QString, bool> wanted;
    for (const FavoritesFolder::Entry &entry : listing.entries)
        wanted.insert(entry.path, entry.isFolder);
    for (int row = int(Folder->children.size()) - 1; row >= first; --row) {
        Node *node = Folder->children[std::size_t(row)].get();
        const auto kind = wanted.constFind(node->path);
        if (kind == wanted.cend() || *kind != IsFolder(node->type))
            RemoveNode(node);
    }
    // The rest keep their nodes, and with them what is expanded and selected, in the order of
    // the listing; new entries come in where it has them.
    for (qsizetype i = 0; i < listing.entries.size(); ++i) {
        const FavoritesFolder::Entry &entry = listing.entries[i];
        const int row = first + int(i);
        Node *at =
            row < int(Folder->children.size()) ? Folder->children[std::size_t(row)].get() : nullptr;
        if (at && at->path == entry.path) {
            if (at->caption != entry.name) {
                at->caption = entry.name;
                const QModelIndex index = IndexOf(at);
                Q_EMIT dataChanged(index, index, {Qt::DisplayRole});
            }
            continue;
        }
        // An entry whose title now sorts it earlier leaves its old place.
        for (std::size_t later = std::size_t(row) + 1; later < Folder->children.size(); ++later) {
            if (Folder->children[later]->path == entry.path) {
                RemoveNode(Folder->children[later].get());
                break;
            }
        }
        InsertNode(Folder, row, MakeEntryNode(Folder, entry));
    }
}

void TFavoritesTree::RefreshUnread(Node *Folder)
{
    const bool empty = HoldsNothing(Folder->path);
    if (empty == Folder->empty)
        return;
    // Whether it offers to open: the view asks again only on a new layout.
    Q_EMIT layoutAboutToBeChanged();
    Folder->empty = empty;
    Q_EMIT layoutChanged();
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
    Unwatch(N);
    const int row = N->Row();
    beginRemoveRows(IndexOf(N->parent), row, row);
    N->parent->children.erase(N->parent->children.begin() + row);
    endRemoveRows();
}

void TFavoritesTree::Unwatch(const Node *N)
{
    if (N->type != ntRoot && IsFolder(N->type))
        m_watcher.removePath(N->path);
    for (const std::unique_ptr<Node> &child : N->children)
        Unwatch(child.get());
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
    // A folder not read yet offers to open, so that expanding it reads it, unless it is empty.
    const Node *node = NodeOf(parent);
    return (node->type == ntFolder && !node->empty) || rowCount(parent) > 0;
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
