#pragma once

#include "interfaces/CommandId.h"
#include "page/PageOutput.h"

#include <QObject>

#include <functional>
#include <memory>

class IMainUiHandler;
class QTemporaryDir;
class QWidget;
class TCommands;
class TFrmWeb;
class TPageList;

// Saving the page in front to a file: where and in which form the person chooses, or as a web
// archive handed to the mail program. The engine writes the file in the background; its progress
// shows in the status text and a failure is reported, never passed over.
class TSaveCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr auto MailSubject = QT_TRANSLATE_NOOP(
        "Korvani", "My dear friend, I am sending you this web page please have a look.");
    // xdg-email writes each line end as CR LF itself.
    static constexpr auto MailBody = QT_TRANSLATE_NOOP("Korvani", "Hi,\n\nwith best regards");

    TSaveCommands(const TCommands &Commands, TPageList &Pages, IMainUiHandler &Ui, QWidget *Window);
    ~TSaveCommands() override;

private:
    using Format = TPageOutput::TSaveFormat;
    using Done = std::function<void(const QString &Path)>;

    void Ac_SaveAsExecute(TFrmWeb *Page);
    void Ac_SendPageEmailExecute(TFrmWeb *Page);
    // Saves the page once it has finished loading; Then runs when the whole file is written.
    void SavePage(TFrmWeb *Page, const QString &Path, Format Form, const Done &Then);
    void FollowSave(TPageSave *Save, const QString &Path, const Done &Then);
    void SaveFinished(bool Whole, const QString &Failure, const QString &Path, const Done &Then);
    QString MailFolder();

    TPageList &m_pages;
    IMainUiHandler &m_ui;
    QWidget *m_window;
    // Pages handed to the mail program wait here until the program ends, readable by the
    // person alone.
    std::unique_ptr<QTemporaryDir> m_mailFolder;
};
