/*
 * Carries out print, page setup and preview, with each handler receiving the page it acts on.
 * Print and preview both ask the engine for a PDF of the page under the page's own print settings.
 * They then draw that PDF with header values taken from the page's title, its address and today's
 * date. Page setup edits those settings and stores them back on the page.
 */
#include "app/PrintCommands.h"

#include "app/ActivePageCommand.h"
#include "app/CommandTable.h"
#include "app/PageList.h"
#include "app/PageSetupDialog.h"
#include "platform/browser/PagePrinter.h"
#include "platform/browser/TEmbeddedWB.h"
#include "platform/shell/ErrorReport.h"

#include <QDate>
#include <QLocale>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTimer>

#include <memory>

namespace {

PrintHeader::Context ContextOf(TFrmWeb *Page)
{
    // The date is taken when the job starts and is written in the locale's short format.
    return {Page->GetPageTitle(), Page->GetPageUrl(),
            QLocale().toString(QDate::currentDate(), QLocale::ShortFormat)};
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
    const TPrintSettings settings = Page->WebBrowser()->PrintSettings();
    // Shared with the PDF callback, which runs after this method has returned; the shared pointer
    // keeps the printer alive until the callback is done with it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    // The dialog starts from the layout derived from the page's own settings.
    printer->setPageLayout(PagePrinter::Layout(settings));
    QPrintDialog dialog(printer.get(), m_window);
    // If the dialog is cancelled, no PDF is made.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Captured by value now, so the header shows the title and address at the time of the request
    // even if the page moves on before the PDF arrives.
    const PrintHeader::Context values = ContextOf(Page);
    PagePrinter::MakePdf(Page->WebBrowser()->page(), settings,
                         [printer, settings, values](const QByteArray &Pdf) {
                             PagePrinter::Print(Pdf, settings, values, printer.get());
                         });
}

void TPrintCommands::Ac_PrintSetExecute(TFrmWeb *Page)
{
    TPageSetupDialog dialog(Page->WebBrowser()->PrintSettings(), m_window);
    // A rejected dialog leaves the page's settings untouched.
    if (dialog.exec() == QDialog::Accepted)
        Page->WebBrowser()->SetPrintSettings(dialog.Settings());
}

void TPrintCommands::Ac_PreviewExecute(TFrmWeb *Page)
{
    const TPrintSettings settings = Page->WebBrowser()->PrintSettings();
    const PrintHeader::Context values = ContextOf(Page);
    // The single shot has this object as its context, so it is dropped if the object is gone
    // before it fires.
    PagePrinter::MakePdf(Page->WebBrowser()->page(), settings,
                         [this, settings, values](const QByteArray &Pdf) {
                             // Shown once the engine's answer has returned, not from inside it.
                             QTimer::singleShot(0, this, [this, settings, values, Pdf] {
                                 QPrinter printer(QPrinter::HighResolution);
                                 QPrintPreviewDialog preview(&printer, m_window);
                                 preview.setWindowTitle(QStringLiteral("打印预览"));
                                 // The preview can ask for painting more than once, for example
                                 // when its options change; each time, the same PDF is drawn onto
                                 // the printer it passes.
                                 connect(&preview, &QPrintPreviewDialog::paintRequested, this,
                                         [&](QPrinter *Target) {
                                             ErrorReport::Guard([&] {
                                                 PagePrinter::Print(Pdf, settings, values, Target);
                                             });
                                         });
                                 // The dialog is modal, so Pdf, settings and values, which the
                                 // paint handler captures by reference, stay valid until exec
                                 // returns.
                                 preview.exec();
                             });
                         });
}
