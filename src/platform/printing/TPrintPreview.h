#pragma once

#include <QBuffer>
#include <QDialog>

class QPdfDocument;
class QPdfView;

// The print preview: the very PDF that printing makes, shown a page under the other. Pages are
// drawn at the screen's resolution as they come into view, so the first shows at once however
// long the page is. Accepted means the person chose to print.
class TPrintPreview : public QDialog
{
    Q_OBJECT

public:
    TPrintPreview(const QByteArray &Pdf, QWidget *Parent);

    int PageCount() const;

private:
    QBuffer m_pdf;
    QPdfDocument *m_document;
    QPdfView *m_view;
};
