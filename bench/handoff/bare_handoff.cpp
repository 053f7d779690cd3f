// The yardstick of a later start: a bare Qt Core program that hands one address to the running
// Korvani over its local socket, the same exchange Korvani's own later start makes, and ends.
#include "platform/shell/SingleInstance.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList addresses = application.arguments().mid(1);
    return TSingleInstance(TSingleInstance::DefaultSocketPath()).HandOff(addresses) ? 0 : 1;
}
