// Printing a real documentation page, served on loopback: Korvani's printable PDF (the engine's
// own layout with the header and footer laid over it) against the engine's bare printToPdf of
// the same page, in time and bytes, rounds interleaved; how soon the print preview shows its
// first page; and whether the text of every paragraph and the exact header and footer read
// back from the printed file with pdftotext.
// Usage: bench_print [page.html] [rounds]   (default: Python's "Whetting Your Appetite", 5)
#include "core/PrintHeader.h"
#include "platform/printing/PagePrinter.h"
#include "platform/printing/PrintOutput.h"
#include "platform/printing/TPrintPreview.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfView>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int TimeoutMs = 60000;
constexpr double MaxTimeRatio = 1.5;
constexpr double MaxSizeRatio = 1.5;
constexpr double MaxPreviewMs = 1000;
// How long a person takes over the print dialog, at the least.
constexpr int AnswerMs = 500;

void Print(const QString &Text)
{
    std::fputs(qPrintable(Text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// A wait that runs out ends the benchmark: what it measured means nothing, and an answer that
// came later would find its caller gone.
void WaitUntil(const std::function<bool()> &Done)
{
    const QDeadlineTimer deadline(TimeoutMs);
    while (!Done()) {
        if (deadline.hasExpired()) {
            Print(QStringLiteral("timed out"));
            std::exit(2);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// Serves the files under one folder on 127.0.0.1, as a documentation site would be.
class FolderServer : public QTcpServer
{
public:
    explicit FolderServer(const QString &Root) : m_root(Root)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
        });
    }

    QUrl Url(const QString &Path) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(serverPort()).arg(Path));
    }

private:
    void Serve(QTcpSocket *Socket)
    {
        if (!Socket->canReadLine())
            return;
        const QList<QByteArray> request = Socket->readLine().split(' ');
        const QString path = QUrl(QString::fromLatin1(request.value(1))).path();
        QFile file(m_root + QDir::cleanPath(QStringLiteral("/") + path));
        const bool found = file.open(QIODevice::ReadOnly);
        const QByteArray body = found ? file.readAll() : QByteArray("not here");
        const QByteArray type = path.endsWith(QStringLiteral(".css")) ? "text/css"
            : path.endsWith(QStringLiteral(".js"))                    ? "text/javascript"
            : path.endsWith(QStringLiteral(".html"))                  ? "text/html; charset=utf-8"
                                                                      : "application/octet-stream";
        Socket->write(QByteArray(found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n")
                      + "Content-Type: " + type + "\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        Socket->disconnectFromHost();
    }

    QString m_root;
};

double Median(QList<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.at(Values.size() / 2);
}

QByteArray Contents(const QString &Path)
{
    QFile file(Path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The engine printing the page into a file, timed until it says the file is written.
QByteArray EnginePdf(QWebEnginePage &Page, const QPageLayout &Layout, const QString &Path,
                     double *Ms)
{
    bool done = false;
    QElapsedTimer timer;
    const auto finished =
        QObject::connect(&Page, &QWebEnginePage::pdfPrintingFinished, [&](const QString &, bool) {
            *Ms = double(timer.nsecsElapsed()) / 1e6;
            done = true;
        });
    timer.start();
    Page.printToPdf(Path, Layout);
    WaitUntil([&] { return done; });
    QObject::disconnect(finished);
    return Contents(Path);
}

// Korvani printing the page into a file as its print command does, timed until the file is
// written. The job lays the page out on the page's own paper as the print dialog opens; timed
// from the dialog's answer after DialogMs, or, with none, from the job's start: all the work,
// with no head start.
QByteArray KorvaniPdf(QWebEnginePage &Page, const PagePrinter::Request &Request,
                      const QString &Path, int DialogMs, double *Ms)
{
    QElapsedTimer timer;
    timer.start();
    auto *job = new PagePrinter::TPdfJob(&Page, Request, nullptr);
    if (DialogMs > 0) {
        WaitUntil([&] { return timer.hasExpired(DialogMs); });
        timer.start();
    }
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path);
    bool done = false;
    job->Deliver(Request.layout, {}, [&](const QByteArray &Pdf, const QString &Failure) {
        const auto delivered = [&](const QString &Reason) {
            *Ms = double(timer.nsecsElapsed()) / 1e6;
            if (!Reason.isEmpty())
                Print(QStringLiteral("failed: ") + Reason);
            done = true;
        };
        if (!Failure.isEmpty())
            return delivered(Failure);
        PrintOutput::Send(Pdf, printer, {}, &Page, delivered);
    });
    WaitUntil([&] { return done; });
    return Contents(Path);
}

// Whether the preview's first sheet shows its text: dark pixels in the view.
bool ShowsText(QAbstractScrollArea *View)
{
    const QImage shot = View->viewport()->grab().toImage();
    int dark = 0;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2)
            dark += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    }
    return dark > 200;
}

// From the command to the first sheet drawn in the preview: the PDF made, the preview shown.
double PreviewMs(QWebEnginePage &Page, const PagePrinter::Request &Request)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray pdf;
    (new PagePrinter::TPdfJob(&Page, Request, nullptr))
        ->Deliver(Request.layout, {},
                  [&](const QByteArray &Result, const QString &) { pdf = Result; });
    WaitUntil([&] { return !pdf.isEmpty(); });
    TPrintPreview preview(pdf, nullptr);
    preview.show();
    auto *view = preview.findChild<QPdfView *>();
    WaitUntil([&] { return ShowsText(view); });
    return double(timer.nsecsElapsed()) / 1e6;
}

QString PdfText(const QString &Path, int Page)
{
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(Page),
                   QStringLiteral("-l"), QString::number(Page), Path, QStringLiteral("-")});
    extract.waitForFinished(TimeoutMs);
    return QString::fromUtf8(extract.readAllStandardOutput());
}

