/*
 * Presents the favorites folder to Qt views as a tree whose sub-folders are read only when first
 * opened. Reload builds the root, the optional commands and the top-level entries. An unread
 * folder has type ntFolder, and fetchMore reads it and turns it into ntLoadedFolder. With
 * FollowDisk, FolderChanged gathers changed folders and RefreshChanged updates them after a quiet
 * spell. A loaded folder is matched entry by entry through InsertNode and RemoveNode, while an
 * unread one only has its emptiness rechecked. Each index carries its Node pointer, and a node's
 * row must always equal its place among its parent's children.
 */
#include "platform/favorites/FavoritesModel.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// A burst of changes, such as many files copied in, is read once.
constexpr int RefreshDelayMs = 200;

bool IsFolder(TFavoritesModel::TNodeType Type)
{
    return Type == TFavoritesModel::ntRoot || Type == TFavoritesModel::ntFolder
        || Type == TFavoritesModel::ntLoadedFolder;
}

bool HoldsNothing(const QString &Path)
{
    // Hidden entries count, so a folder holding only hidden files is not treated as empty.
    return QDir(Path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

} // namespace

// Each node knows its row, so that finding an index's parent never searches a folder.
struct TFavoritesModel::Node
{
    TNodeType type;
    QString caption;
    QString path; // empty for the commands
    Node *parent = nullptr;
    // Position among the parent's children; parent() and IndexOf rely on it, so every insertion or
    // removal renumbers.
    int row = 0;
    std::vector<std::unique_ptr<Node>> children;
    // A folder not read yet that holds nothing offers nothing to open; known only when the
    // disk is followed, since only then does it stay true.
    bool empty = false;

    Node *Add(TNodeType Type, const QString &Caption, const QString &Path = QString())
    {
        // The new child's row is the current size, so appending here needs no renumbering.
        children.push_back(std::make_unique<Node>(Type, Caption, Path, this, int(children.size())));
        return children.back().get();
    }
    void Renumber(std::size_t From)
    {
        for (std::size_t i = From; i < children.size(); ++i)
            children[i]->row = int(i);
    }
    // The entries of the folder come after the commands, if any.
    int FirstEntryRow() const
    {
        // Commands have empty paths and Reload puts them first, so this counts them: 3 under a
        // root with commands, 0 in a sub-folder.
        int row = 0;
        while (row < int(children.size()) && children[std::size_t(row)]->path.isEmpty())
            ++row;
        return row;
    }
};

TFavoritesModel::TFavoritesModel(TOptions Options, QObject *parent)
    : QAbstractItemModel(parent), m_options(Options), m_top(std::make_unique<Node>(ntRoot))
{
    m_refreshTimer.setSingleShot(true);
    m_refreshTimer.setInterval(RefreshDelayMs);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this,
            &TFavoritesModel::FolderChanged);
    connect(&m_refreshTimer, &QTimer::timeout, this, &TFavoritesModel::RefreshChanged);
}

TFavoritesModel::~TFavoritesModel() = default;

void TFavoritesModel::SetFavoritesPath(const QString &Path)
{
    m_favoritesPath = Path;
    Reload();
}

void TFavoritesModel::Reload()
{
    beginResetModel();
    // The whole tree is rebuilt, and each folder node re-adds its own watch as it is made.
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    m_top->children.clear();
    Node *root = m_top->Add(ntRoot, QStringLiteral("收藏夹"), m_favoritesPath);
    if (m_options & ShowCommands) {
        root->Add(ntOrganize, QStringLiteral("整理收藏夹"));
        root->Add(ntImport, QStringLiteral("导入收藏夹"));
        root->Add(ntExport, QStringLiteral("导出收藏夹"));
    }
    if ((m_options & FollowDisk) && QFileInfo(m_favoritesPath).isDir())
        m_watcher.addPath(m_favoritesPath);
    // Top-level entries are read at once; the root's type is ntRoot, so canFetchMore never applies
    // to it.
    AddEntries(root, ShownEntries(m_favoritesPath));
    endResetModel();
}

QList<FavoritesFolder::Entry> TFavoritesModel::ShownEntries(const QString &Folder) const
{
    // An unreadable folder simply shows as empty; the favorites menu says why it cannot be read.
    QList<FavoritesFolder::Entry> entries = FavoritesFolder::List(Folder).entries;
    if (!(m_options & ShowShortcuts))
        entries.removeIf([](const FavoritesFolder::Entry &Entry) { return !Entry.isFolder; });
    return entries;
}

