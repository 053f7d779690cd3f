#pragma once

#include "core/PrintHeader.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

// The header and footer of printed pages as a document of their own: one sheet for each printed
// page, blank but for the header in the middle of its top margin and the footer in the middle of
// its bottom one. The engine lays it out like any page, so its text is real text, and each sheet
// is then laid under the printed page of the same number.
namespace HeaderSheets {

struct Paper
{
    QSizeF sizeMm; // as the sheet stands, turned for landscape
    QMarginsF marginsMm;
};

// The document that the sheets go into, empty: it can be laid out while the person answers the
// print dialog, before the paper and the number of pages are known.
QString EmptyDocument();

// What goes inside that document's root: the paper and the style of the lines, and a sheet for
// each page number in Pages (counted from 1), each numbered as it is in the whole printout of
// Values.pages pages.
QString Content(const TPrintSettings &Settings, const Paper &Sheet,
                const PrintHeader::Context &Values, const QList<int> &Pages);

} // namespace HeaderSheets