int PageCount(const QString &Path)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {Path});
    info.waitForFinished(TimeoutMs);
    return QString::fromUtf8(info.readAllStandardOutput())
        .section(QStringLiteral("Pages:"), 1)
        .section(QLatin1Char('\n'), 0, 0)
        .trimmed()
        .toInt();
}

// A header or footer line as pdftotext -raw reads it: its parts apart by one space.
QString ReadBack(const PrintHeader::Line &Line)
{
    QStringList parts{Line.left, Line.center, Line.right};
    parts.removeAll(QString());
    return parts.join(QLatin1Char(' '));
}

QStringList PrintedParagraphs(QWebEnginePage &Page)
{
    QStringList paragraphs;
    bool done = false;
    Page.runJavaScript(QStringLiteral("Array.from(document.querySelectorAll('[role=main] p'))"
                                      ".map(p => p.innerText)"),
                       [&](const QVariant &Result) {
                           paragraphs = Result.toStringList();
                           done = true;
                       });
    WaitUntil([&] { return done; });
    return paragraphs;
}

// Without white space: a line may break after a hyphen, which reads back as a space.
QString Compact(QString Text)
{
    return Text.remove(QRegularExpression(QStringLiteral("\\s")));
}

QString Written(const QDir &Folder, const QString &Name, const QByteArray &Pdf)
{
    QFile file(Folder.filePath(Name));
    file.open(QIODevice::WriteOnly);
    file.write(Pdf);
    return file.fileName();
}

