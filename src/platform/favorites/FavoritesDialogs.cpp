#include "platform/favorites/FavoritesDialogs.h"

#include "platform/favorites/FavoritesFolder.h"

#include <QDialogButtonBox>
#include <QDirIterator>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QTreeView *CreateTree(QFileSystemModel *model, const QString &root, QWidget *parent)
{
    auto *tree = new QTreeView(parent);
    tree->setModel(model);
    tree->setRootIndex(model->setRootPath(root));
    tree->setHeaderHidden(true);
    for (int column = 1; column < model->columnCount(); ++column)
        tree->hideColumn(column);
    return tree;
}

QString AskName(QWidget *parent, const QString &title, const QString &initial = QString())
{
    bool ok = false;
    const QString name = QInputDialog::getText(parent, title, QStringLiteral("名称:"),
                                               QLineEdit::Normal, initial, &ok);
    return ok ? name.trimmed() : QString();
}

} // namespace

TAddFavoriteDialog::TAddFavoriteDialog(const QString &FavoritesPath, const QString &Title,
                                       const QString &Url, QWidget *parent)
    : QDialog(parent),
      m_favoritesPath(FavoritesPath),
      m_url(Url),
      m_name(new QLineEdit(Title, this)),
      m_model(new QFileSystemModel(this))
{
    setWindowTitle(QStringLiteral("添加收藏"));
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot);
    m_folders = CreateTree(m_model, FavoritesPath, this);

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
    return current.isValid() ? m_model->filePath(current) : m_favoritesPath;
}

void TAddFavoriteDialog::NewFolder()
{
    const QString name = AskName(this, QStringLiteral("新建文件夹"));
    if (name.isEmpty())
        return;
    const QString created = FavoritesFolder::CreateFolder(SelectedFolder(), name);
    if (!created.isEmpty())
        m_folders->setCurrentIndex(m_model->index(created));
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
    : QDialog(parent), m_favoritesPath(FavoritesPath), m_model(new QFileSystemModel(this))
{
    setWindowTitle(QStringLiteral("整理收藏夹"));
    m_model->setNameFilters({QStringLiteral("*.url")});
    m_model->setNameFilterDisables(false);
    m_tree = CreateTree(m_model, FavoritesPath, this);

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
    return current.isValid() ? m_model->filePath(current) : QString();
}

void TOrganizeFavoritesDialog::Refuse(const QString &What)
{
    QMessageBox::warning(this, windowTitle(), What);
}

void TOrganizeFavoritesDialog::NewFolder()
{
    const QString selected = SelectedPath();
    const QString parent =
        !selected.isEmpty() && QFileInfo(selected).isDir() ? selected : m_favoritesPath;
    const QString name = AskName(this, QStringLiteral("新建文件夹"));
    if (!name.isEmpty() && FavoritesFolder::CreateFolder(parent, name).isEmpty())
        Refuse(QStringLiteral("无法创建文件夹。"));
}

void TOrganizeFavoritesDialog::RenameSelected()
{
    const QString selected = SelectedPath();
    if (selected.isEmpty())
        return;
    QString shown = QFileInfo(selected).fileName();
    if (!QFileInfo(selected).isDir())
        shown = QFileInfo(selected).completeBaseName();
    const QString name = AskName(this, QStringLiteral("重命名"), shown);
    if (!name.isEmpty() && FavoritesFolder::Rename(selected, name).isEmpty())
        Refuse(QStringLiteral("无法重命名。"));
}

void TOrganizeFavoritesDialog::MoveSelected()
{
    const QString selected = SelectedPath();
    if (selected.isEmpty())
        return;
    QStringList folders{QStringLiteral("/")};
    QDirIterator it(m_favoritesPath, QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        folders << QDir(m_favoritesPath).relativeFilePath(it.next());
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, QStringLiteral("移至文件夹"),
                                                 QStringLiteral("文件夹:"), folders, 0, false, &ok);
    if (!ok)
        return;
    const QString target =
        chosen == QLatin1String("/") ? m_favoritesPath : QDir(m_favoritesPath).filePath(chosen);
    if (FavoritesFolder::Move(selected, target).isEmpty())
        Refuse(QStringLiteral("无法移动到该文件夹。"));
}

void TOrganizeFavoritesDialog::DeleteSelected()
{
    const QString selected = SelectedPath();
    if (selected.isEmpty())
        return;
    const QString name = QFileInfo(selected).fileName();
    const auto answer =
        QMessageBox::question(this, windowTitle(), QStringLiteral("确实要删除“%1”吗？").arg(name));
    if (answer == QMessageBox::Yes && !FavoritesFolder::Remove(selected))
        Refuse(QStringLiteral("无法删除“%1”。").arg(name));
}
