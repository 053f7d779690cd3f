#pragma once

#include <QDialog>

class QPdfDocument;
class QPdfView;

// The print preview: the PDF that printing makes on the page's own paper, shown a page under the
// other. Pages are
// drawn at the screen's resolution as they come into view, so the first shows at once however
// long the page is. Accepted means the person chose to print.
class TPrintPreview : public QDialog
{
    Q_OBJECT

public:
    TPrintPreview(const QByteArray &Pdf, QWidget *Parent);

    int PageCount() const;

private:
    QPdfDocument *m_document;
    QPdfView *m_view;
};
