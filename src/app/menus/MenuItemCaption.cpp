/*
 * Cuts a title on the right to 400 pixels in the menu's font, then doubles each ampersand.
 */
#include "app/menus/MenuItemCaption.h"

#include <QMenu>

namespace {
constexpr int MaxItemWidth = 400;
} // namespace

QString MenuItemCaption(const QMenu *Menu, const QString &Title)
{
    QString caption = Menu->fontMetrics().elidedText(Title, Qt::ElideRight, MaxItemWidth);
    return caption.replace(QLatin1Char('&'), QLatin1String("&&"));
}
