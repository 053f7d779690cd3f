#pragma once

#include "core/AddressInterpreter.h"

#include <QString>

// The Internet settings of our platform: its own small settings file in the user's
// configuration folder, read when asked. The shell itself stores nothing.
class InternetSettings
{
public:
    static constexpr auto DefaultHomePage = "about:blank";

    QString HomePage() const;
    void SetHomePage(const QString &Address);
    // Where words that are no address are looked up: an address with "%s" for the words, or
    // empty for none (the default).
    QString SearchAddress() const;
    void SetSearchAddress(const QString &Template);
    // How typed addresses are read under these settings.
    AddressInterpreter::Options AddressOptions() const;

private:
    static QString FilePath();
};
