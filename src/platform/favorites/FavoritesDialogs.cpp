/*
 * Builds the add-favorite and organize-favorites dialogs on a TFavoritesModel tree, with every
 * change made through FavoritesFolder. Each dialog gets its own model from CreateModel and its own
 * tree from CreateTree. After a change succeeds, the dialog reloads the model and opens the tree
 * at the path FavoritesFolder returned, through ShowEntry. ChooseFolder runs a separate modal tree
 * over a fresh model to pick a move target. The organize dialog enables its rename, move and
 * delete buttons only while an entry other than the root is current.
 */
#include "platform/favorites/FavoritesDialogs.h"

#include "platform/favorites/FavoritesFolder.h"
#include "platform/favorites/FavoritesModel.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// The favorites folder as the dialogs show it: with the style's pictures, captions as tool
// tips, and read afresh after each change the dialog makes rather than following the disk.
TFavoritesModel *CreateModel(const QString &FavoritesPath, TFavoritesModel::TOptions Shown,
                             QObject *parent)
{
    // CaptionTips is always added to Shown. The add dialog and the folder chooser pass no further
    // option; the organize dialog passes ShowShortcuts.
    auto *model = new TFavoritesModel(Shown | TFavoritesModel::CaptionTips, parent);
    const QStyle *style = QApplication::style();
    model->SetImages(
        {style->standardIcon(QStyle::SP_DirIcon), style->standardIcon(QStyle::SP_FileLinkIcon)});
    // The index points into the two images set just above, so their order matters: a shortcut node
    // gets 1, the link picture, and every other node gets 0, the folder picture.
    model->SetImageIndexHandler([](const QModelIndex &Node, int &ImageIndex) {
        const int type = Node.data(TFavoritesModel::NodeTypeRole).toInt();
        ImageIndex = type == TFavoritesModel::ntShortcut ? 1 : 0;
    });
    model->SetFavoritesPath(FavoritesPath);
    return model;
}

// The tree open at its root, chosen, as each dialog starts.
QTreeView *CreateTree(TFavoritesModel *model, QWidget *parent)
{
    auto *tree = new QTreeView(parent);
    tree->setModel(model);
    tree->setHeaderHidden(true);
    // With the root current, a dialog that is accepted untouched still has a valid folder to work
    // in.
    tree->expand(model->Root());
    tree->setCurrentIndex(model->Root());
    return tree;
}

// Opens the tree down to the entry at Path and chooses it.
void ShowEntry(QTreeView *tree, TFavoritesModel *model, const QString &Path)
{
    const QModelIndex entry = model->Reveal(Path);
    // Every ancestor is expanded, not only the direct parent, so an entry deep in a collapsed
    // branch becomes visible.
    for (QModelIndex folder = entry.parent(); folder.isValid(); folder = folder.parent())
        tree->expand(folder);
    // When Reveal finds nothing it returns an invalid index, and the root becomes current instead,
    // so there is never no selection after a reload.
    tree->setCurrentIndex(entry.isValid() ? entry : model->Root());
}

QString AskName(QWidget *parent, const QString &title, const QString &initial = QString())
{
    bool ok = false;
    const QString name = QInputDialog::getText(parent, title, QStringLiteral("名称:"),
                                               QLineEdit::Normal, initial, &ok);
    // Both a cancel and a name of only spaces give an empty string, and every caller treats empty
    // as "do nothing".
    return ok ? name.trimmed() : QString();
}

// Asks for a folder of the favorites folder; empty when cancelled.
QString ChooseFolder(QWidget *parent, const QString &FavoritesPath)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("移至文件夹"));
    auto *model = CreateModel(FavoritesPath, {}, &dialog);
    QTreeView *tree = CreateTree(model, &dialog);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(tree);
    layout->addWidget(buttons);
    dialog.resize(360, 360);
    // Cancelling, or accepting with nothing current, gives an empty string, which MoveSelected
    // takes as no move.
    if (dialog.exec() != QDialog::Accepted || !tree->currentIndex().isValid())
        return QString();
    // The path has to be read here, because the model is a child of the dialog on the stack and is
    // destroyed when this function returns.
    return model->Path(tree->currentIndex());
}

} // namespace

// --- the dialogs ------------------------------------------------------------------------------

TAddFavoriteDialog::TAddFavoriteDialog(const QString &FavoritesPath, const QString &Title,
                                       const QString &Url, QWidget *parent)
    : QDialog(parent),
      m_favoritesPath(FavoritesPath),
      m_url(Url),
      m_name(new QLineEdit(Title, this)),
      m_model(CreateModel(FavoritesPath, {}, this))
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
    // Without a current index, the favorites folder itself is used.
    return current.isValid() ? m_model->Path(current) : m_favoritesPath;
}