void TFavoritesModel::AddEntries(Node *Folder, const QList<FavoritesFolder::Entry> &Entries)
{
    // No row signals here; Reload wraps this in a reset and fetchMore wraps it in beginInsertRows.
    for (const FavoritesFolder::Entry &entry : Entries)
        Folder->children.push_back(MakeEntryNode(Folder, entry));
    // MakeEntryNode leaves each row at 0, so every row is set here.
    Folder->Renumber(0);
}

std::unique_ptr<TFavoritesModel::Node> TFavoritesModel::MakeEntryNode(
    Node *Folder, const FavoritesFolder::Entry &Entry)
{
    auto node = std::make_unique<Node>(Entry.isFolder ? ntFolder : ntShortcut, Entry.name,
                                       Entry.path, Folder);
    // Without FollowDisk, empty stays false, so every unread folder offers to open.
    if (Entry.isFolder && (m_options & FollowDisk)) {
        node->empty = HoldsNothing(Entry.path);
        m_watcher.addPath(Entry.path);
    }
    return node;
}

void TFavoritesModel::InsertNode(Node *Folder, int Row, std::unique_ptr<Node> N)
{
    beginInsertRows(IndexOf(Folder), Row, Row);
    Folder->children.insert(Folder->children.begin() + Row, std::move(N));
    Folder->Renumber(std::size_t(Row));
    endInsertRows();
}

void TFavoritesModel::RemoveNode(Node *N)
{
    // The watches are dropped and the row is read before erase destroys the node and its subtree.
    Unwatch(N);
    Node *folder = N->parent;
    const int row = N->row;
    beginRemoveRows(IndexOf(folder), row, row);
    folder->children.erase(folder->children.begin() + row);
    folder->Renumber(std::size_t(row));
    endRemoveRows();
}

void TFavoritesModel::Unwatch(const Node *N)
{
    if ((m_options & FollowDisk) && N->type != ntRoot && IsFolder(N->type))
        m_watcher.removePath(N->path);
    for (const std::unique_ptr<Node> &child : N->children)
        Unwatch(child.get());
}

void TFavoritesModel::FolderChanged(const QString &Path)
{
    // A set, so a folder reported many times in a burst is refreshed once; restarting the
    // single-shot timer waits for RefreshDelayMs of quiet.
    m_changedFolders.insert(Path);
    m_refreshTimer.start();
}

void TFavoritesModel::RefreshChanged()
{
    // Emptied before refreshing, so changes reported meanwhile form a new batch.
    const QSet<QString> changed = std::exchange(m_changedFolders, {});
    for (const QString &path : changed) {
        Node *folder = FolderNode(m_top.get(), path);
        // The folder may have left the tree, for example with a parent removed earlier in this
        // batch.
        if (!folder)
            continue;
        // An unread folder has no children to match; only whether it holds anything matters.
        if (folder->type == ntFolder)
            RefreshUnread(folder);
        else
            Refresh(folder);
    }
}

TFavoritesModel::Node *TFavoritesModel::FolderNode(Node *From, const QString &Path) const
{
    for (const std::unique_ptr<Node> &child : From->children) {
        // Unread folders have no children, so the search does not go below them.
        if (!IsFolder(child->type))
            continue;
        if (child->path == Path)
            return child.get();
        if (Node *inside = FolderNode(child.get(), Path))
            return inside;
    }
    return nullptr;
}

