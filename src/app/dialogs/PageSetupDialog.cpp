/*
 * Edits a TPrintSettings value: header and footer text, one margin in millimetres, and portrait or
 * landscape. The constructor copies the given settings into the widgets, and Settings() reads the
 * widgets back into a new value. A caller reads Settings() once the dialog has been confirmed.
 */
#include "app/dialogs/PageSetupDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

TPageSetupDialog::TPageSetupDialog(const TPrintSettings &Settings, QWidget *parent)
    : QDialog(parent),
      m_header(new QLineEdit(Settings.header, this)),
      m_footer(new QLineEdit(Settings.footer, this)),
      m_margin(new QDoubleSpinBox(this)),
      m_portrait(new QRadioButton(QStringLiteral("纵向(&O)"), this)),
      m_landscape(new QRadioButton(QStringLiteral("横向(&A)"), this))
{
    setObjectName(QStringLiteral("PageSetupDialog"));
    setWindowTitle(QStringLiteral("页面设置"));
    m_header->setObjectName(QStringLiteral("header"));
    m_footer->setObjectName(QStringLiteral("footer"));
    m_margin->setObjectName(QStringLiteral("margin"));
    // Margins run from 0 to 100 with two decimals; a stored value outside this range is clamped by
    // the spin box.
    m_margin->setRange(0, 100);
    m_margin->setDecimals(2);
    m_margin->setSuffix(QStringLiteral(" 毫米"));
    m_margin->setValue(Settings.marginMm);
    m_landscape->setObjectName(QStringLiteral("landscape"));
    (Settings.landscape ? m_landscape : m_portrait)->setChecked(true);

    auto *orientation = new QHBoxLayout;
    orientation->addWidget(m_portrait);
    orientation->addWidget(m_landscape);
    orientation->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("页眉(&H)："), m_header);
    form->addRow(QStringLiteral("页脚(&F)："), m_footer);
    form->addRow(QStringLiteral("页边距(&M)："), m_margin);
    form->addRow(QStringLiteral("方向："), orientation);
    auto *codes = new QLabel(QStringLiteral("&w 网页标题　&u 网址　&d 日期　&p 页码　&P 总页数　"
                                            "&b 之后的文字居中或靠右　&& 字符 &"),
                             this);
    // Plain text keeps the label from being taken as rich text. With no buddy set, each & and &&
    // shows exactly as written.
    codes->setTextFormat(Qt::PlainText);
    codes->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(codes);
    layout->addWidget(buttons);
}

TPrintSettings TPageSetupDialog::Settings() const
{
    // The values go in TPrintSettings member order: header, footer, margin, landscape. An
    // unchecked landscape button means portrait.
    return {m_header->text(), m_footer->text(), m_margin->value(), m_landscape->isChecked()};
}
