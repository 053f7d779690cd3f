#include "app/window/TApplication.h"

#include "platform/shell/ErrorReport.h"
#include "platform/shell/Translations.h"

#include <QFont>
#include <QIcon>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Korvani"));
    // Ties the windows to the installed desktop entry and its icon.
    setDesktopFileName(QStringLiteral("org.korvani.korvani"));
    // No display name of its own: the platform would add it to every window caption, and the
    // main window's caption names the product already.
    setFont(InterfaceFont());
    Translations::Install(*this);
    // Outside a desktop session Qt names no icon theme; the freedesktop default serves then.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorReport::ShowCurrentException();
        return false;
    }
}

QFont TApplication::InterfaceFont()
{
    const QString songTi = QStringLiteral("宋体");
    QFont::insertSubstitutions(
        songTi,
        {QStringLiteral("SimSun"), QStringLiteral("NSimSun"), QStringLiteral("Noto Sans CJK SC"),
         QStringLiteral("Noto Serif CJK SC"), QStringLiteral("WenQuanYi Zen Hei")});
    QFont font(songTi);
    font.setPixelSize(12);
    return font;
}
