#pragma once

#include <QObject>

class TCommands;
class TPageList;
class TUserConfig;

// The six content options: each command's check mark is the option, for every page at once.
class TContentOptionCommands : public QObject
{
    Q_OBJECT

public:
    TContentOptionCommands(const TCommands &Commands, TUserConfig &Config, TPageList &Pages,
                           QObject *parent);

private:
    void Ac_AllowImageExecute();
    // Background pages too: what is off must not load when such a page is shown later.
    void ApplyOptionsToAllPages();

    const TCommands &m_commands;
    TUserConfig &m_config;
    TPageList &m_pages;
};
