#include "platform/shell/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

namespace {
// The widgets' dialogs and the engine's actions; the meta catalogue "qt" would add only
// multimedia, which Korvani does not use.
constexpr const char *QtCatalogues[] = {"qtbase_zh_CN", "qtwebengine_zh_CN"};
// Ours, built into the program: the interface's texts that the source writes in English, and
// texts of Qt's dialogs that Qt's own catalogue lacks.
constexpr const char *OwnCatalogues[] = {"korvani_zh_CN", "qtextra_zh_CN"};
constexpr auto OwnFolder = ":/i18n";

void Load(QCoreApplication &Application, const char *Catalogue, const QString &Folder)
{
    auto *translator = new QTranslator(&Application);
    if (translator->load(QString::fromLatin1(Catalogue), Folder)) {
        Application.installTranslator(translator);
        return;
    }
    qWarning("korvani: the translation %s is missing from %s; those texts stay English.", Catalogue,
             qPrintable(Folder));
    delete translator;
}
} // namespace

void Install(QCoreApplication &application)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *catalogue : QtCatalogues)
        Load(application, catalogue, folder);
    // Installed last, so that they are asked first.
    for (const char *catalogue : OwnCatalogues)
        Load(application, catalogue, QString::fromLatin1(OwnFolder));
}

} // namespace Translations
