#pragma once

#include "interfaces/CommandId.h"

#include <QObject>

class QFileDialog;
class QWidget;
class TCommands;
class TFrmWeb;
class TPageList;

// Commands on the page in front besides editing: its source and properties, opening a file in
// it, the exported favorites file, and sending it on (its address by mail, a shortcut on the
// desktop, which never replaces a file there unasked). Each does nothing without a page.
class TPageCommands : public QObject
{
    Q_OBJECT

public:
    static constexpr auto ApplicationTitle = "Korvani2006";
    static constexpr auto OpenDialogTitle =
        QT_TRANSLATE_NOOP("Korvani", "Browser Open Dialog - Internet Files and Url Shortcuts");
    static constexpr auto OpenDialogFilter =
        QT_TRANSLATE_NOOP("Korvani", "Internet Files and Url Shortcuts");

    TPageCommands(const TCommands &Commands, TPageList &Pages, const QString &DesktopPath,
                  QWidget *Window);

private:
    // What to do when a file of the shortcut's name is on the desktop already.
    enum class TExisting { Replace, KeepBoth, Cancel };

    void Ac_ViewSourceExecute(TFrmWeb *Page);
    void Ac_OpenExecute(TFrmWeb *Page);
    void Ac_CurPageExecute(TFrmWeb *Page);
    void Ac_SendUrlEmailExecute(TFrmWeb *Page);
    void Ac_SendShotCutExecute(TFrmWeb *Page);
    void Ac_PropertyExecute(TFrmWeb *Page);
    // Asks whether to replace the file at Path, or keep both; KeepBoth when there is none.
    TExisting AskAboutExisting(const QString &Path);

    TPageList &m_pages;
    QString m_desktopPath;
    QWidget *m_window;
    QFileDialog *m_openDialog = nullptr;
};
