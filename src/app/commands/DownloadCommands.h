#pragma once

#include <QObject>

class IMainUiHandler;
class QWebEngineProfile;
class QWidget;
class TCommands;
class TDownloadList;

// The downloads of every page: each asks where to save and shows its progress in the status
// text; the command brings up the list of them.
class TDownloadCommands : public QObject
{
    Q_OBJECT

public:
    TDownloadCommands(const TCommands &Commands, QWebEngineProfile *Profile, IMainUiHandler &Ui,
                      QWidget *Window);

private:
    TDownloadList *m_list;
};
