/*
 * Keeps three settings in an INI file. Each getter opens the file afresh, so it sees the latest
 * write, and falls back to a default when the stored value is empty or unusable. Every setter goes
 * through Store, which makes the file private before writing.
 */
#include "platform/shell/InternetSettings.h"

#include "core/FileModes.h"
#include "core/SearchServices.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
const QString HomePageKey = QStringLiteral("HomePage");
const QString SearchAddressKey = QStringLiteral("SearchAddress");
const QString HistoryDaysKey = QStringLiteral("HistoryDays");
} // namespace

QString InternetSettings::DefaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/internet.ini");
}

QString InternetSettings::HomePage() const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QString home = settings.value(HomePageKey).toString().trimmed();
    // A value of only spaces counts as unset and gives about:blank.
    return home.isEmpty() ? QString::fromLatin1(DefaultHomePage) : home;
}

void InternetSettings::SetHomePage(const QString &Address)
{
    Store(HomePageKey, Address);
}

QString InternetSettings::SearchAddress() const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    const QString chosen = settings.value(SearchAddressKey).toString().trimmed();
    // An address the search services do not accept as usable is replaced by the default, not
    // repaired.
    return SearchServices::IsUsable(chosen) ? chosen : SearchServices::Default().address;
}

void InternetSettings::SetSearchAddress(const QString &Template)
{
    Store(SearchAddressKey, Template);
}

int InternetSettings::HistoryDays() const
{
    const QSettings settings(m_filePath, QSettings::IniFormat);
    bool ok = false;
    const int days = settings.value(HistoryDaysKey).toInt(&ok);
    // A stored "abc" or "-3" gives the default of 20; "0" is kept.
    return ok && days >= 0 ? days : DefaultHistoryDays;
}

void InternetSettings::SetHistoryDays(int Days)
{
    Store(HistoryDaysKey, Days);
}

void InternetSettings::Store(const QString &Key, const QVariant &Value)
{
    // The settings name the home page and the history kept, the person's alone. Writing keeps
    // the mode of the file that is there, so it is made private before the first write.
    FileModes::EnsurePrivateFile(m_filePath);
    QSettings settings(m_filePath, QSettings::IniFormat);
    // QSettings writes the value out, at the latest, when it is destroyed at the end of this
    // function.
    settings.setValue(Key, Value);
}

AddressInterpreter::Options InternetSettings::AddressOptions() const
{
    return {SearchAddress(), QDir::homePath(), QString()};
}
