#pragma once

#include "core/PrintHeader.h"

#include <QObject>
#include <QString>

#include <functional>

class TEmbeddedWB;

namespace PagePrinter {
struct Request;
class TPdfJob;
} // namespace PagePrinter

// A page being written to its file, as the engine reports it. It goes, with the engine's record
// of the save, once it has said Finished.
class TPageSave : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    // Written of Total bytes; Total is 0 or less while the engine does not know it.
    void Progress(qint64 Written, qint64 Total);
    // Whole: the engine says it wrote the whole page. Failure: why not, where the engine says.
    void Finished(bool Whole, const QString &Failure);
};

// How a page leaves the program: printed, as a PDF, or saved to a file. It belongs to its page
// (TFrmWeb::Output), lives as long as the page and keeps the page's print settings.
class TPageOutput
{
public:
    enum class TSaveFormat { CompleteHtml, SingleHtml, WebArchive };
    using TSaveStarted = std::function<void(TPageSave *Save)>;

    explicit TPageOutput(TEmbeddedWB &Browser);

    // How this page prints; each page keeps its own.
    const TPrintSettings &PrintSettings() const { return m_printSettings; }
    void SetPrintSettings(const TPrintSettings &Settings) { m_printSettings = Settings; }
    // A print job that lays out this page, owned by Owner.
    PagePrinter::TPdfJob *MakePdfJob(const PagePrinter::Request &Request, QObject *Owner);
    // Writes the page to Path; Started gets the save to follow unless Context goes first.
    void SavePage(const QString &Path, TSaveFormat Format, QObject *Context,
                  const TSaveStarted &Started);

private:
    TEmbeddedWB &m_browser;
    TPrintSettings m_printSettings;
};
