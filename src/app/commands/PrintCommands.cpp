#include "app/commands/PrintCommands.h"

#include "app/commands/ActivePageCommand.h"
#include "app/dialogs/PageSetupDialog.h"
#include "app/menus/CommandTable.h"
#include "app/pages/PageList.h"
#include "page/PageOutput.h"
#include "platform/printing/PagePrinter.h"
#include "platform/printing/PrintOutput.h"
#include "platform/printing/TPrintPreview.h"
#include "platform/shell/ErrorReport.h"

#include <QDate>
#include <QLocale>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

constexpr int MaxPages = 9999;

PagePrinter::Request RequestFor(TFrmWeb *Page)
{
    const TPrintSettings settings = Page->Output().PrintSettings();
    return {settings,
            PagePrinter::Layout(settings),
            {Page->GetPageTitle(), Page->GetPageUrl(),
             QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)}};
}

// The print dialog chooses the paper and its orientation; the margins are the page's own.
QPageLayout OnPaper(QPageLayout Layout, const QPageLayout &Paper)
{
    Layout.setPageSize(Paper.pageSize());
    Layout.setOrientation(Paper.orientation());
    return Layout;
}

void ShowFailure(const QString &Failure)
{
    if (!Failure.isEmpty())
        ErrorReport::Show(Failure);
}

} // namespace

TPrintCommands::TPrintCommands(const TCommands &Commands, TPageList &Pages, QWidget *Window)
    : QObject(Window), m_pages(Pages), m_window(Window)
{
    using enum TCommandId;
    OnActivePage(Commands, Ac_Print, m_pages, this, &TPrintCommands::Ac_PrintExecute);
    OnActivePage(Commands, Ac_PrintSet, m_pages, this, &TPrintCommands::Ac_PrintSetExecute);
    OnActivePage(Commands, Ac_Preview, m_pages, this, &TPrintCommands::Ac_PreviewExecute);
}

void TPrintCommands::Ac_PrintExecute(TFrmWeb *Page)
{
    const PagePrinter::Request request = RequestFor(Page);
    auto printer = std::make_shared<QPrinter>(QPrinter::PrinterResolution);
    printer->setPageLayout(request.layout);
    printer->setDocName(Page->GetPageTitle());
    // Laid out while the person answers the dialog; dropped, whatever it is doing, on a cancel.
    std::unique_ptr<PagePrinter::TPdfJob> job(Page->Output().MakePdfJob(request, this));
    QPrintDialog dialog(printer.get(), m_window);
    // Whole pages or a range of them: there is no current page or selection to print. How many
    // pages there are is known only once the page is laid out: a range with none of them is
    // told then, one that goes beyond them prints those it has.
    dialog.setMinMax(1, MaxPages);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange
                      | QAbstractPrintDialog::PrintCollateCopies
                      | QAbstractPrintDialog::PrintShowPageSize);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QPageRanges pages =
        printer->printRange() == QPrinter::PageRange ? printer->pageRanges() : QPageRanges();
    job.release()->Deliver(OnPaper(request.layout, printer->pageLayout()), pages,
                           [this, printer](const QByteArray &Pdf, const QString &Failure) {
                               if (!Failure.isEmpty())
                                   return ShowFailure(Failure);
                               PrintOutput::Send(Pdf, *printer, printer->docName(), this,
                                                 ShowFailure);
                           });
}

void TPrintCommands::Ac_PrintSetExecute(TFrmWeb *Page)
{
    TPageOutput &output = Page->Output();
    TPageSetupDialog dialog(output.PrintSettings(), m_window);
    if (dialog.exec() == QDialog::Accepted)
        output.SetPrintSettings(dialog.Settings());
}

void TPrintCommands::Ac_PreviewExecute(TFrmWeb *Page)
{
    const QPointer<TFrmWeb> page(Page);
    const PagePrinter::Request request = RequestFor(Page);
    Page->Output()
        .MakePdfJob(request, this)
        ->Deliver(request.layout, {}, [this, page](const QByteArray &Pdf, const QString &Failure) {
            if (!Failure.isEmpty())
                return ShowFailure(Failure);
            TPrintPreview preview(Pdf, m_window);
            if (preview.exec() == QDialog::Accepted && page)
                Ac_PrintExecute(page);
        });
}
