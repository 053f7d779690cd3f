#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class QTreeView;
class TFavoritesModel;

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
    // Renaming, moving and deleting are offered for a chosen entry only, never for the root.
    void EnableEntryButtons();

    QString m_favoritesPath;
    TFavoritesModel *m_model;
    QTreeView *m_tree;
    QList<QPushButton *> m_entryButtons;
};
