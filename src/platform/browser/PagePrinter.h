#pragma once

#include "core/PrintHeader.h"

#include <QByteArray>
#include <QPageLayout>

#include <functional>

class QPainter;
class QPrinter;
class QWebEnginePage;

// Prints a page with a header and a footer, which the engine's own printing leaves out: the
// engine lays the page out as a PDF with the page's margins, and each PDF page is drawn onto the
// printer (or a preview) with the header in the top margin and the footer in the bottom one.
namespace PagePrinter {

// The paper, orientation and margins of these settings.
QPageLayout Layout(const TPrintSettings &Settings);

// Lays the page out; Done gets the PDF, empty when the engine could not make it. Done is not
// called when the page goes first.
void MakePdf(QWebEnginePage *Page, const TPrintSettings &Settings,
             const std::function<void(const QByteArray &Pdf)> &Done);

// Draws the PDF onto Printer, a page each, with the header and footer of Settings filled from
// Values (its page numbers are counted here). Throws ShellError when the PDF cannot be read or
// the printer cannot be started.
void Print(const QByteArray &Pdf, const TPrintSettings &Settings,
           const PrintHeader::Context &Values, QPrinter *Printer);

} // namespace PagePrinter
