#include "platform/printing/PagePrinter.h"

#include "core/HeaderSheets.h"
#include "platform/browser/KeptPages.h"
#include "platform/printing/PdfLayers.h"
#include "platform/shell/ErrorReport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>

namespace PagePrinter {

namespace {

QString CannotLayOut()
{
    return QStringLiteral("无法排版此网页以便打印。");
}

// The page numbers of a printout of Count pages that Ranges holds; no ranges: every page.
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

// The engine takes one print of a page at a time: a print left by a cancelled dialog is waited
// out.
constexpr int BusyRetryMs = 20;

} // namespace

TPdfJob::TPdfJob(QWebEnginePage *Page, const Request &Request, QObject *Owner)
    : QObject(Owner),
      m_page(Page),
      m_sheets(new QWebEnginePage(Page->profile(), this)),
      m_request(Request)
{
    // No script of a page runs in the sheets: they hold its title and address as text.
    m_sheets->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    connect(m_sheets, &QWebEnginePage::loadFinished, this, [this](bool Ok) {
        m_sheetsLoaded = Ok ? Loaded::Yes : Loaded::Failed;
        FillSheets();
    });
    m_sheets->setHtml(HeaderSheets::EmptyDocument());
    connect(Page, &QObject::destroyed, this, [this] {
        if (m_layingOut && m_body.isEmpty())
            LayoutFailed(PageClosed());
    });
    LayOut(m_request.layout);
}

void TPdfJob::Deliver(const QPageLayout &Paper, const QPageRanges &Pages, const Finished &Done)
{
    m_paper = Paper;
    m_ranges = Pages;
    m_done = Done;
    Settle();
}

void TPdfJob::LayOut(const QPageLayout &Paper)
{
    m_laidOn = Paper;
    m_layingOut = true;
    m_body.clear();
    m_sheetsPdf.clear();
    m_layoutFailure.clear();
    if (!m_page)
        return LayoutFailed(PageClosed());
    if (TKeptPage::IsKept(m_page)) {
        QTimer::singleShot(BusyRetryMs, this, [this, Paper] { LayOut(Paper); });
        return;
    }
    auto kept = std::make_shared<TKeptPage>(m_page);
    m_page->printToPdf(
        [job = QPointer<TPdfJob>(this), kept](const QByteArray &Pdf) {
            if (job)
                job->BodyMade(Pdf);
        },
        Paper);
}

void TPdfJob::BodyMade(const QByteArray &Pdf)
{
    int count = 0;
    try {
        count = Pdf.isEmpty() ? 0 : PdfLayers::PageCount(Pdf);
    } catch (const PdfLayers::Failure &) {
    }
    if (count == 0) {
        // The engine also answers with nothing for a page it is closing: a later turn of the
        // event loop tells which happened.
        QMetaObject::invokeMethod(
            this, [this] { LayoutFailed(CannotLayOut()); }, Qt::QueuedConnection);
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
    if (!m_layingOut || m_body.isEmpty() || m_sheetsLoaded == Loaded::Not)
        return;
    if (m_sheetsLoaded == Loaded::Failed)
        return LayoutFailed(CannotLayOut());
    PrintHeader::Context values = m_request.values;
    values.pages = m_pageCount;
    // A sheet for every page, so that whatever range is asked for is cut from this one layout.
    const QList<int> every = Selected(QPageRanges(), m_pageCount);
    const QString content =
        HeaderSheets::Content(m_request.settings, PaperOf(m_laidOn), values, every);
    const QByteArray literal = QJsonDocument(QJsonArray{content}).toJson(QJsonDocument::Compact);
    m_sheets->runJavaScript(QStringLiteral("document.documentElement.innerHTML = %1[0];"
                                           "document.body.childElementCount")
                                .arg(QString::fromUtf8(literal)),
                            QWebEngineScript::ApplicationWorld,
                            [job = QPointer<TPdfJob>(this)](const QVariant &Count) {
                                if (job)
                                    job->SheetsFilled(Count.toInt());
                            });
}

void TPdfJob::SheetsFilled(int Count)
{
    if (Count != m_pageCount)
        return LayoutFailed(CannotLayOut());
    auto kept = std::make_shared<TKeptPage>(m_sheets);
    m_sheets->printToPdf(
        [job = QPointer<TPdfJob>(this), kept](const QByteArray &Pdf) {
            if (job)
                job->SheetsMade(Pdf);
        },
        QPageLayout(m_laidOn.pageSize(), m_laidOn.orientation(), QMarginsF()));
}

void TPdfJob::SheetsMade(const QByteArray &Sheets)
{
    m_sheetsPdf = Sheets;
    m_layingOut = false;
    Settle();
}

void TPdfJob::LayoutFailed(const QString &Failure)
{
    if (!m_layingOut)
        return;
    m_layoutFailure = Failure;
    m_layingOut = false;
    Settle();
}

// Answers what is asked once a layout on its paper is there, laying it out again on another.
void TPdfJob::Settle()
{
    if (m_answered || !m_done || m_layingOut)
        return;
    if (!m_layoutFailure.isEmpty())
        return Fail(m_layoutFailure);
    if (!m_laidOn.isEquivalentTo(m_paper))
        return LayOut(m_paper);
    const QList<int> printed = Selected(m_ranges, m_pageCount);
    if (printed.isEmpty())
        return Fail(QStringLiteral("此网页打印出来只有 %1 页，所选的页码范围里没有要打印的页。")
                        .arg(m_pageCount));
    try {
        Answer(PdfLayers::Compose(m_body, m_sheetsPdf, printed), QString());
    } catch (const PdfLayers::Failure &) {
        Fail(CannotLayOut());
    }
}

void TPdfJob::Fail(const QString &Failure)
{
    Answer({}, Failure);
}

// The answer goes out from the event loop, never from inside the engine's callback or a page's
// destruction.
void TPdfJob::Answer(const QByteArray &Pdf, const QString &Failure)
{
    if (m_answered)
        return;
    m_answered = true;
    QMetaObject::invokeMethod(
        this,
        [this, Pdf, Failure] {
            ErrorReport::Guard([&] { m_done(Pdf, Failure); });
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
