#include "platform/printing/PagePrinter.h"

#include "core/HeaderSheets.h"
#include "platform/printing/PdfOverlay.h"
#include "platform/shell/ErrorReport.h"

#include <QPointer>
#include <QRectF>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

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

// One PDF in the making: the page laid out by the engine, then the sheets of its header and
// footer laid out by the engine too, in a page of their own, then the two laid one on the other.
class TPdfJob : public QObject
{
public:
    TPdfJob(QWebEnginePage *Page, const Request &Request, const Finished &Done)
        : m_profile(Page->profile()), m_request(Request), m_done(Done)
    {
        // Only the page's own layout needs the page; once that is made, closing it changes nothing.
        m_pageGone = connect(Page, &QObject::destroyed, this, [this] {
            Finish({}, QStringLiteral("网页在排版完成之前关闭了，没有打印。"));
        });
        Page->printToPdf(
            [job = QPointer<TPdfJob>(this)](const QByteArray &Pdf) {
                if (job)
                    job->BodyMade(Pdf);
            },
            m_request.layout);
    }

private:
    void BodyMade(const QByteArray &Pdf)
    {
        int count = 0;
        try {
            count = Pdf.isEmpty() ? 0 : PdfOverlay::PageCount(Pdf);
        } catch (const PdfOverlay::Failure &) {
        }
        if (count == 0 || !m_profile) {
            // The engine also answers with nothing for a page it is closing: a later turn of the
            // event loop tells which happened.
            QMetaObject::invokeMethod(
                this, [this] { Finish({}, CannotLayOut()); }, Qt::QueuedConnection);
            return;
        }
        disconnect(m_pageGone);
        m_body = Pdf;
        m_pages = Selected(m_request.pages, count);
        if (m_pages.isEmpty())
            return Finish(
                {},
                QStringLiteral("此网页打印出来只有 %1 页，所选的页码范围里没有要打印的页。")
                    .arg(count));
        PrintHeader::Context values = m_request.values;
        values.pages = count;
        const QPageLayout &layout = m_request.layout;
        const HeaderSheets::Paper paper{layout.fullRect(QPageLayout::Millimeter).size(),
                                        layout.margins(QPageLayout::Millimeter)};
        m_sheets = new QWebEnginePage(m_profile, this);
        // Nothing in the sheets runs: they hold the page's title and address, nothing else.
        m_sheets->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
        connect(m_sheets, &QWebEnginePage::loadFinished, this, &TPdfJob::SheetsLoaded);
        m_sheets->setHtml(HeaderSheets::Html(m_request.settings, paper, values, m_pages));
    }

    void SheetsLoaded(bool Ok)
    {
        if (!Ok)
            return Finish({}, CannotLayOut());
        const QPageLayout &layout = m_request.layout;
        m_sheets->printToPdf(
            [job = QPointer<TPdfJob>(this)](const QByteArray &Pdf) {
                if (job)
                    job->SheetsMade(Pdf);
            },
            QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
    }

    void SheetsMade(const QByteArray &Pdf)
    {
        try {
            Finish(PdfOverlay::Compose(m_body, Pdf, m_pages), QString());
        } catch (const PdfOverlay::Failure &) {
            Finish({}, CannotLayOut());
        }
    }

    // The answer goes out from the event loop, never from inside the engine's callback or a
    // page's destruction.
    void Finish(const QByteArray &Pdf, const QString &Failure)
    {
        if (m_finished)
            return;
        m_finished = true;
        QMetaObject::invokeMethod(
            this,
            [this, Pdf, Failure] {
                ErrorReport::Guard([&] { m_done(Pdf, Failure); });
                deleteLater();
            },
            Qt::QueuedConnection);
    }

    QPointer<QWebEngineProfile> m_profile;
    const Request m_request;
    const Finished m_done;
    QMetaObject::Connection m_pageGone;
    QByteArray m_body;
    QList<int> m_pages;
    QWebEnginePage *m_sheets = nullptr;
    bool m_finished = false;
};

} // namespace

QPageLayout Layout(const TPrintSettings &Settings)
{
    const double margin = Settings.marginMm;
    return QPageLayout(QPageSize(QPageSize::A4),
                       Settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

void MakePdf(QWebEnginePage *Page, const Request &Request, const Finished &Done)
{
    new TPdfJob(Page, Request, Done);
}

} // namespace PagePrinter
