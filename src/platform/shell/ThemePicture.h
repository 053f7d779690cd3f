#pragma once

#include <QIcon>
#include <QStyle>

// The icon theme's picture of that name, or the style's standard picture where the theme has
// none.
QIcon ThemePicture(const char *Name, QStyle::StandardPixmap Fallback);
