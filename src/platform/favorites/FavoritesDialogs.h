#pragma once

#include <QDialog>

class QFileSystemModel;
class QLineEdit;
class QTreeView;

// The add-favorite dialog: a name for the page and the folder to keep it in, with a way to
// make a new folder there.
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
    QFileSystemModel *m_model;
    QTreeView *m_folders;
};

// The organize-favorites dialog: the favorites tree, with new folder, rename, move and delete.
class TOrganizeFavoritesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit TOrganizeFavoritesDialog(const QString &FavoritesPath, QWidget *parent = nullptr);

private:
    QString SelectedPath() const;
    void NewFolder();
    void RenameSelected();
    void MoveSelected();
    void DeleteSelected();
    void Refuse(const QString &What);

    QString m_favoritesPath;
    QFileSystemModel *m_model;
    QTreeView *m_tree;
};
