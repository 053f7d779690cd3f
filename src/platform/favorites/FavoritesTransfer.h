#pragma once

#include "platform/bookmarks/BookmarkTree.h"

#include <QString>

#include <functional>

// Moving favorites between the favorites folder and HTML bookmark files.
namespace FavoritesTransfer {

// Told how many items are done of how many, now and then during long work.
using Progress = std::function<void(int Done, int Total)>;

struct Result
{
    bool ok = false;
    QString error; // for the user, when ok is false
    int items = 0; // folders and shortcuts written
};

// Reads a bookmark file into the sub-folder TargetSubFolder of the favorites folder (created
// if missing). Every title becomes one safe file name inside it; nothing existing is replaced.
Result ImportFile(const QString &BookmarkFile, const QString &FavoritesPath,
                  const QString &TargetSubFolder, const Progress &Report = {});

// Writes every folder and shortcut of the favorites folder to a bookmark file, through a
// temporary file, so an existing file is never left half-written.
Result ExportFile(const QString &FavoritesPath, const QString &BookmarkFile,
                  const Progress &Report = {});

// The favorites folder as a bookmark tree (link loops are not followed).
BookmarkNode ReadTree(const QString &FavoritesPath);

// Path with its extension replaced by ".htm", or ".htm" appended when it has none.
QString WithHtmExtension(const QString &Path);

// Counts the folders and links below Node.
int CountItems(const BookmarkNode &Node);

} // namespace FavoritesTransfer
