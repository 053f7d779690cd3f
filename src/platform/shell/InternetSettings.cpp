#include "platform/shell/InternetSettings.h"

#include <QSettings>
#include <QStandardPaths>

namespace {
const QString HomePageKey = QStringLiteral("HomePage");
}

QString InternetSettings::FilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/internet.ini");
}

QString InternetSettings::HomePage() const
{
    const QSettings settings(FilePath(), QSettings::IniFormat);
    const QString home = settings.value(HomePageKey).toString().trimmed();
    return home.isEmpty() ? QString::fromLatin1(DefaultHomePage) : home;
}

void InternetSettings::SetHomePage(const QString &Address)
{
    QSettings settings(FilePath(), QSettings::IniFormat);
    settings.setValue(HomePageKey, Address);
}
