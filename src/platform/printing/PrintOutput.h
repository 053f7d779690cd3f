#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QObject;
class QPrinter;

// Delivers a printable PDF where the print dialog pointed: into a file, or to a printer as it
// stands. The print system takes PDF for every printer and turns it into what the printer speaks
// at its own resolution, so nothing is drawn again here.
namespace PrintOutput {

// Sends Pdf where Printer points, read from it now. The file is written, or the job handed to
// the print system, on a thread of its own, so that a slow disk or printer never holds the
// window up; then Done gets why the PDF did not arrive, in words for the person, or nothing when
// it did, on Context's thread (never, if Context has gone). A file that cannot be written in
// full is not left behind, and one that was there stays as it was.
void Send(const QByteArray &Pdf, const QPrinter &Printer, const QString &Title, QObject *Context,
          const std::function<void(const QString &Failure)> &Done);

} // namespace PrintOutput
