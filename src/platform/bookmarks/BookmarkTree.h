#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// One entry of a bookmark tree: a folder with its children, or a link to an address.
struct BookmarkNode
{
    enum class Kind { Folder, Link };
    Kind kind = Kind::Folder;
    QString title;
    QString url; // links only
    qint64 addDate = 0; // seconds since the Unix epoch, 0 = unknown
    qint64 lastModified = 0;
    QList<BookmarkNode> children; // folders only
};
