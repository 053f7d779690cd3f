#pragma once

#include "platform/favorites/InternetShortcut.h"

#include <QFileInfo>
#include <QList>
#include <QString>

// The favorites folder: a tree of folders and Internet shortcut files (.url).
namespace FavoritesFolder {

struct Entry
{
    QString name; // shown name: the folder's name, or the file's name without ".url"
    QString path;
    bool isFolder = false;
    QFileInfo info; // as the listing found it, so its times cost no second look at the disk
};

struct Listing
{
    bool readable = false;
    QList<Entry> entries; // folders first, then shortcuts, each by name ignoring case
};

// Where the user's favorites live unless told otherwise: "Favorites" in the data directory.
QString DefaultPath();
// Creates the folder when it is missing; returns whether it exists afterwards.
bool EnsureExists(const QString &Path);

// The folders and shortcuts directly inside Path, in the order Windows lists them.
Listing List(const QString &Path);

// The address stored in a shortcut file, or an empty string when it cannot be read.
QString ReadShortcutUrl(const QString &FilePath);
// Everything a shortcut file holds; empty when it cannot be read.
InternetShortcut::Shortcut ReadShortcut(const QString &FilePath);
// The title a folder or shortcut shows: the true title kept with it while its file name is still
// the safe form of that title, or else the file name (without ".url").
QString Title(const QFileInfo &Info);

// Changes to the folder, each confined to it: a name always becomes one safe file-name
// component, and an existing entry is never overwritten (a name in use, also ignoring case,
// gets a number). Each returns the new path, or an empty string when the file system refused.
QString AddShortcut(const QString &Folder, const QString &Name, const QString &Url);
QString CreateFolder(const QString &Parent, const QString &Name);
QString Rename(const QString &Path, const QString &NewName);
QString Move(const QString &Path, const QString &TargetFolder);
bool Remove(const QString &Path);

// A free name for Base + Extension in Folder, safe and unused (also ignoring case).
QString FreeName(const QString &Folder, const QString &Base, const QString &Extension);

} // namespace FavoritesFolder
