#include "page/PopupBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TPopupBar::TPopupBar(QWidget *parent) : QFrame(parent), m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("PopupBar"));
    setAccessibleName(QStringLiteral("弹出窗口已阻止"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *open = new QPushButton(QStringLiteral("打开这些窗口(&O)"), this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(open);
    layout->addWidget(close);
    connect(open, &QPushButton::clicked, this, [this] {
        const QList<QUrl> blocked = m_blocked;
        Dismiss();
        Q_EMIT OpenRequested(blocked);
    });
    connect(close, &QPushButton::clicked, this, &TPopupBar::Dismiss);
    hide();
}

void TPopupBar::AddBlocked(const QUrl &Url)
{
    m_blocked.append(Url);
    m_text->setText(QStringLiteral("已阻止此网页打开的 %1 个弹出窗口。").arg(m_blocked.size()));
    show();
}

void TPopupBar::Dismiss()
{
    m_blocked.clear();
    hide();
}
