#pragma once

#include "core/AddressInterpreter.h"

#include <QString>
#include <QVariant>

// The Internet settings of our platform: its own small settings file, by default in the user's
// configuration folder, read when asked and readable by its owner alone. The shell itself
// stores nothing.
class InternetSettings
{
public:
    static constexpr auto DefaultHomePage = "about:blank";

    explicit InternetSettings(const QString &FilePath) : m_filePath(FilePath) { }
    // internet.ini in the user's configuration folder.
    static QString DefaultFilePath();

    QString HomePage() const;
    void SetHomePage(const QString &Address);
    // Where words that are no address are looked up: an address with "%s" for the words, the
    // person's choice or, without a usable one, the default search service.
    QString SearchAddress() const;
    void SetSearchAddress(const QString &Template);
    // How many days the browsing history keeps what was visited.
    static constexpr int DefaultHistoryDays = 20;
    int HistoryDays() const;
    void SetHistoryDays(int Days);
    // How typed addresses are read under these settings.
    AddressInterpreter::Options AddressOptions() const;

private:
    void Store(const QString &Key, const QVariant &Value);

    QString m_filePath;
};
