#include "platform/favorites/FavoritesDialogs.h"

#include "platform/favorites/FavoritesFolder.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString RootTitle = QStringLiteral("收藏夹");

// The tree with its root read, open and chosen, as each dialog starts.
QTreeView *CreateTree(TFavoritesModel *model, QWidget *parent)
{
    auto *tree = new QTreeView(parent);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    model->fetchMore(model->Root());
    tree->expand(model->Root());
    tree->setCurrentIndex(model->Root());
    return tree;
}

// Opens the tree down to the entry at Path and chooses it.
void ShowEntry(QTreeView *tree, TFavoritesModel *model, const QString &Path)
{
    const QModelIndex entry = model->Reveal(Path);
    for (QModelIndex folder = entry.parent(); folder.isValid(); folder = folder.parent())
        tree->expand(folder);
    tree->setCurrentIndex(entry.isValid() ? entry : model->Root());
}

QString AskName(QWidget *parent, const QString &title, const QString &initial = QString())
{
    bool ok = false;
    const QString name = QInputDialog::getText(parent, title, QStringLiteral("名称:"),
                                               QLineEdit::Normal, initial, &ok);
    return ok ? name.trimmed() : QString();
}

// Asks for a folder of the favorites folder; empty when cancelled.
QString ChooseFolder(QWidget *parent, const QString &FavoritesPath)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("移至文件夹"));
    auto *model = new TFavoritesModel(FavoritesPath, TFavoritesModel::FoldersOnly, &dialog);
    QTreeView *tree = CreateTree(model, &dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    dialog.resize(360, 360);
    if (dialog.exec() != QDialog::Accepted || !tree->currentIndex().isValid())
        return QString();
    return model->Path(tree->currentIndex());
}

} // namespace

// --- the tree of favorites ---------------------------------------------------------------------

struct TFavoritesModel::Node
{
    QString title;
    QString path;
    bool isFolder = true;
    Node *parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    bool read = false;

    int Row() const
    {
        for (std::size_t i = 0; i < parent->children.size(); ++i) {
            if (parent->children[i].get() == this)
                return int(i);
        }
        return -1;
    }
};

TFavoritesModel::TFavoritesModel(const QString &FavoritesPath, Contents Shown, QObject *parent)
    : QAbstractItemModel(parent), m_shown(Shown), m_top(std::make_unique<Node>())
{
    m_top->read = true;
    m_top->children.push_back(
        std::make_unique<Node>(Node{RootTitle, FavoritesPath, true, m_top.get(), {}, false}));
}

TFavoritesModel::~TFavoritesModel() = default;

TFavoritesModel::Node *TFavoritesModel::NodeOf(const QModelIndex &Index) const
{
    return Index.isValid() ? static_cast<Node *>(Index.internalPointer()) : m_top.get();
}

QModelIndex TFavoritesModel::IndexOfNode(Node *N) const
{
    return N == m_top.get() ? QModelIndex() : createIndex(N->Row(), 0, N);
}

QString TFavoritesModel::Path(const QModelIndex &Item) const
{
    return Item.isValid() ? NodeOf(Item)->path : QString();
}

void TFavoritesModel::Reload()
{
    beginResetModel();
    Node *root = m_top->children.front().get();
    root->children.clear();
    root->read = false;
    endResetModel();
}

QModelIndex TFavoritesModel::Reveal(const QString &Path)
{
    Node *node = m_top->children.front().get();
    while (node->path != Path) {
        fetchMore(IndexOfNode(node));
        Node *next = nullptr;
        for (const auto &child : node->children) {
            if (child->path == Path || Path.startsWith(child->path + QLatin1Char('/')))
                next = child.get();
        }
        if (!next)
            return {};
        node = next;
    }
    return IndexOfNode(node);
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
    return child.isValid() ? IndexOfNode(NodeOf(child)->parent) : QModelIndex();
}

