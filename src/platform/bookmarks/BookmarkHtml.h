#pragma once

#include "platform/bookmarks/BookmarkTree.h"

#include <QByteArray>
#include <QString>

// The HTML bookmark file ("NETSCAPE-Bookmark-file-1") that browsers exchange favorites in.

struct BookmarkReadResult
{
    bool ok = false;
    QString error; // for the user, set when ok is false
    BookmarkNode root; // a folder holding the file's top level
    int skipped = 0; // links left out because they open nothing: no address, or a "place:" query
};

// Reads what Firefox, Chromium and older Windows browsers write: UTF-8, UTF-16 with a byte-order
// mark, or the code page a META tag declares; undeclared bytes that are not UTF-8 count as
// GB18030. Titles come back with their white space collapsed as HTML shows them, character
// references decoded as HTML decodes them.
BookmarkReadResult ReadBookmarkHtml(const QByteArray &data);

// UTF-8, one item per line (Chromium's importer reads line by line); root's children become the
// file's top level. Titles are written with their white space collapsed; addresses keep their
// ASCII and have everything else percent-encoded, so a non-ASCII address comes back encoded.
QByteArray WriteBookmarkHtml(const BookmarkNode &root);