// Korvani's printout reads back as the engine's own, sheet by sheet, with each header and footer
// besides, exactly, as lines of their own; and every paragraph of the page's main part is in it,
// unless the engine's own layout splits it too (a page break with text of the page drawn later
// between its halves).
bool TextReadsBack(QWebEnginePage &Page, const QByteArray &Pdf, const QByteArray &EnginePdf,
                   const PrintHeader::Context &Values, const TPrintSettings &Settings)
{
    QTemporaryDir folder;
    const QString path = Written(folder.path(), QStringLiteral("korvani.pdf"), Pdf);
    const QString enginePath = Written(folder.path(), QStringLiteral("engine.pdf"), EnginePdf);
    PrintHeader::Context values = Values;
    values.pages = PageCount(path);
    bool exact = values.pages == PageCount(enginePath);
    QString body, engineBody;
    for (values.page = 1; values.page <= values.pages; ++values.page) {
        QStringList lines = PdfText(path, values.page).split(QLatin1Char('\n'));
        for (const QString &format : {Settings.header, Settings.footer}) {
            const QString expected = ReadBack(PrintHeader::Expand(format, values));
            if (lines.removeAll(expected) != 1) {
                exact = false;
                Print(QStringLiteral("  missing line: ") + expected);
            }
        }
        const QString engineText = PdfText(enginePath, values.page);
        if (lines.join(QLatin1Char('\n')) != engineText) {
            exact = false;
            Print(QStringLiteral("  sheet %1 reads otherwise than the engine's").arg(values.page));
        }
        body += Compact(lines.join(QString()));
        engineBody += Compact(engineText);
    }
    const QStringList paragraphs = PrintedParagraphs(Page);
    int missing = 0, split = 0;
    for (const QString &paragraph : paragraphs) {
        if (body.contains(Compact(paragraph)))
            continue;
        if (engineBody.contains(Compact(paragraph))) {
            ++missing;
            Print(QStringLiteral("  missing paragraph: ") + paragraph.left(80));
        } else {
            ++split;
        }
    }
    Print(QStringLiteral("text: %1 paragraphs, %2 missing, %3 split by the engine's own layout;"
                         " the engine's text and the header and footer on %4 sheets: %5")
              .arg(paragraphs.size())
              .arg(missing)
              .arg(split)
              .arg(values.pages)
              .arg(exact ? QStringLiteral("exact") : QStringLiteral("NOT exact")));
    return missing == 0 && exact && !paragraphs.isEmpty();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString file = argc > 1
        ? QString::fromLocal8Bit(argv[1])
        : QStringLiteral("/usr/share/doc/python3/html/tutorial/appetite.html");
    const int rounds = argc > 2 ? QByteArray(argv[2]).toInt() : 5;
    if (!QFileInfo::exists(file)) {
        Print(QStringLiteral("no such page: %1 (Debian's python3-doc has the default)").arg(file));
        return 2;
    }
    // The whole documentation tree is served, so that the page's style sheets load.
    const QString root = QFileInfo(file).absoluteDir().absolutePath() + QStringLiteral("/..");
    FolderServer server(QDir::cleanPath(root));
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    bool loaded = false;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool Ok) { loaded = Ok; });
    page.load(server.Url(QFileInfo(file).absoluteDir().dirName() + QLatin1Char('/')
                         + QFileInfo(file).fileName()));
    WaitUntil([&] { return loaded; });

    const TPrintSettings settings;
    const PrintHeader::Context values{page.title(), page.url().toString(),
                                      QStringLiteral("2026/12/14")};
    const PagePrinter::Request request{settings, PagePrinter::Layout(settings), values};
    // One of each first, so that neither pays for the engine's first print alone.
    double ignored = 0;
    QTemporaryDir folder;
    const QString enginePath = folder.filePath(QStringLiteral("engine.pdf"));
    const QString korvaniPath = folder.filePath(QStringLiteral("korvani.pdf"));
    EnginePdf(page, request.layout, enginePath, &ignored);
    KorvaniPdf(page, request, korvaniPath, 0, &ignored);

    QList<double> engineMs, korvaniMs, wholeMs, previewMs;
    QByteArray enginePdf, korvaniPdf;
    for (int round = 0; round < rounds; ++round) {
        double ms = 0;
        enginePdf = EnginePdf(page, request.layout, enginePath, &ms);
        engineMs.append(ms);
        korvaniPdf = KorvaniPdf(page, request, korvaniPath, AnswerMs, &ms);
        korvaniMs.append(ms);
        KorvaniPdf(page, request, korvaniPath, 0, &ms);
        wholeMs.append(ms);
        previewMs.append(PreviewMs(page, request));
    }
    const double timeRatio = Median(korvaniMs) / Median(engineMs);
    const double sizeRatio = double(korvaniPdf.size()) / double(enginePdf.size());
    Print(QStringLiteral("page: %1").arg(page.title()));
    Print(QStringLiteral("time from the print dialog's answer to the file written (median of %1):"
                         " engine %2 ms, Korvani %3 ms, ratio %4 (goal %5)")
              .arg(rounds)
              .arg(Median(engineMs), 0, 'f', 1)
              .arg(Median(korvaniMs), 0, 'f', 1)
              .arg(timeRatio, 0, 'f', 2)
              .arg(MaxTimeRatio));
    Print(QStringLiteral("Korvani's whole work, with no head start during the dialog: %1 ms,"
                         " ratio %2")
              .arg(Median(wholeMs), 0, 'f', 1)
              .arg(Median(wholeMs) / Median(engineMs), 0, 'f', 2));
    Print(QStringLiteral("bytes: engine %1, Korvani %2, ratio %3 (goal %4)")
              .arg(enginePdf.size())
              .arg(korvaniPdf.size())
              .arg(sizeRatio, 0, 'f', 2)
              .arg(MaxSizeRatio));
    Print(QStringLiteral("preview: first sheet shown %1 ms after the command (median; goal %2)")
              .arg(Median(previewMs), 0, 'f', 1)
              .arg(MaxPreviewMs));
    const bool text = TextReadsBack(page, korvaniPdf, enginePdf, values, settings);
    const bool met = timeRatio <= MaxTimeRatio && sizeRatio <= MaxSizeRatio
        && Median(previewMs) <= MaxPreviewMs && text;
    Print(met ? QStringLiteral("all goals met") : QStringLiteral("a goal is NOT met"));
    return met ? 0 : 1;
}
