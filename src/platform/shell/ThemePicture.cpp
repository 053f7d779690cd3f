#include "platform/shell/ThemePicture.h"

#include <QApplication>

QIcon ThemePicture(const char *Name, QStyle::StandardPixmap Fallback)
{
    // The standard picture is made only when needed: making every one up front cost more than
    // the rest of the main window at start-up.
    const QString name = QString::fromLatin1(Name);
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name)
                                     : QApplication::style()->standardIcon(Fallback);
}
