#pragma once

#include "platform/favorites/InternetShortcut.h"

#include <QFileInfo>
#include <QList>
#include <QString>

// The favorites folder: a tree of folders and Internet shortcut files (.url).
namespace FavoritesFolder {

struct Entry
{
    QString name; // the true title (see Title)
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

// The folders and shortcuts directly inside Path, in the order Windows lists them. Names starting
// with ".korvani-" are work in progress and left out.
Listing List(const QString &Path);

// The address stored in a shortcut file, or an empty string when it cannot be read. Only a
// regular file (also behind a link) of at most 64 KiB is read, and opening never blocks.
QString ReadShortcutUrl(const QString &FilePath);
// Everything a shortcut file holds, read the same way; empty when it cannot be read.
InternetShortcut::Shortcut ReadShortcut(const QString &FilePath);
// The title a folder or shortcut shows: the true title kept with it while its file name is still
// the safe form of that title (a number added or not), or else the file name (without ".url").
// A folder keeps its title in its desktop.ini, as Windows does. The file is opened only when the
// name may be a rewritten one.
QString Title(const QFileInfo &Info);
// The title a shortcut was given, with Content read from it: empty where it was given none,
// though its name (and so Title) shows a stand-in for one.
QString GivenTitle(const Entry &Shortcut, const InternetShortcut::Shortcut &Content);
// When a folder was first added, as kept in its desktop.ini beside its title: a file system
// cannot be told a folder's creation time, so an imported folder keeps the date its file gave.
// 0 when none is kept.
qint64 KeptAddDate(const QString &Folder);
bool KeepAddDate(const QString &Folder, qint64 AddDate);

// Changes to the folder, each confined to it: a title always becomes one safe file-name
// component, and an existing entry is never overwritten (a name in use, also ignoring case,
// gets a number); the true title is kept with the entry wherever its name differs. Files are
// written through a temporary file, so none is ever left half-written. Each returns the new path,
// or an empty string when the file system refused.
QString AddShortcut(const QString &Folder, const QString &Name, const QString &Url);
QString CreateFolder(const QString &Parent, const QString &Name);
QString Rename(const QString &Path, const QString &NewName);
QString Move(const QString &Path, const QString &TargetFolder);
bool Remove(const QString &Path);

// A free name for Base + Extension in Folder, safe and unused (also ignoring case); empty when
// none fits.
QString FreeName(const QString &Folder, const QString &Base, const QString &Extension);

} // namespace FavoritesFolder
