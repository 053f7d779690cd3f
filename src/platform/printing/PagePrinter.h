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

// One PDF in the making: the engine lays out the page and, in a page of their own, the sheets of
// its header and footer, and the two are laid together. The job starts at once on the paper of
// the request, while the person answers the print dialog, as other browsers lay out their
// preview; a paper chosen there that differs is laid out again once it is known. A job that is
// never delivered is simply deleted, whatever the engine is doing; a delivered one deletes
// itself once Done has returned. Pages the engine is working on are kept until it is done (see
// TKeptPage), so the job's owner may go at any time before the profile does.
class TPdfJob : public QObject
{
public:
    TPdfJob(QWebEnginePage *Page, const Request &Request, QObject *Owner);

    // The pages of Pages (none: every page) on this paper; Done gets them from the event loop.
    void Deliver(const QPageLayout &Paper, const QPageRanges &Pages, const Finished &Done);

private:
    enum class Loaded { Not, Yes, Failed };

    void LayOut(const QPageLayout &Paper);
    void BodyMade(const QByteArray &Pdf);
    void FillSheets();
    void SheetsFilled(int Count);
    void SheetsMade(const QByteArray &Sheets);
    void LayoutFailed(const QString &Failure);
    void Settle();
    void Fail(const QString &Failure);
    void Answer(const QByteArray &Pdf, const QString &Failure);

    QPointer<QWebEnginePage> m_page;
    QWebEnginePage *m_sheets;
    Loaded m_sheetsLoaded = Loaded::Not;
    Request m_request;

    // The layout under way or made: its paper, the page's PDF, the sheets' PDF (one sheet for
    // each of its pages), or why there is none.
    QPageLayout m_laidOn;
    bool m_layingOut = false;
    QByteArray m_body;
    int m_pageCount = 0;
    QByteArray m_sheetsPdf;
    QString m_layoutFailure;

    // What is asked for, once the job is delivered.
    QPageLayout m_paper;
    QPageRanges m_ranges;
    Finished m_done;
    bool m_answered = false;
};

} // namespace PagePrinter
