#include "platform/printing/PrintOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <QtConcurrent>

#include <cups/cups.h>

#include <utility>
#include <vector>

namespace PrintOutput {

namespace {

QString FileFailure(const QString &Path, const QSaveFile &File)
{
    const QFileInfo folder(QFileInfo(Path).absolutePath());
    QString reason = QStringLiteral("无法创建或写入此文件。");
    if (!folder.isDir())
        reason = QStringLiteral("文件夹不存在。");
    else if (!folder.isWritable())
        reason = QStringLiteral("没有在此文件夹中写入的权限。");
    else if (File.error() == QFileDevice::ResourceError)
        reason = QStringLiteral("磁盘空间不足。");
    return QStringLiteral("无法打印到文件 %1：%2").arg(QDir::toNativeSeparators(Path), reason);
}

QString ToFile(const QByteArray &Pdf, const QString &Path)
{
    QSaveFile file(Path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Pdf) != Pdf.size() || !file.commit())
        return FileFailure(Path, file);
    return QString();
}

const char *Sides(const QPrinter &Printer)
{
    switch (Printer.duplex()) {
    case QPrinter::DuplexLongSide:
        return "two-sided-long-edge";
    case QPrinter::DuplexShortSide:
        return "two-sided-short-edge";
    case QPrinter::DuplexAuto:
        return Printer.pageLayout().orientation() == QPageLayout::Landscape ? "two-sided-short-edge"
                                                                            : "two-sided-long-edge";
    case QPrinter::DuplexNone:
        break;
    }
    return "one-sided";
}

// What Qt's print dialog keeps for the print system itself: pages per sheet, odd or even pages,
// banners and the printer's own properties, as name and value in turn, under a key of Qt's CUPS
// support that Qt's public headers do not name.
constexpr auto CupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

std::vector<std::pair<QByteArray, QByteArray>> DialogOptions(const QPrinter &Printer)
{
    std::vector<std::pair<QByteArray, QByteArray>> options;
    const QStringList pairs = Printer.printEngine()->property(CupsOptionsKey).toStringList();
    for (qsizetype at = 0; at + 1 < pairs.size(); at += 2) {
        // The pages are chosen already: the PDF holds only those.
        if (pairs.at(at) != QLatin1String("page-ranges"))
            options.emplace_back(pairs.at(at).toUtf8(), pairs.at(at + 1).toUtf8());
    }
    return options;
}

// What the print dialog chose that the PDF itself does not say. Pages, paper and orientation
// are in the PDF already.
std::vector<std::pair<QByteArray, QByteArray>> JobOptions(const QPrinter &Printer)
{
    std::vector<std::pair<QByteArray, QByteArray>> options = DialogOptions(Printer);
    options.insert(
        options.end(),
        {
            {"copies", QByteArray::number(Printer.copyCount())},
            {"multiple-document-handling",
             Printer.collateCopies() ? "separate-documents-collated-copies"
                                     : "separate-documents-uncollated-copies"},
            {"sides", Sides(Printer)},
            {"print-color-mode", Printer.colorMode() == QPrinter::Color ? "color" : "monochrome"},
            {"outputorder", Printer.pageOrder() == QPrinter::LastPageFirst ? "reverse" : "normal"},
            {"media", Printer.pageLayout().pageSize().key().toUtf8()},
        });
    return options;
}

// The job's name as the print system takes it: cupsd refuses a name of 256 bytes or more, or
// one with control characters, and a page's title may be either.
QByteArray JobName(QString Title)
{
    for (QChar &c : Title) {
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    }
    constexpr qsizetype MaxBytes = 255;
    Title.truncate(MaxBytes);
    QByteArray name = Title.toUtf8();
    while (name.size() > MaxBytes) {
        Title.chop(Title.back().isLowSurrogate() ? 2 : 1);
        name = Title.toUtf8();
    }
    return name;
}

// A job of the print system, cancelled unless it was handed over in full. A document once
// started is always finished, so that the connection is free again for the cancel.
QString ToPrinter(const QByteArray &Pdf, const QString &PrinterName, const QString &Title,
                  const std::vector<std::pair<QByteArray, QByteArray>> &Options)
{
    // The dialog names an instance of a printer as "printer/instance". The person's own defaults
    // for it (lpoptions) come first; what the dialog chose goes over them.
    const QByteArray name = PrinterName.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray instance = PrinterName.section(QLatin1Char('/'), 1).toUtf8();
    cups_dest_t *destination = cupsGetNamedDest(
        CUPS_HTTP_DEFAULT, name.constData(), instance.isEmpty() ? nullptr : instance.constData());
    if (!destination)
        return QStringLiteral("无法打印到打印机“%1”：打印系统中没有这台打印机。").arg(PrinterName);
    cups_option_t *options = nullptr;
    int count = 0;
    for (int at = 0; at < destination->num_options; ++at) {
        const cups_option_t &saved = destination->options[at];
        count = cupsAddOption(saved.name, saved.value, count, &options);
    }
    cupsFreeDests(1, destination);
    for (const auto &[option, value] : Options)
        count = cupsAddOption(option.constData(), value.constData(), count, &options);
    const QByteArray &printer = name;
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(),
                                  JobName(Title).constData(), count, options);
    cupsFreeOptions(count, options);
    bool sent = job > 0
        && cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), job, "page", CUPS_FORMAT_PDF,
                             1)
            == HTTP_STATUS_CONTINUE;
    if (sent) {
        sent = cupsWriteRequestData(CUPS_HTTP_DEFAULT, Pdf.constData(),
                                    static_cast<size_t>(Pdf.size()))
            == HTTP_STATUS_CONTINUE;
        sent = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) == IPP_STATUS_OK && sent;
    }
    if (sent)
        return QString();
    const QString reason = QString::fromUtf8(cupsLastErrorString());
    if (job > 0)
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), job, 0);
    return QStringLiteral("无法打印到打印机“%1”：%2").arg(PrinterName, reason);
}

} // namespace

void Send(const QByteArray &Pdf, const QPrinter &Printer, const QString &Title, QObject *Context,
          const std::function<void(const QString &Failure)> &Done)
{
    // Everything the delivery needs is read from the printer here, on the window's thread.
    std::function<QString()> delivery;
    if (Printer.outputFormat() == QPrinter::PdfFormat) {
        delivery = [Pdf, path = Printer.outputFileName()] { return ToFile(Pdf, path); };
    } else if (Printer.printerName().isEmpty()) {
        delivery = [] { return QStringLiteral("没有可用的打印机。"); };
    } else {
        delivery = [Pdf, name = Printer.printerName(), Title, options = JobOptions(Printer)] {
            return ToPrinter(Pdf, name, Title, options);
        };
    }
    auto *watcher = new QFutureWatcher<QString>(Context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, Context, [watcher, Done] {
        watcher->deleteLater();
        Done(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(delivery));
}

} // namespace PrintOutput
