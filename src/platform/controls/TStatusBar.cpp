/*
 * Keeps one width and one text per panel and paints them itself, left to right from x = 0. The
 * setters skip unchanged values, and a new text also rewrites the accessible description and
 * announces it.
 */
#include "platform/controls/TStatusBar.h"

#include "platform/controls/RepaintPacing.h"

#include <QAccessible>
#include <QPainter>

TStatusBar::TStatusBar(QList<int> PanelWidths, QWidget *parent) : QStatusBar(parent)
{
    for (int width : PanelWidths)
        m_panels.append(Panel{width, QString()});
    setSizeGripEnabled(false);
    setAccessibleName(QStringLiteral("状态栏"));
}

void TStatusBar::SetPanelWidth(int index, int width)
{
    if (m_panels[index].width == width)
        return;
    m_panels[index].width = width;
    update();
}

void TStatusBar::SetPanelText(int index, const QString &text)
{
    if (m_panels[index].text == text)
        return;
    m_panels[index].text = text;
    RepaintPacing::Request(this);
    UpdateAccessibleDescription();
}

void TStatusBar::UpdateAccessibleDescription()
{
    QStringList texts;
    for (const Panel &panel : std::as_const(m_panels)) {
        // Empty panels are left out, so the texts "Done", "" and "Internet" give "Done Internet".
        if (!panel.text.isEmpty())
            texts.append(panel.text);
    }
    setAccessibleDescription(texts.join(QLatin1Char(' ')));
    // Qt raises no event for a changed description; a screen reader needs one to speak it.
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TStatusBar::paintEvent(QPaintEvent *)
{
    // Drawn whole here: command hints that Qt sends to a status bar do not replace the panels.
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    int left = 0;
    for (const Panel &panel : m_panels) {
        // Each text is inset two pixels on each side: a 100-pixel panel at 0 writes into 96 pixels
        // from x 2, and the next panel starts at 100.
        const QRect area(left + 2, 0, panel.width - 4, height());
        painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         fontMetrics().elidedText(panel.text, Qt::ElideRight, area.width()));
        left += panel.width;
    }
}

void TStatusBar::resizeEvent(QResizeEvent *event)
{
    QStatusBar::resizeEvent(event);
    // The signal is raised after the base class has handled the resize, so listeners see the new
    // size.
    Q_EMIT Resized();
}
