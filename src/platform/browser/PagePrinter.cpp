/*
 * Prints a web page in two steps. MakePdf has the engine lay the page out as PDF on an A4 sheet
 * with the settings' margins and orientation. Print then draws each PDF page as an image on the
 * printer, with a header and a footer line in the margins. Both steps use Layout, so the PDF and
 * the printed sheet agree.
 */
#include "platform/browser/PagePrinter.h"

#include "platform/shell/ErrorReport.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrinter>
#include <QWebEnginePage>

namespace PagePrinter {

namespace {

void DrawLine(QPainter &Painter, const QRect &Band, const PrintHeader::Line &Line)
{
    // Each of the three parts is aligned within the same whole band.
    Painter.drawText(Band, Qt::AlignLeft | Qt::AlignVCenter, Line.left);
    Painter.drawText(Band, Qt::AlignHCenter | Qt::AlignVCenter, Line.center);
    Painter.drawText(Band, Qt::AlignRight | Qt::AlignVCenter, Line.right);
}

} // namespace

QPageLayout Layout(const TPrintSettings &Settings)
{
    const double margin = Settings.marginMm;
    return QPageLayout(QPageSize(QPageSize::A4),
                       Settings.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

void MakePdf(QWebEnginePage *Page, const TPrintSettings &Settings,
             const std::function<void(const QByteArray &Pdf)> &Done)
{
    // The answer comes later; if the page has been deleted by then, Done is not called.
    const QPointer<QWebEnginePage> page(Page);
    Page->printToPdf(
        [page, Done](const QByteArray &Pdf) {
            if (page)
                ErrorReport::Guard([&] { Done(Pdf); });
        },
        Layout(Settings));
}

void Print(const QByteArray &Pdf, const TPrintSettings &Settings,
           const PrintHeader::Context &Values, QPrinter *Printer)
{
    QBuffer buffer;
    buffer.setData(Pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    // An unreadable PDF, or one with no pages, stops printing before the printer is touched.
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() == 0)
        throw ShellError(QStringLiteral("无法排版此网页以便打印。"));

    // The PDF already holds the margins: it is drawn over the whole sheet, from its corner.
    QPageLayout layout = Layout(Settings);
    // In full-page mode the painter's origin is the sheet's corner, not the inner edge of the
    // margins.
    layout.setMode(QPageLayout::FullPageMode);
    Printer->setPageLayout(layout);
    QPainter painter;
    if (!painter.begin(Printer))
        throw ShellError(QStringLiteral("无法开始打印：打印机没有响应。"));
    const QRect sheet = layout.fullRectPixels(Printer->resolution());
    // Example: a 10 mm margin at 600 dpi is about 236 pixels.
    const int margin = layout.marginsPixels(Printer->resolution()).top();
    QFont font = painter.font();
    font.setPointSizeF(9);
    painter.setFont(font);
    PrintHeader::Context values = Values;
    // The page count is set once; the page number, counted from 1, changes with each sheet.
    values.pages = document.pageCount();
    for (int page = 0; page < document.pageCount(); ++page) {
        if (page > 0)
            Printer->newPage();
        // Each PDF page is rendered at the sheet's pixel size and fills it.
        painter.drawImage(sheet, document.render(page, sheet.size()));
        values.page = page + 1;
        // Header and footer stand in the middle of the top and bottom margins, as wide as the text.
        const int width = sheet.width() - 2 * margin;
        // With a margin of 236, the header band runs from y 59 to 177, centred in the top margin;
        // the footer band is the same band measured from the bottom edge.
        DrawLine(painter, QRect(margin, margin / 4, width, margin / 2),
                 PrintHeader::Expand(Settings.header, values));
        DrawLine(painter, QRect(margin, sheet.height() - margin * 3 / 4, width, margin / 2),
                 PrintHeader::Expand(Settings.footer, values));
    }
    painter.end();
}

} // namespace PagePrinter
