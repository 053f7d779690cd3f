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

QIcon TApplication::ProgramIcon()
{
    // The window system is handed every size at once, each kept decoded for as long as the
    // program runs, so the sizes stop at what task bars and switchers show.
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64})
        icon.addFile(QStringLiteral(":/icons/korvani-%1.png").arg(size), QSize(size, size));
    return icon;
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
