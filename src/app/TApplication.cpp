/*
 * Sets the application's names and interface font. Any exception thrown while an event is
 * delivered becomes an error report instead of leaving the event loop.
 */
#include "app/TApplication.h"

#include "platform/shell/ErrorReport.h"

#include <QFont>

TApplication::TApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Korvani"));
    setApplicationDisplayName(QString::fromLatin1(Title));
    setFont(InterfaceFont());
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ErrorReport::ShowCurrentException();
        // The event is treated as unhandled and the application keeps running.
        return false;
    }
}

QFont TApplication::InterfaceFont()
{
    const QString songTi = QStringLiteral("宋体");
    // Where the first family is not installed, Qt tries these in turn, so the interface still gets
    // a CJK font.
    QFont::insertSubstitutions(songTi, {QStringLiteral("SimSun"), QStringLiteral("NSimSun"),
                                        QStringLiteral("Noto Sans CJK SC"),
                                        QStringLiteral("Noto Serif CJK SC"),
                                        QStringLiteral("WenQuanYi Zen Hei")});
    QFont font(songTi);
    // Uses a fixed pixel size rather than a point size.
    font.setPixelSize(12);
    return font;
}
