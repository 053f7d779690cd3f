#pragma once

#include <QString>

// How a page prints: its header and footer in the page-setup code letters, its margins and its
// orientation. Every page starts with these and keeps its own.
struct TPrintSettings
{
    QString header = QStringLiteral("&w&b页码，&p/&P");
    QString footer = QStringLiteral("&u&b&d");
    double marginMm = 19.05; // on all four sides
    bool landscape = false;
};

// The page-setup code letters: &w the page's title, &u its address, &d the date, &p the page
// number, &P the page count, && an ampersand, and &b the alignment break: text before the first
// break stands left; after a single break, right; with two, the middle part is centred and the
// last right.
namespace PrintHeader {

struct Context
{
    QString title;
    QString address;
    QString date;
    int page = 1;
    int pages = 1;
};

struct Line
{
    QString left;
    QString center;
    QString right;
};

Line Expand(const QString &Format, const Context &Values);

} // namespace PrintHeader