void TAddFavoriteDialog::NewFolder()
{
    const QString name = AskName(this, QStringLiteral("新建文件夹"));
    if (name.isEmpty())
        return;
    // The new folder goes inside the folder chosen now, so folders can be nested. A failure
    // returns silently, where the organize dialog warns.
    const QString created = FavoritesFolder::CreateFolder(SelectedFolder(), name);
    if (created.isEmpty())
        return;
    // The model does not follow the disk, so the new folder has no index until the model is read
    // again.
    m_model->Reload();
    ShowEntry(m_folders, m_model, created);
}

void TAddFavoriteDialog::accept()
{
    // AddShortcut takes a free name, so a favorite with the same name gets a number and is not
    // overwritten.
    m_createdFile = FavoritesFolder::AddShortcut(SelectedFolder(), m_name->text(), m_url);
    if (m_createdFile.isEmpty()) {
        // The dialog stays open after the warning, and CreatedFile keeps reporting an empty
        // string.
        QMessageBox::warning(this, windowTitle(), QStringLiteral("无法在所选文件夹中保存收藏。"));
        return;
    }
    QDialog::accept();
}

TOrganizeFavoritesDialog::TOrganizeFavoritesDialog(const QString &FavoritesPath, QWidget *parent)
    : QDialog(parent), m_favoritesPath(FavoritesPath)
{
    setWindowTitle(QStringLiteral("整理收藏夹"));
    m_model = CreateModel(FavoritesPath, TFavoritesModel::ShowShortcuts, this);
    m_tree = CreateTree(m_model, this);

    auto *buttons = new QVBoxLayout;
    const auto addButton = [this, buttons](const QString &caption,
                                           void (TOrganizeFavoritesDialog::*slot)()) {
        auto *button = new QPushButton(caption, this);
        connect(button, &QPushButton::clicked, this, slot);
        buttons->addWidget(button);
        return button;
    };
    addButton(QStringLiteral("新建文件夹(&C)"), &TOrganizeFavoritesDialog::NewFolder);
    // Only the three buttons that act on an entry go into m_entryButtons. New folder is not among
    // them, so it stays enabled even with the root chosen.
    m_entryButtons = {
        addButton(QStringLiteral("重命名(&R)"), &TOrganizeFavoritesDialog::RenameSelected),
        addButton(QStringLiteral("移至文件夹(&M)..."), &TOrganizeFavoritesDialog::MoveSelected),
        addButton(QStringLiteral("删除(&D)"), &TOrganizeFavoritesDialog::DeleteSelected)};
    connect(m_tree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TOrganizeFavoritesDialog::EnableEntryButtons);
    // CreateTree made the root current before this connection existed, so the first state has to
    // be set by hand: with the root current, the buttons start disabled.
    EnableEntryButtons();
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
    // The root maps to an empty string, and that empty value is what keeps it from being renamed,
    // moved or deleted.
    return !current.isValid() || current == m_model->Root() ? QString() : m_model->Path(current);
}

void TOrganizeFavoritesDialog::EnableEntryButtons()
{
    const bool entry = !SelectedPath().isEmpty();
    for (QPushButton *button : std::as_const(m_entryButtons))
        button->setEnabled(entry);
}

void TOrganizeFavoritesDialog::Refuse(const QString &What)
{
    QMessageBox::warning(this, windowTitle(), What);
}

void TOrganizeFavoritesDialog::Show(const QString &Path)
{
    m_model->Reload();
    ShowEntry(m_tree, m_model, Path);
    EnableEntryButtons();
}

void TOrganizeFavoritesDialog::NewFolder()
{
    QModelIndex parent = m_tree->currentIndex();
    // A shortcut cannot hold a folder, so its parent is used instead. For example, with
    // ".../News/site.url" current, the folder is created in ".../News". With nothing current, it
    // goes in the root.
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
    // The name offered for editing is the title the tree shows, not the file name on disk.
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
    // A cancelled chooser also returns here, so the entry is left untouched.
    if (target.isEmpty() || inPlace)
        return;
    const QString moved = FavoritesFolder::Move(selected, target);
    if (moved.isEmpty()) {
        Refuse(QStringLiteral("无法移动到该文件夹。"));
        return;
    }
    // Show reloads the model and opens the tree in the target folder at the moved entry, which may
    // now carry a numbered name.
    Show(moved);
}

void TOrganizeFavoritesDialog::DeleteSelected()
{
    const QString selected = SelectedPath();
    if (selected.isEmpty())
        return;
    const QModelIndex item = m_tree->currentIndex();
    // The name is read before removal, so both the question and any refusal can quote it.
    const QString name = item.data().toString();
    const auto answer =
        QMessageBox::question(this, windowTitle(), QStringLiteral("确实要删除“%1”吗？").arg(name));
    if (answer != QMessageBox::Yes)
        return;
    if (!FavoritesFolder::Remove(selected))
        Refuse(QStringLiteral("无法删除“%1”。").arg(name));
    // The parent's path is taken before Show reloads, while the index still belongs to the old
    // model. The reload runs even after a failed removal, so a folder that was only partly removed
    // shows what remains.
    Show(m_model->Path(item.parent()));
}
