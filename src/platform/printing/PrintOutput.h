#pragma once

#include <QByteArray>
#include <QString>

class QPrinter;

// Delivers a printable PDF where the print dialog pointed: into a file, or to a printer as it
// stands. The print system takes PDF for every printer and turns it into what the printer speaks
// at its own resolution, so nothing is drawn again here.
namespace PrintOutput {

// Why the PDF did not arrive, in words for the person; empty when it did. A file that cannot
// be written in full is not left behind, and one that was there stays as it was.
QString Send(const QByteArray &Pdf, const QPrinter &Printer, const QString &Title);

} // namespace PrintOutput
