#pragma once

#include <QDialog>
#include <QString>

// What "属性" shows of a page, each value in a field that can be selected and copied.
struct TPageFacts
{
    QString title;
    QString address;
    QString contentType;
    qint64 size = -1; // bytes of the document as it came, -1 when the engine does not say
    QString lastModified;
};

class TPropertiesDialog : public QDialog
{
    Q_OBJECT

public:
    TPropertiesDialog(const TPageFacts &Facts, QWidget *parent);
};
