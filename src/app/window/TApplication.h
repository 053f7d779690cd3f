#pragma once

#include <QApplication>

// The application object: names the program, sets the interface font and language (Qt's own
// texts included), and turns any error that an event handler lets escape into the default error
// report instead of ending the program.
class TApplication : public QApplication
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // "宋体" at a character height of 12 pixels, with the CJK faces of this system in its stead.
    static QFont InterfaceFont();
    // The program's own icon, built in, so that the window shows it whether installed or not.
    static QIcon ProgramIcon();
};
