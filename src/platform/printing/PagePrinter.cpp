#include "platform/printing/PagePrinter.h"

#include "core/HeaderSheets.h"
#include "platform/printing/PdfLayers.h"
#include "platform/shell/ErrorReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRectF>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

#include <numeric>

namespace PagePrinter {

namespace {

QString CannotLayOut()
{
    return QStringLiteral("无法排版此网页以便打印。");
}

QList<int> Selected(const QPageRanges &Ranges, int Count)
{
    QList<int> pages;
    for (int page = 1; page <= Count; ++page) {
        if (Ranges.isEmpty() || Ranges.contains(page))
            pages.append(page);
    }
    return pages;
}

HeaderSheets::Paper PaperOf(const QPageLayout &Layout)
{
    return {Layout.fullRect(QPageLayout::Millimeter).size(),
            Layout.margins(QPageLayout::Millimeter)};
}

QString PageClosed()
{
    return QStringLiteral("网页在排版完成之前关闭了，没有打印。");
}

} // namespace

TPdfJob::TPdfJob(QWebEnginePage *Page, const Request &Request)
    : m_page(Page), m_sheets(new QWebEnginePage(Page->profile(), this)), m_request(Request)
{
    // No script of a page runs in the sheets: they hold its title and address as text.
    m_sheets->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    connect(m_sheets, &QWebEnginePage::loadFinished, this, [this](bool Ok) {
        m_sheetsLoaded = Ok ? Loaded::Yes : Loaded::Failed;
        FillSheets();
    });
    m_sheets->setHtml(HeaderSheets::EmptyDocument());
    // Only the page's own layout needs the page; once that is made, closing it changes nothing.
    connect(Page, &QObject::destroyed, this, [this] {
        if (m_body.isEmpty())
            Fail(PageClosed());
    });
    LayOut();
}

void TPdfJob::Deliver(const QPageLayout &Paper, const QPageRanges &Pages, const Finished &Done)
{
    m_done = [this, Pages, Done](const QByteArray &Pdf, const QString &Failure) {
        if (!Failure.isEmpty())
            return Done({}, Failure);
        const QList<int> pages = Selected(Pages, m_pageCount);
        if (pages.isEmpty())
            return Done({},
                        QStringLiteral("此网页打印出来只有 %1 页，所选的页码范围里没有要打印的页。")
                            .arg(m_pageCount));
        try {
            Done(PdfLayers::Compose(m_body, Pdf, pages), QString());
        } catch (const PdfLayers::Failure &) {
            Done({}, CannotLayOut());
        }
    };
    if (!Paper.isEquivalentTo(m_request.layout) && m_failure.isEmpty()) {
        m_request.layout = Paper;
        LayOut();
    }
    AnswerWhenReady();
}

void TPdfJob::LayOut()
{
    ++m_round;
    m_body.clear();
    m_sheetsPdf.clear();
    PrintBody();
}

// The engine makes one PDF of a page at a time: a new round waits for the one still under way.
void TPdfJob::PrintBody()
{
    if (m_bodyPrinting)
        return;
    if (!m_page)
        return Fail(PageClosed());
    m_bodyPrinting = true;
    m_page->printToPdf(
        [job = QPointer<TPdfJob>(this), round = m_round](const QByteArray &Pdf) {
            if (job)
                job->BodyMade(round, Pdf);
        },
        m_request.layout);
}

void TPdfJob::BodyMade(int Round, const QByteArray &Pdf)
{
    m_bodyPrinting = false;
    if (Round != m_round)
        return PrintBody();
    int count = 0;
    try {
        count = Pdf.isEmpty() ? 0 : PdfLayers::PageCount(Pdf);
    } catch (const PdfLayers::Failure &) {
    }
    if (count == 0) {
        // The engine also answers with nothing for a page it is closing: a later turn of the
        // event loop tells which happened.
        QMetaObject::invokeMethod(
            this,
            [this, Round] {
                if (Round == m_round)
                    Fail(CannotLayOut());
            },
            Qt::QueuedConnection);
        return;
    }
    m_body = Pdf;
    m_pageCount = count;
    FillSheets();
}

// Once both the page's PDF and the empty sheets document are there. The sheets go in by a script
// of ours, in a world of its own that the document's settings do not switch off.
void TPdfJob::FillSheets()
{
    if (m_body.isEmpty() || m_sheetsLoaded == Loaded::Not || m_sheetsPrinting)
        return;
    if (m_sheetsLoaded == Loaded::Failed)
        return Fail(CannotLayOut());
    m_sheetsPrinting = true;
    PrintHeader::Context values = m_request.values;
    values.pages = m_pageCount;
    QList<int> every(m_pageCount);
    std::iota(every.begin(), every.end(), 1);
    const QString content =
        HeaderSheets::Content(m_request.settings, PaperOf(m_request.layout), values, every);
    const QByteArray literal = QJsonDocument(QJsonArray{content}).toJson(QJsonDocument::Compact);
    m_sheets->runJavaScript(
        QStringLiteral("document.documentElement.innerHTML = %1[0];"
                       "document.body.childElementCount")
            .arg(QString::fromUtf8(literal)),
        QWebEngineScript::ApplicationWorld,
        [job = QPointer<TPdfJob>(this), round = m_round](const QVariant &Count) {
            if (job)
                job->SheetsFilled(round, Count.toInt());
        });
}

void TPdfJob::SheetsFilled(int Round, int Count)
{
    if (Round != m_round) {
        m_sheetsPrinting = false;
        return FillSheets();
    }
    if (Count != m_pageCount)
        return Fail(CannotLayOut());
    const QPageLayout &layout = m_request.layout;
    m_sheets->printToPdf(
        [job = QPointer<TPdfJob>(this), round = m_round](const QByteArray &Pdf) {
            if (job)
                job->SheetsMade(round, Pdf);
        },
        QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
}

void TPdfJob::SheetsMade(int Round, const QByteArray &Pdf)
{
    m_sheetsPrinting = false;
    if (Round != m_round)
        return FillSheets();
    if (Pdf.isEmpty())
        return Fail(CannotLayOut());
    m_sheetsPdf = Pdf;
    AnswerWhenReady();
}

void TPdfJob::Fail(const QString &Failure)
{
    if (m_failure.isEmpty())
        m_failure = Failure;
    AnswerWhenReady();
}

void TPdfJob::AnswerWhenReady()
{
    if (!m_done || m_answered)
        return;
    if (!m_failure.isEmpty())
        Answer({}, m_failure);
    else if (!m_sheetsPdf.isEmpty())
        Answer(m_sheetsPdf, QString());
}

// The answer goes out from the event loop, never from inside the engine's callback or a page's
// destruction.
void TPdfJob::Answer(const QByteArray &Sheets, const QString &Failure)
{
    m_answered = true;
    QMetaObject::invokeMethod(
        this,
        [this, Sheets, Failure] {
            ErrorReport::Guard([&] { m_done(Sheets, Failure); });
            deleteLater();
        },
        Qt::QueuedConnection);
}

QPageLayout Layout(const TPrintSettings &Settings)
{
    const double margin = Settings.marginMm;
    return QPageLayout(QPageSize(QPageSize::A4),
                       Settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

} // namespace PagePrinter
