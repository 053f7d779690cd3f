#pragma once

#include "core/PrintHeader.h"

#include <QDialog>

class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;

// "页面设置": a page's header and footer (in the code letters it explains), margins and
// orientation.
class TPageSetupDialog : public QDialog
{
    Q_OBJECT

public:
    TPageSetupDialog(const TPrintSettings &Settings, QWidget *parent);

    TPrintSettings Settings() const;

private:
    QLineEdit *m_header;
    QLineEdit *m_footer;
    QDoubleSpinBox *m_margin;
    QRadioButton *m_portrait;
    QRadioButton *m_landscape;
};
