#include "platform/browser/BrowserProfile.h"
#include "platform/printing/PagePrinter.h"
#include "platform/printing/PdfLayers.h"
#include "support/TestMain.h"

#include <QPdfDocument>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <memory>

namespace {

struct Outcome
{
    bool done = false;
    QByteArray pdf;
    QString failure;
};

} // namespace

// What a print job delivers when the print dialog asked for something else than the job
// began with (other paper, or pages the printout does not have), and what a job that is dropped
// while the engine lays its page out (a cancelled print dialog) leaves behind.
class TestPdfJob : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void otherPaperIsLaidOutAgain();
    void rangeBeyondThePrintoutSaysHowManyPagesThereAre();
    void droppedJobLeavesThePageToTheNext();
    void profileWaitsForAPagePrintedAfterItsTabWent();
    void cleanup();

private:
    Outcome Deliver(const QPageLayout &Paper, const QPageRanges &Pages);

    QWebEngineProfile m_profile;
    std::unique_ptr<QWebEnginePage> m_page;
    // Owns the jobs, and goes before the profile that their pages use.
    std::unique_ptr<QObject> m_jobs = std::make_unique<QObject>();
    PagePrinter::Request m_request;
};

void TestPdfJob::init()
{
    m_page = std::make_unique<QWebEnginePage>(&m_profile);
    QSignalSpy loaded(m_page.get(), &QWebEnginePage::loadFinished);
    m_page->setHtml(QStringLiteral("<title>One sheet</title><p>Only this.</p>"));
    QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
    const TPrintSettings settings;
    m_request = {
        settings,
        PagePrinter::Layout(settings),
        {QStringLiteral("One sheet"), QStringLiteral("about:blank"), QStringLiteral("今天")}};
}

void TestPdfJob::cleanup()
{
    m_page.reset();
}

Outcome TestPdfJob::Deliver(const QPageLayout &Paper, const QPageRanges &Pages)
{
    // Shared with the job, which may answer after a failed wait.
    auto outcome = std::make_shared<Outcome>();
    (new PagePrinter::TPdfJob(m_page.get(), m_request, m_jobs.get()))
        ->Deliver(Paper, Pages, [outcome](const QByteArray &Pdf, const QString &Failure) {
            *outcome = {true, Pdf, Failure};
        });
    TestSupport::WaitUntil([outcome] { return outcome->done; }, TestSupport::LoadTimeoutMs);
    return *outcome;
}

void TestPdfJob::otherPaperIsLaidOutAgain()
{
    QPageLayout paper = m_request.layout;
    paper.setPageSize(QPageSize(QPageSize::Letter));
    paper.setOrientation(QPageLayout::Landscape);
    const Outcome outcome = Deliver(paper, {});
    QVERIFY(outcome.done);
    QCOMPARE(outcome.failure, QString());
    QBuffer pdf;
    pdf.setData(outcome.pdf);
    pdf.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&pdf);
    QCOMPARE(document.pageCount(), 1);
    // Letter across: 11 by 8.5 inches, in points. Both the header and the page are on it.
    const QSizeF size = document.pagePointSize(0);
    QVERIFY2(qAbs(size.width() - 792) < 1 && qAbs(size.height() - 612) < 1,
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    const QString text = document.getAllText(0).text();
    QVERIFY2(text.contains(QStringLiteral("One sheet"))
                 && text.contains(QStringLiteral("Only this.")),
             qPrintable(text));
}

void TestPdfJob::rangeBeyondThePrintoutSaysHowManyPagesThereAre()
{
    const Outcome outcome =
        Deliver(m_request.layout, QPageRanges::fromString(QStringLiteral("2-3")));
    QVERIFY(outcome.done);
    QCOMPARE(outcome.failure,
             QStringLiteral("此网页打印出来只有 1 页，所选的页码范围里没有要打印的页。"));
    QVERIFY(outcome.pdf.isEmpty());
}

// A print dialog cancelled as soon as it opened: its job goes while the engine still prints the
// page, which takes one print of a page at a time. The next print must not meet that one.
void TestPdfJob::droppedJobLeavesThePageToTheNext()
{
    delete new PagePrinter::TPdfJob(m_page.get(), m_request, m_jobs.get());
    const Outcome outcome = Deliver(m_request.layout, {});
    QVERIFY(outcome.done);
    QCOMPARE(outcome.failure, QString());
    QCOMPARE(PdfLayers::PageCount(outcome.pdf), 1);
}

// A print dialog cancelled, then the window closed and the program quit at once: the page and
// the sheets are still being printed when their owners go, and must be let go of before the
// profile goes, or the engine is left with pages of a profile that is gone.
void TestPdfJob::profileWaitsForAPagePrintedAfterItsTabWent()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("still not deleted")));
    QPointer<QWebEnginePage> page;
    {
        BrowserProfile profile;
        auto tab = std::make_unique<QObject>();
        page = new QWebEnginePage(profile.Profile(), tab.get());
        QSignalSpy loaded(page.data(), &QWebEnginePage::loadFinished);
        page->setHtml(QStringLiteral("<p>Printed as the program quits.</p>"));
        QVERIFY(loaded.wait(TestSupport::LoadTimeoutMs));
        auto window = std::make_unique<QObject>();
        new PagePrinter::TPdfJob(page, m_request, window.get());
        window.reset();
        tab.reset();
        QVERIFY(page);
    }
    QVERIFY(page.isNull());
}

KORVANI_TEST_MAIN(TestPdfJob)
#include "tst_pdfjob.moc"
