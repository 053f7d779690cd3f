/*
 * Shows a PDF in a dialog with a toolbar to print, switch between whole-page and page-width zoom,
 * or close. The PDF bytes are copied into a buffer that the document reads from, the view draws
 * from that document, and the page-count label is read from the document once it is loaded.
 */
#include "platform/printing/TPrintPreview.h"

#include <QBuffer>
#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

TPrintPreview::TPrintPreview(const QByteArray &Pdf, QWidget *Parent)
    : QDialog(Parent), m_document(new QPdfDocument(this)), m_view(new QPdfView(this))
{
    setWindowTitle(QStringLiteral("打印预览"));
    // The document reads its PDF as it draws pages: it owns the buffer, which goes after it.
    auto *pdf = new QBuffer(m_document);
    pdf->setData(Pdf);
    pdf->open(QIODevice::ReadOnly);
    m_document->load(pdf);
    m_view->setDocument(m_document);
    m_view->setPageMode(QPdfView::PageMode::MultiPage);
    m_view->setZoomMode(QPdfView::ZoomMode::FitInView);

    auto *tools = new QToolBar(this);
    tools->addAction(QStringLiteral("打印(&P)..."), this, &QDialog::accept);
    tools->addSeparator();
    tools->addAction(QStringLiteral("整页(&W)"), this,
                     [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitInView); });
    tools->addAction(QStringLiteral("页宽(&G)"), this,
                     [this] { m_view->setZoomMode(QPdfView::ZoomMode::FitToWidth); });
    tools->addSeparator();
    // PageCount reads the loaded document, so this label relies on the load above having already
    // run.
    tools->addWidget(new QLabel(QStringLiteral("共 %1 页").arg(PageCount()), this));
    tools->addSeparator();
    tools->addAction(QStringLiteral("关闭(&C)"), this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_view, 1);
    // As tall as the screen allows, as wide as a sheet needs.
    const QSize room = screen()->availableGeometry().size() * 0.9;
    // With 1920 by 1080 pixels available, room is 1728 by 972, so the dialog is 729 wide (972 * 3
    // / 4) and 972 tall.
    resize(qMin(room.width(), room.height() * 3 / 4), room.height());
}

int TPrintPreview::PageCount() const
{
    return m_document->pageCount();
}