int TFavoritesModel::rowCount(const QModelIndex &parent) const
{
    return parent.column() > 0 ? 0 : int(NodeOf(parent)->children.size());
}

int TFavoritesModel::columnCount(const QModelIndex &) const
{
    return 1;
}

bool TFavoritesModel::hasChildren(const QModelIndex &parent) const
{
    // A folder not read yet may hold entries: it offers to open.
    const Node *node = NodeOf(parent);
    return parent.column() <= 0 && node->isFolder && (!node->read || !node->children.empty());
}

QVariant TFavoritesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const Node *node = NodeOf(index);
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return node->title;
    if (role == Qt::DecorationRole)
        return QApplication::style()->standardIcon(node->isFolder ? QStyle::SP_DirIcon
                                                                  : QStyle::SP_FileLinkIcon);
    return {};
}

bool TFavoritesModel::canFetchMore(const QModelIndex &parent) const
{
    const Node *node = NodeOf(parent);
    return parent.column() <= 0 && node->isFolder && !node->read;
}

void TFavoritesModel::fetchMore(const QModelIndex &parent)
{
    Node *node = NodeOf(parent);
    if (node->read || !node->isFolder)
        return;
    // Marked first: a view that asks again while the rows go in gets nothing twice.
    node->read = true;
    QList<FavoritesFolder::Entry> entries;
    for (const FavoritesFolder::Entry &entry : FavoritesFolder::List(node->path).entries) {
        if (entry.isFolder || m_shown == FoldersAndShortcuts)
            entries.append(entry);
    }
    if (entries.isEmpty())
        return;
    beginInsertRows(parent, 0, int(entries.size()) - 1);
    for (const FavoritesFolder::Entry &entry : entries) {
        node->children.push_back(std::make_unique<Node>(
            Node{entry.name, entry.path, entry.isFolder, node, {}, !entry.isFolder}));
    }
    endInsertRows();
}

// --- the dialogs ------------------------------------------------------------------------------

TAddFavoriteDialog::TAddFavoriteDialog(const QString &FavoritesPath, const QString &Title,
                                       const QString &Url, QWidget *parent)
    : QDialog(parent),
      m_favoritesPath(FavoritesPath),
      m_url(Url),
      m_name(new QLineEdit(Title, this)),
      m_model(new TFavoritesModel(FavoritesPath, TFavoritesModel::FoldersOnly, this))
{
    setWindowTitle(QStringLiteral("添加收藏"));
    m_folders = CreateTree(m_model, this);

    auto *newFolder = new QPushButton(QStringLiteral("新建文件夹(&N)..."), this);
    connect(newFolder, &QPushButton::clicked, this, &TAddFavoriteDialog::NewFolder);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("名称(&N):"), m_name);
    form->addRow(QStringLiteral("创建到(&I):"), m_folders);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(newFolder, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    resize(420, 360);
}

QString TAddFavoriteDialog::SelectedFolder() const
{
    const QModelIndex current = m_folders->currentIndex();
    return current.isValid() ? m_model->Path(current) : m_favoritesPath;
}

void TAddFavoriteDialog::NewFolder()
{
    const QString name = AskName(this, QStringLiteral("新建文件夹"));
    if (name.isEmpty())
        return;
    const QString created = FavoritesFolder::CreateFolder(SelectedFolder(), name);
    if (created.isEmpty())
        return;
    m_model->Reload();
    ShowEntry(m_folders, m_model, created);
}

void TAddFavoriteDialog::accept()
{
    m_createdFile = FavoritesFolder::AddShortcut(SelectedFolder(), m_name->text(), m_url);
    if (m_createdFile.isEmpty()) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("无法在所选文件夹中保存收藏。"));
        return;
    }
    QDialog::accept();
}

