#include "platform/controls/TGauge.h"

#include "platform/controls/RepaintPacing.h"

#include <QPainter>

#include <algorithm>

TGauge::TGauge(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TGauge::PercentDone() const
{
    return int(qint64(m_progress - MinValue) * 100 / (MaxValue - MinValue));
}

void TGauge::SetProgress(int value)
{
    const int oldPercent = PercentDone();
    m_progress = std::clamp(value, MinValue, MaxValue);
    if (PercentDone() != oldPercent)
        RepaintPacing::Request(this);
}

void TGauge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect all = rect();
    const QRect bar(all.left(), all.top(), all.width() * PercentDone() / 100, all.height());
    // An empty gauge says nothing: "0%" would read as a load that is stuck.
    const QString text =
        PercentDone() > 0 ? QString::number(PercentDone()) + QLatin1Char('%') : QString();
    const QColor background = palette().color(backgroundRole());

    painter.fillRect(all, background);
    painter.setPen(Qt::black);
    painter.drawText(all, Qt::AlignCenter, text);

    // Over the bar the text is drawn in the background colour, so it stays readable on black.
    painter.setClipRect(bar);
    painter.fillRect(bar, Qt::black);
    painter.setPen(background);
    painter.drawText(all, Qt::AlignCenter, text);
}
