#pragma once

#include <QFileDialog>

// Qt's own file dialog, the same on every desktop, whose list writes its dates and sizes in the
// interface's language: Qt writes them in the system's locale, which on many machines is
// English or plain "C" while the window speaks Chinese.
class TFileDialog : public QFileDialog
{
public:
    explicit TFileDialog(QWidget *Parent, const QString &Caption = QString());
};
