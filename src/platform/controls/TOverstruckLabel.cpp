/*
 * Paints the label text twice, the second pass one pixel to the right, so the overlapping strokes
 * read as bold.
 */
#include "platform/controls/TOverstruckLabel.h"

#include <QPainter>
#include <QStyle>

TOverstruckLabel::TOverstruckLabel(const QString &Text, QWidget *parent) : QLabel(Text, parent) { }

void TOverstruckLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextShowMnemonic;
    // When the style hides shortcut underlines, the ampersand still marks the mnemonic but no line
    // is drawn.
    if (!style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, this))
        flags |= Qt::TextHideMnemonic;
    for (int offset : {0, 1})
        style()->drawItemText(&painter, contentsRect().translated(offset, 0), flags, palette(),
                              isEnabled(), text(), foregroundRole());
}
