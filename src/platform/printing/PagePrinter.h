#pragma once

#include "core/PrintHeader.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPageRanges>
#include <QString>

#include <functional>

class QWebEnginePage;

// Makes the PDF that is printed, previewed or saved for a page: the engine's own layout of the
// page, vector text and links as it writes them, with the header and footer of the page's
// settings laid over each sheet as text of their own.
namespace PagePrinter {

struct Request
{
    TPrintSettings settings;
    QPageLayout layout; // paper, orientation and margins
    PrintHeader::Context values; // what the codes stand for; the page numbers are counted here
    QPageRanges pages; // none: every page
};

// The paper, orientation and margins of these settings, on A4.
QPageLayout Layout(const TPrintSettings &Settings);

// Called once, after MakePdf has returned: the PDF, or none and why, in words for the person.
using Finished = std::function<void(const QByteArray &Pdf, const QString &Failure)>;

void MakePdf(QWebEnginePage *Page, const Request &Request, const Finished &Done);

} // namespace PagePrinter
