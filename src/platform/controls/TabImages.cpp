/*
 * Draws the tab pictures in code: four loading rings whose filled wedge grows by a quarter per
 * level, and a sheet with a cut corner and four ruled lines. ForLevel builds all five pictures
 * once and hands them out by level.
 */
#include "platform/controls/TabImages.h"

#include <QPainter>
#include <QPainterPath>

#include <array>

namespace TabImages {

namespace {

QPixmap LoadingPicture(int level)
{
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 11-pixel ring runs from 2.5 to 13.5, centred in the 16-pixel square.
    const QRectF ring(2.5, 2.5, 11, 11);
    painter.setPen(QPen(QColor(0x9c, 0xb4, 0xd8), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(ring);
    // Qt measures angles in sixteenths of a degree, counter-clockwise from three o'clock.
    const int span = -(level + 1) * 360 * 16 / 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1e, 0x5a, 0xc8));
    painter.drawPie(ring, 90 * 16, span);
    return picture;
}

QPixmap CompletePicture()
{
    QPixmap picture(Size, Size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(9.5, 1.5);
    sheet.lineTo(12.5, 4.5);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    painter.setPen(QPen(QColor(0x1e, 0x5a, 0xc8), 1));
    // Rules are drawn at y 6, 8, 10 and 12, each through the middle of a pixel row.
    for (int y = 6; y <= 12; y += 2)
        painter.drawLine(QPointF(5.5, y + 0.5), QPointF(10.5, y + 0.5));
    return picture;
}

} // namespace

QPixmap ForLevel(int level)
{
    static const std::array<QPixmap, Count> pictures = {LoadingPicture(0), LoadingPicture(1),
                                                        LoadingPicture(2), LoadingPicture(3),
                                                        CompletePicture()};
    // Any level outside 0..4 gets a null pixmap, which PaintTab skips.
    if (level < 0 || level >= Count)
        return QPixmap();
    return pictures[size_t(level)];
}

} // namespace TabImages
