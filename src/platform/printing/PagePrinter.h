#pragma once

#include "core/PrintHeader.h"

#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QPageRanges>
#include <QPointer>
#include <QString>

#include <functional>

class QWebEnginePage;

// Makes the PDF that is printed, previewed or saved for a page: the engine's own layout of the
// page, vector text and links as it writes them, with the header and footer of the page's
// settings in the margins of each sheet as text of their own.
namespace PagePrinter {

struct Request
{
    TPrintSettings settings;
    QPageLayout layout; // paper, orientation and margins
    PrintHeader::Context values; // what the codes stand for; the page numbers are counted here
};

// The paper, orientation and margins of these settings, on A4.
QPageLayout Layout(const TPrintSettings &Settings);

// Called once, from the event loop: the PDF, or none and why, in words for the person.
using Finished = std::function<void(const QByteArray &Pdf, const QString &Failure)>;

// One PDF in the making. It begins at once, while the person answers the print dialog, as other
// browsers lay out their preview: the engine lays out the page and, in a page of their own, the
// sheets of its header and footer. Deliver then only lays the two together, unless the dialog
// chose other paper. A job that is never delivered is simply deleted; a delivered one deletes
// itself once Done has returned.
class TPdfJob : public QObject
{
public:
    TPdfJob(QWebEnginePage *Page, const Request &Request);

    // The pages of Pages (none: every page) on this paper; Done gets them from the event loop.
    void Deliver(const QPageLayout &Paper, const QPageRanges &Pages, const Finished &Done);

private:
    enum class Loaded { Not, Yes, Failed };

    void LayOut();
    void PrintBody();
    void BodyMade(int Round, const QByteArray &Pdf);
    void FillSheets();
    void SheetsFilled(int Round, int Count);
    void SheetsMade(int Round, const QByteArray &Pdf);
    void Fail(const QString &Failure);
    void AnswerWhenReady();
    void Answer(const QByteArray &Pdf, const QString &Failure);

    QPointer<QWebEnginePage> m_page;
    QWebEnginePage *m_sheets;
    Loaded m_sheetsLoaded = Loaded::Not;
    Request m_request;
    int m_round = 0; // a new paper starts a new round; what an older one sends back is dropped
    bool m_bodyPrinting = false;
    bool m_sheetsPrinting = false; // filled and printed
    QByteArray m_body;
    int m_pageCount = 0;
    QByteArray m_sheetsPdf;
    QString m_failure;
    Finished m_done;
    bool m_answered = false;
};

} // namespace PagePrinter
