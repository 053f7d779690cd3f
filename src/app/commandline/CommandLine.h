#pragma once

#include <QString>
#include <QStringList>

// What the program was asked on its command line:
// `korvani [--private] [ADDRESS|FILE|SHORTCUT.url]...`, `--help` or `--version`.
namespace CommandLine {

struct Request
{
    // The pages to open, in order: addresses as typed, files as absolute paths, and the address
    // stored in each Internet shortcut.
    QStringList addresses;
    // The pages go to a new private window.
    bool privateWindow = false;
    // Set when the program ends without a window: the text it prints and its exit status.
    bool finished = false;
    int exitStatus = 0;
    QString output; // for standard output
    QString errors; // for standard error; also warnings about arguments that were skipped
};

// Arguments without the program's name; relative file names are taken from WorkingFolder.
Request Parse(const QStringList &Arguments, const QString &WorkingFolder);

// What a later start hands to the running window for a request, and the request read back.
QStringList HandOffMessage(const Request &Handed);
Request HandedRequest(const QStringList &Message);

} // namespace CommandLine
