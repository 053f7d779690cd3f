#pragma once

#include <QString>

// The Internet settings of our platform: its own small settings file in the user's
// configuration folder, read when asked. The shell itself stores nothing.
class InternetSettings
{
public:
    static constexpr auto DefaultHomePage = "about:blank";

    QString HomePage() const;
    void SetHomePage(const QString &Address);

private:
    static QString FilePath();
};
