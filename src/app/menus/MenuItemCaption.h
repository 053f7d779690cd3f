#pragma once

#include <QString>

class QMenu;

// The caption of a menu entry named after a page: its title, cut to a sensible width, with
// "&" shown as itself rather than taken for an access key.
QString MenuItemCaption(const QMenu *Menu, const QString &Title);
