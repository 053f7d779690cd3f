#include "platform/shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

namespace {
// The widgets' dialogs and the engine's actions; the meta catalogue "qt" would add only
// multimedia, which Korvani does not use.
constexpr const char *Catalogues[] = {"qtbase_zh_CN", "qtwebengine_zh_CN"};
} // namespace

void Install(QCoreApplication &application)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : Catalogues) {
        auto *translator = new QTranslator(&application);
        if (translator->load(QString::fromLatin1(catalogue), folder)) {
            application.installTranslator(translator);
        } else {
            qWarning("korvani: Qt's translation %s is missing from %s; those texts stay English.",
                     catalogue, qPrintable(folder));
            delete translator;
        }
    }
}

} // namespace Translations
