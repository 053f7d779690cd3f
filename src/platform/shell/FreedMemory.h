#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// Hands memory that closed pages freed back to the system. The C library keeps what the engine
// frees in its own pools for later use, so that after thirty pages were shown and closed the
// program held most of their memory; a browser is expected to give it back. Done once the
// person has stopped closing pages for a moment (or has gone on closing them for half a minute),
// on a thread of its own.
class TFreedMemory : public QObject
{
public:
    // Gives memory back QuietMs after the last page closed.
    explicit TFreedMemory(int QuietMs, QObject *Parent = nullptr);

    // A page went: its memory is given back a little later, with that of any that follow it.
    void PageClosed();

private:
    QTimer m_quiet;
    QElapsedTimer m_waiting; // since the first page closed that is not given back yet
};
