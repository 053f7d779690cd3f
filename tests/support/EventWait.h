#pragma once

// Included before everything else in every test (see tests/CMakeLists.txt).
//
// Qt Test's waits (QTRY_*, QTest::qWait, QTest::qWaitFor) sleep 10 ms between passes of the event
// loop. The web engine does its work on this thread in many small steps, and each step then
// waits out a sleep: a page from a loopback server took seconds to load instead of a tenth of
// one. The waits here run the event loop and look again whenever an event has been handled.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QtTest/qtestcase.h>

#include <functional>

namespace TestSupport {

// How often a wait looks again when no event wakes it.
inline constexpr int WakeMs = 5;

// How long a test waits for what the engine does: a page to load, a question to come, a download
// or a save to end. Far more than any takes on a loaded machine; only a fault runs into it.
inline constexpr int LoadTimeoutMs = 20000;

// How many times a wait of ours has handled events: tst_eventwait sees by it that Qt Test's
// QTRY_* still wait here.
inline int HandledPasses = 0;

// Handles the events that are there, waiting for some only until Wake's next tick.
inline void HandleEvents()
{
    ++HandledPasses;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Closed pages go by deleteLater, which a loop of our own must deliver.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A timer that keeps the event loop from sleeping past a wait's next look.
class TWake
{
public:
    TWake() { m_timer.start(WakeMs); }

private:
    QTimer m_timer;
};

// Waits for Done with the event loop running; false when TimeoutMs passed first.
inline bool WaitUntil(const std::function<bool()> &Done, int TimeoutMs = 5000)
{
    const QDeadlineTimer deadline(TimeoutMs);
    const TWake wake;
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        HandleEvents();
    }
    return true;
}

} // namespace TestSupport

// QTRY_* with the waiting above. As in Qt's own, qt_test_i counts the milliseconds waited and is
// read after the loop, and a test that has already failed stops waiting. The macro is Qt Test's
// own inner loop, not its interface: a Qt that no longer has it fails here, and one that no longer
// waits through it fails tst_eventwait.
#ifndef QTRY_LOOP_IMPL
#error "Qt Test has no QTRY_LOOP_IMPL to replace: its waits would sleep between passes again"
#endif
#undef QTRY_LOOP_IMPL
#define QTRY_LOOP_IMPL(expr, timeoutValue, step) \
    const QDeadlineTimer qt_test_deadline(timeoutValue); \
    const TestSupport::TWake qt_test_wake; \
    while (!(QTest::runningTest() && QTest::currentTestFailed()) && !(expr) \
           && !qt_test_deadline.hasExpired()) \
        TestSupport::HandleEvents(); \
    const int qt_test_i = int((timeoutValue) -qt_test_deadline.remainingTime()); \
    static_cast<void>(qt_test_i); \
    static_cast<void>(step);
