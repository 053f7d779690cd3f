#pragma once

#include <functional>

// Waiting in a benchmark that drives a window in its own process, with the event loop running.
// QTest::qWaitFor sleeps 10 ms between its looks, and each step of the engine's work on this
// thread waits out a sleep: a loopback page took seconds to load that way.
namespace EventLoopWait {

// Until Done, or false once TimeoutMs have passed. Closed pages go by deleteLater, which a loop
// of our own must deliver: they are delivered on the way.
bool Until(const std::function<bool()> &Done, int TimeoutMs);
// Lets Ms pass with the event loop running.
void For(int Ms);

} // namespace EventLoopWait
