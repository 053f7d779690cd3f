/*
 * Runs the event loop until a condition holds or a deadline passes, delivering deferred deletions
 * on each turn; For reuses Until with a deadline of its own.
 */
#include "EventLoopWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

namespace EventLoopWait {

namespace {
// How often a wait looks again when nothing else wakes it.
constexpr int WakeMs = 20;
} // namespace

bool Until(const std::function<bool()> &Done, int TimeoutMs)
{
    const QDeadlineTimer deadline(TimeoutMs);
    QTimer wake;
    // WaitForMoreEvents blocks, and this timer wakes it so Done is checked again even when nothing
    // else happens.
    wake.start(WakeMs);
    while (!Done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void For(int Ms)
{
    const QDeadlineTimer deadline(Ms);
    static_cast<void>(Until([&] { return deadline.hasExpired(); }, Ms + 1000));
}

} // namespace EventLoopWait
