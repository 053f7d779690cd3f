#pragma once

#include "interfaces/CommandId.h"
#include "platform/shell/ThemePicture.h"

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QStyle>

#include <array>
#include <functional>

class QAction;
class QObject;
class QWidget;

// One command of the main window as the table gives it.
struct TCommandSpec
{
    TCommandId Id;
    const char *Name;
    const char *Category;
    const char *Caption;
    const char *Hint;
    QKeyCombination ShortCut;
    int ImageIndex; // picture in the tool bar images, -1 for none
    bool AutoCheck;
    int GroupIndex; // 0, or the check group
    bool Checked; // the check mark at start
};

// Every command of the main window, in its stored order.
const QList<TCommandSpec> &CommandTable();

// The main window's commands as actions, one per row of the table, with their shortcuts active
// anywhere in the owner's window; commands of one check group allow all to be up.
class TCommands
{
public:
    explicit TCommands(QWidget *Owner);

    QAction *operator[](TCommandId Id) const { return m_actions[std::size_t(Id)]; }

    // Runs Handler whenever the command is triggered; an error it lets escape ends in the
    // default error report, never in Qt's signal machinery.
    void OnExecute(TCommandId Id, QObject *Context, std::function<void()> Handler) const;

    // Gives every command its picture. Looking pictures up in the icon theme takes a while, so
    // the main window does it once its first page is on its way.
    void AssignPictures() const;

private:
    std::array<QAction *, CommandCount> m_actions{};
};

// The picture at an index of the tool bar images (46 pictures of 16 x 16).
QIcon ToolBarImage(int Index);
