#pragma once

#include "interfaces/CommandId.h"

#include <QObject>

class QWidget;
class TCommands;
class TFrmWeb;
class TPageList;

// Printing the page in front: print (Ctrl+P), page setup and print preview, each with the page's
// own header, footer, margins and orientation.
class TPrintCommands : public QObject
{
    Q_OBJECT

public:
    TPrintCommands(const TCommands &Commands, TPageList &Pages, QWidget *Window);

private:
    void Ac_PrintExecute(TFrmWeb *Page);
    void Ac_PrintSetExecute(TFrmWeb *Page);
    void Ac_PreviewExecute(TFrmWeb *Page);

    TPageList &m_pages;
    QWidget *m_window;
};
