/*
 * Declares the command object for the Internet options dialog. It keeps references to the command
 * table, page list and settings, so those must outlive it, and plain pointers to the profile,
 * history store and window.
 */
#pragma once

#include <QObject>

class InternetSettings;
class QWebEngineProfile;
class THistoryStore;
class QWidget;
class TCommands;
class TPageList;

// "Internet选项": the Internet settings dialog, opened over the page in front.
class TOptionsCommands : public QObject
{
    Q_OBJECT

public:
    TOptionsCommands(const TCommands &Commands, TPageList &Pages, InternetSettings &Settings,
                     QWebEngineProfile *Profile, THistoryStore *History, QWidget *Window);

private:
    void Ac_IeOptionExecute();

    const TCommands &m_commands;
    TPageList &m_pages;
    InternetSettings &m_settings;
    QWebEngineProfile *m_profile;
    THistoryStore *m_history;
    QWidget *m_window;
};