void TFavoritesModel::Refresh(Node *Folder)
{
    const QList<FavoritesFolder::Entry> entries = ShownEntries(Folder->path);
    const int first = Folder->FirstEntryRow();
    // Entries gone, and names that went from a folder to a shortcut or back, leave first.
    QHash<QString, bool> wanted;
    for (const FavoritesFolder::Entry &entry : entries)
        wanted.insert(entry.path, entry.isFolder);
    // Walks backwards so that renumbering after a removal never shifts a row still to be visited.
    for (int row = int(Folder->children.size()) - 1; row >= first; --row) {
        Node *node = Folder->children[std::size_t(row)].get();
        const auto kind = wanted.constFind(node->path);
        if (kind == wanted.cend() || *kind != IsFolder(node->type))
            RemoveNode(node);
    }
    // The rest keep their nodes, and with them what is expanded and selected, in the order of
    // the listing; new entries come in where it has them.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const FavoritesFolder::Entry &entry = entries[i];
        // After the removals the children are a subset of the listing in some order. For children
        // [A, C] and listing [A, B, C]: A matches at row 0, row 1 holds C, not B, so B is inserted
        // there; C then matches at row 2.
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

void TFavoritesModel::RefreshUnread(Node *Folder)
{
    const bool empty = HoldsNothing(Folder->path);
    if (empty == Folder->empty)
        return;
    // Whether it offers to open: the view asks again only on a new layout.
    Q_EMIT layoutAboutToBeChanged();
    Folder->empty = empty;
    Q_EMIT layoutChanged();
}

QModelIndex TFavoritesModel::Reveal(const QString &Path)
{
    // Nothing is shown before the first Reload.
    if (m_top->children.empty())
        return {};
    Node *node = m_top->children.front().get();
    // Goes down from the root, reading each unread folder on the way. A child is taken when its
    // path is Path or a folder of it; the added '/' keeps folder "a" from matching "ab/x.url".
    while (node->path != Path) {
        // Does nothing for the root, a loaded folder or a shortcut.
        fetchMore(IndexOf(node));
        Node *next = nullptr;
        for (const auto &child : node->children) {
            if (!child->path.isEmpty()
                && (child->path == Path || Path.startsWith(child->path + QLatin1Char('/'))))
                next = child.get();
        }
        if (!next)
            return {};
        node = next;
    }
    return IndexOf(node);
}

void TFavoritesModel::Activate(const QModelIndex &Item)
{
    Node *node = NodeOf(Item);
    // An invalid index maps to m_top.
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
    // Checked only after the commands, which have no path.
    if (!QFileInfo::exists(node->path)) {
        RemoveNode(node);
        return;
    }
    if (node->type == ntFolder) {
        fetchMore(Item);
        return;
    }
    if (node->type == ntShortcut) {
        // A shortcut without an address emits nothing.
        const QString url = FavoritesFolder::ReadShortcutUrl(node->path);
        if (!url.isEmpty())
            Q_EMIT OnNavigate(url);
    }
}

TFavoritesModel::Node *TFavoritesModel::NodeOf(const QModelIndex &Index) const
{
    // The invalid index stands for m_top, the hidden parent of the root.
    return Index.isValid() ? static_cast<Node *>(Index.internalPointer()) : m_top.get();
}

QModelIndex TFavoritesModel::IndexOf(Node *N) const
{
    return N == m_top.get() ? QModelIndex() : createIndex(N->row, 0, N);
}

QModelIndex TFavoritesModel::index(int row, int column, const QModelIndex &parent) const
{
    const Node *node = NodeOf(parent);
    if (column != 0 || row < 0 || row >= int(node->children.size()))
        return {};
    return createIndex(row, 0, node->children[std::size_t(row)].get());
}

QModelIndex TFavoritesModel::parent(const QModelIndex &child) const
{
    // The root's parent is m_top, which gives the invalid index and so makes the root a top-level
    // row.
    return child.isValid() ? IndexOf(NodeOf(child)->parent) : QModelIndex();
}

int TFavoritesModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    return parent.column() > 0 ? 0 : int(NodeOf(parent)->children.size());
}

int TFavoritesModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TFavoritesModel::hasChildren(const QModelIndex &parent) const
{
    // A folder not read yet offers to open, so that expanding it reads it, unless it is empty.
    const Node *node = NodeOf(parent);
    // A loaded folder with no entries shows no expander.
    return (node->type == ntFolder && !node->empty) || rowCount(parent) > 0;
}

bool TFavoritesModel::canFetchMore(const QModelIndex &parent) const
{
    // Only unread folders; the root, loaded folders, shortcuts and commands never fetch.
    return parent.isValid() && NodeOf(parent)->type == ntFolder;
}

void TFavoritesModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Node *folder = NodeOf(parent);
    const QList<FavoritesFolder::Entry> entries = ShownEntries(folder->path);
    // Marked first: a view that asks again while the rows go in gets nothing twice.
    folder->type = ntLoadedFolder;
    if (!entries.isEmpty()) {
        // Rows are announced only when there are some, since an empty range would give last below
        // first.
        beginInsertRows(parent, 0, int(entries.size()) - 1);
        AddEntries(folder, entries);
        endInsertRows();
    }
    // The type has changed, and an image handler that looks at it may now choose another picture.
    Q_EMIT dataChanged(parent, parent, {NodeTypeRole, Qt::DecorationRole});
}

QVariant TFavoritesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = NodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->caption;
    case Qt::ToolTipRole:
        return m_options & CaptionTips ? QVariant(node->caption) : QVariant();
    case NodeTypeRole:
        return int(node->type);
    case PathRole:
        return node->path;
    case Qt::DecorationRole: {
        int picture = -1;
        if (m_imageIndex)
            m_imageIndex(index, picture);
        // A picture the handler leaves at -1 or sets outside the images gives no decoration.
        return picture >= 0 && picture < m_images.size() ? QVariant(m_images[picture]) : QVariant();
    }
    default:
        return {};
    }
}

Qt::ItemFlags TFavoritesModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Never editable: a caption is the file's name, renamed only through the organize dialog.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable
        | (IsFolder(NodeOf(index)->type) ? Qt::NoItemFlags : Qt::ItemNeverHasChildren);
}
