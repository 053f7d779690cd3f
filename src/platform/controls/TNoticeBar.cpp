/*
 * Builds a hidden panel with a stretching text label and two buttons. Tell fills the label and
 * shows the panel. Either button hides the bar again before raising Accepted or Dismissed, so the
 * same bar can be told something new any number of times.
 */
#include "platform/controls/TNoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TNoticeBar::TNoticeBar(const QString &ActionCaption, QWidget *parent)
    : QFrame(parent), m_text(new QLabel(this))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *action = new QPushButton(ActionCaption, this);
    auto *close = new QPushButton(QStringLiteral("关闭"), this);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(m_text, 1);
    layout->addWidget(action);
    layout->addWidget(close);
    // The bar is hidden before the signal, so a handler that calls Tell again shows the bar anew.
    connect(action, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT Accepted();
    });
    connect(close, &QPushButton::clicked, this, [this] {
        hide();
        Q_EMIT Dismissed();
    });
    hide();
}

void TNoticeBar::Tell(const QString &Text)
{
    m_text->setText(Text);
    show();
}

QString TNoticeBar::Text() const
{
    return m_text->text();
}
