#pragma once

#include "platform/bookmarks/BookmarkTree.h"

#include <QString>

#include <functional>
#include <stop_token>

// Moving favorites between the favorites folder and HTML bookmark files.
namespace FavoritesTransfer {

// Told how many items are done of how many, now and then during long work.
using Progress = std::function<void(int Done, int Total)>;

struct Result
{
    bool ok = false;
    QString error; // for the user, when ok is false
    int items = 0; // folders and shortcuts written
    int skipped = 0; // links of an imported file that open nothing: no address, or a query
    int duplicates = 0; // imported links that their folder already held
    bool cancelled = false; // stopped on request; nothing was changed
};

// Reads a bookmark file into the sub-folder TargetSubFolder of the favorites folder, created
// if missing and merged into when there (a sub-folder there of the same title takes the
// imported sub-folder's items too). Every title becomes one safe file name; nothing existing is
// replaced, and a link whose folder already holds one of the same address and title is left
// out. The times a file gives its links and folders become their files' times. The new tree is
// built aside and moved in only when complete, so a failure or a stop leaves the folder as it was.
Result ImportFile(const QString &BookmarkFile, const QString &FavoritesPath,
                  const QString &TargetSubFolder, const Progress &Report = {},
                  std::stop_token Stop = {});

// Writes every folder and shortcut of the favorites folder to a bookmark file, through a
// temporary file, so an existing file is never left half-written, nor written at all when
// stopped.
Result ExportFile(const QString &FavoritesPath, const QString &BookmarkFile,
                  const Progress &Report = {}, std::stop_token Stop = {});

// The favorites folder as a bookmark tree (link loops are not followed).
BookmarkNode ReadTree(const QString &FavoritesPath);

// Path with its extension replaced by ".htm", or ".htm" appended when it has none.
QString WithHtmExtension(const QString &Path);

// Counts the folders and links below Node.
int CountItems(const BookmarkNode &Node);

} // namespace FavoritesTransfer
