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
// its header and footer, and the two are laid together. The sheets' page starts loading when the
// job is made, while the person answers the print dialog; the page itself is laid out once the
// dialog has chosen the paper. A job that is never delivered is simply deleted; a delivered one
// deletes itself once Done has returned. The sheets' page uses the profile of the page printed,
// so the job's owner must go before that profile does: the window that prints, say. A page whose
// owner goes while the engine makes its PDF is kept until the PDF is made, as the engine needs.
class TPdfJob : public QObject
{
public:
    TPdfJob(QWebEnginePage *Page, const Request &Request, QObject *Owner);

    // The pages of Pages (none: every page) on this paper; Done gets them from the event loop.
    void Deliver(const QPageLayout &Paper, const QPageRanges &Pages, const Finished &Done);

private:
    enum class Loaded { Not, Yes, Failed };

    void BodyMade(const QByteArray &Pdf);
    void FillSheets();
    void SheetsFilled(int Count);
    void SheetsMade(const QByteArray &Sheets);
    void Fail(const QString &Failure);
    void Answer(const QByteArray &Pdf, const QString &Failure);

    QPointer<QWebEnginePage> m_page;
    QWebEnginePage *m_sheets;
    Loaded m_sheetsLoaded = Loaded::Not;
    Request m_request;
    QPageRanges m_ranges;
    QList<int> m_printed; // the page numbers in those ranges, once the page is laid out
    Finished m_done;
    QByteArray m_body;
    int m_pageCount = 0;
    bool m_answered = false;
};

} // namespace PagePrinter
