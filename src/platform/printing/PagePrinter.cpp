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

// The engine must not lose a page while it makes the page's PDF. When the page's owner goes
// meanwhile (its tab closed, the window closed), the page is taken from it and kept until the
// PDF is made; this lives as long as the engine holds the answer for it.
class TKeptWhilePrinting
{
public:
    explicit TKeptWhilePrinting(QWebEnginePage *Page)
    {
        if (QObject *owner = Page->parent()) {
            m_ownerGone = QObject::connect(owner, &QObject::destroyed, Page, [this, Page] {
                Page->setParent(nullptr);
                m_orphan = Page;
            });
        }
    }
    ~TKeptWhilePrinting()
    {
        QObject::disconnect(m_ownerGone);
        if (m_orphan)
            m_orphan->deleteLater();
    }
    TKeptWhilePrinting(const TKeptWhilePrinting &) = delete;
    TKeptWhilePrinting &operator=(const TKeptWhilePrinting &) = delete;

private:
    QMetaObject::Connection m_ownerGone;
    QPointer<QWebEnginePage> m_orphan;
};

QString PageClosed()
{
    return QStringLiteral("网页在排版完成之前关闭了，没有打印。");
}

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
}

void TPdfJob::Deliver(const QPageLayout &Paper, const QPageRanges &Pages, const Finished &Done)
{
    m_request.layout = Paper;
    m_ranges = Pages;
    m_done = Done;
    if (!m_page)
        return Fail(PageClosed());
    connect(m_page, &QObject::destroyed, this, [this] {
        if (m_body.isEmpty())
            Fail(PageClosed());
    });
    auto kept = std::make_shared<TKeptWhilePrinting>(m_page);
    m_page->printToPdf(
        [job = QPointer<TPdfJob>(this), kept](const QByteArray &Pdf) {
            if (job)
                job->BodyMade(Pdf);
        },
        m_request.layout);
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
            this, [this] { Fail(CannotLayOut()); }, Qt::QueuedConnection);
        return;
    }
    m_body = Pdf;
    m_pageCount = count;
    m_printed = Selected(m_ranges, count);
    if (m_printed.isEmpty())
        return Fail(QStringLiteral("此网页打印出来只有 %1 页，所选的页码范围里没有要打印的页。")
                        .arg(count));
    FillSheets();
}

// Once both the page's PDF and the empty sheets document are there. The sheets go in by a script
// of ours, in a world of its own that the document's settings do not switch off.
void TPdfJob::FillSheets()
{
    if (m_answered || m_body.isEmpty() || m_sheetsLoaded == Loaded::Not)
        return;
    if (m_sheetsLoaded == Loaded::Failed)
        return Fail(CannotLayOut());
    PrintHeader::Context values = m_request.values;
    values.pages = m_pageCount;
    const QString content =
        HeaderSheets::Content(m_request.settings, PaperOf(m_request.layout), values, m_printed);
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
    if (m_answered)
        return;
    if (Count != m_printed.size())
        return Fail(CannotLayOut());
    const QPageLayout &layout = m_request.layout;
    auto kept = std::make_shared<TKeptWhilePrinting>(m_sheets);
    m_sheets->printToPdf(
        [job = QPointer<TPdfJob>(this), kept](const QByteArray &Pdf) {
            if (job)
                job->SheetsMade(Pdf);
        },
        QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
}

void TPdfJob::SheetsMade(const QByteArray &Sheets)
{
    try {
        Answer(PdfLayers::Compose(m_body, Sheets, m_printed), QString());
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
