#pragma once

#include <QHash>
#include <QIcon>
#include <QKeySequence>
#include <QString>
#include <QStyle>

class QAction;
class QWidget;

// One command of the main window as the table gives it.
struct TCommandSpec
{
    const char *Name;
    const char *Category;
    const char *Caption;
    const char *Hint;
    QKeyCombination ShortCut;
    int ImageIndex;     // picture in the tool bar images, -1 for none
    bool AutoCheck;
    int GroupIndex;     // 0, or the check group
    bool Checked;       // the check mark at start
};

// Every command of the main window, in its stored order.
const QList<TCommandSpec> &CommandTable();

// Creates the commands of the table as actions of Owner, with their shortcuts active anywhere
// in Owner's window; commands of one check group allow all to be up. Returns them by name.
// Their pictures come separately, from AssignCommandPictures.
QHash<QString, QAction *> CreateCommands(QWidget *Owner);

// Gives every command its picture. Looking pictures up in the icon theme takes a while, so the
// main window does it once its first page is on its way.
void AssignCommandPictures(const QHash<QString, QAction *> &Commands);

// The picture at an index of the tool bar images (46 pictures of 16 x 16).
QIcon ToolBarImage(int Index);

// The icon theme's picture of that name, or the style's standard picture where the theme has
// none.
QIcon ThemePicture(const char *Name, QStyle::StandardPixmap Fallback);