TOrganizeFavoritesDialog::TOrganizeFavoritesDialog(const QString &FavoritesPath, QWidget *parent)
    : QDialog(parent), m_favoritesPath(FavoritesPath)
{
    setWindowTitle(QStringLiteral("整理收藏夹"));
    m_model = new TFavoritesModel(FavoritesPath, TFavoritesModel::FoldersAndShortcuts, this);
    m_tree = CreateTree(m_model, this);

    auto *buttons = new QVBoxLayout;
    const auto addButton = [this, buttons](const QString &caption,
                                           void (TOrganizeFavoritesDialog::*slot)()) {
        auto *button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
    };
    addButton(QStringLiteral("新建文件夹(&C)"), &TOrganizeFavoritesDialog::NewFolder);
    addButton(QStringLiteral("重命名(&R)"), &TOrganizeFavoritesDialog::RenameSelected);
    addButton(QStringLiteral("移至文件夹(&M)..."), &TOrganizeFavoritesDialog::MoveSelected);
    addButton(QStringLiteral("删除(&D)"), &TOrganizeFavoritesDialog::DeleteSelected);
    buttons->addStretch();
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tree, 1);
    layout->addLayout(buttons);
    resize(520, 380);
}

QString TOrganizeFavoritesDialog::SelectedPath() const
{
    const QModelIndex current = m_tree->currentIndex();
    return current == m_model->Root() ? QString() : m_model->Path(current);
}

void TOrganizeFavoritesDialog::Refuse(const QString &What)
{
    QMessageBox::warning(this, windowTitle(), What);
}

void TOrganizeFavoritesDialog::Show(const QString &Path)
{
    m_model->Reload();
    ShowEntry(m_tree, m_model, Path);
}

void TOrganizeFavoritesDialog::NewFolder()
{
    QModelIndex parent = m_tree->currentIndex();
    if (!parent.isValid() || !QFileInfo(m_model->Path(parent)).isDir())
        parent = parent.isValid() ? parent.parent() : m_model->Root();
    const QString name = AskName(this, QStringLiteral("新建文件夹"));
    if (name.isEmpty())
        return;
    const QString created = FavoritesFolder::CreateFolder(m_model->Path(parent), name);
    if (created.isEmpty())
        Refuse(QStringLiteral("无法创建文件夹。"));
    else
        Show(created);
}

void TOrganizeFavoritesDialog::RenameSelected()
{
    const QString selected = SelectedPath();
    if (selected.isEmpty())
        return;
    const QModelIndex item = m_tree->currentIndex();
    const QString name = AskName(this, QStringLiteral("重命名"), item.data().toString());
    if (name.isEmpty())
        return;
    const QString renamed = FavoritesFolder::Rename(selected, name);
    if (renamed.isEmpty())
        Refuse(QStringLiteral("无法重命名。"));
    else
        Show(renamed);
}

void TOrganizeFavoritesDialog::MoveSelected()
{
    const QString selected = SelectedPath();
    if (selected.isEmpty())
        return;
    const QString target = ChooseFolder(this, m_favoritesPath);
    // Moved where it is, it would only come back numbered as a second copy of itself.
    const bool inPlace = QFileInfo(QFileInfo(selected).path()).canonicalFilePath()
        == QFileInfo(target).canonicalFilePath();
    if (target.isEmpty() || inPlace)
        return;
    const QString moved = FavoritesFolder::Move(selected, target);
    if (moved.isEmpty()) {
        Refuse(QStringLiteral("无法移动到该文件夹。"));
        return;
    }
    Show(moved);
}

void TOrganizeFavoritesDialog::DeleteSelected()
{
    const QString selected = SelectedPath();
    if (selected.isEmpty())
        return;
    const QModelIndex item = m_tree->currentIndex();
    const QString name = item.data().toString();
    const auto answer =
        QMessageBox::question(this, windowTitle(), QStringLiteral("确实要删除“%1”吗？").arg(name));
    if (answer != QMessageBox::Yes)
        return;
    if (!FavoritesFolder::Remove(selected))
        Refuse(QStringLiteral("无法删除“%1”。").arg(name));
    Show(m_model->Path(item.parent()));
}
