/*
 * Connects the page's output requests to the engine. SavePage asks the browser to save. When the
 * engine's download record arrives, it makes a TPageSave as the record's child, hands it to the
 * caller, then relays the record's progress and end through it. MakePdfJob builds a print job on
 * the browser's engine page.
 */
#include "page/PageOutput.h"

#include "platform/browser/TEmbeddedWB.h"
#include "platform/printing/PagePrinter.h"

#include <QWebEngineDownloadRequest>

namespace {

QWebEngineDownloadRequest::SavePageFormat EngineFormat(TPageOutput::TSaveFormat Format)
{
    switch (Format) {
    case TPageOutput::TSaveFormat::CompleteHtml:
        return QWebEngineDownloadRequest::CompleteHtmlSaveFormat;
    case TPageOutput::TSaveFormat::SingleHtml:
        return QWebEngineDownloadRequest::SingleHtmlSaveFormat;
    case TPageOutput::TSaveFormat::WebArchive:
        return QWebEngineDownloadRequest::MimeHtmlSaveFormat;
    }
    // Reached only when Format holds a value outside the enum.
    return QWebEngineDownloadRequest::UnknownSaveFormat;
}

// Passes the engine's news of Record on through Save, whose receivers are connected by now.
void PassOn(QWebEngineDownloadRequest *Record, TPageSave *Save)
{
    // The record is accepted only while it still waits for an answer.
    if (Record->state() == QWebEngineDownloadRequest::DownloadRequested)
        Record->accept();
    QObject::connect(
        Record, &QWebEngineDownloadRequest::receivedBytesChanged, Save,
        [Record, Save] { Q_EMIT Save->Progress(Record->receivedBytes(), Record->totalBytes()); });
    // This does nothing until the record has finished. It then cuts the record's links to Save, so
    // Finished is emitted once, and deletes the record later, which takes Save with it.
    const auto finish = [Record, Save] {
        if (!Record->isFinished())
            return;
        Record->disconnect(Save);
        const bool interrupted = Record->state() == QWebEngineDownloadRequest::DownloadInterrupted;
        // Failure stays empty unless the engine reports the save as interrupted.
        Q_EMIT Save->Finished(Record->state() == QWebEngineDownloadRequest::DownloadCompleted,
                              interrupted ? Record->interruptReasonString() : QString());
        Record->deleteLater();
    };
    QObject::connect(Record, &QWebEngineDownloadRequest::isFinishedChanged, Save, finish);
    // Called once straight away, because a record that finished before the connection was made
    // would otherwise never report.
    finish();
}

} // namespace

TPageOutput::TPageOutput(TEmbeddedWB &Browser) : m_browser(Browser) { }

PagePrinter::TPdfJob *TPageOutput::MakePdfJob(const PagePrinter::Request &Request, QObject *Owner)
{
    return new PagePrinter::TPdfJob(m_browser.page(), Request, Owner);
}

void TPageOutput::SavePage(const QString &Path, TSaveFormat Format, QObject *Context,
                           const TSaveStarted &Started)
{
    m_browser.SavePage(Path, EngineFormat(Format), Context,
                       [Started](QWebEngineDownloadRequest *Record) {
                           // A child of the engine's record, the save goes with it.
                           auto *save = new TPageSave(Record);
                           // Started runs before PassOn, so the caller can connect to the save's
                           // signals before any is emitted.
                           Started(save);
                           PassOn(Record, save);
                       });
}
