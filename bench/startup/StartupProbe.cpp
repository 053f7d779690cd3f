/*
 * Prints the milliseconds from the launch time the runner put in the environment to now, then ends
 * the process without shutting down.
 */
#include "StartupProbe.h"

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace StartupProbe {

void ReportReadyAndExit()
{
    const QByteArray launchText = qgetenv("KORVANI_BENCH_LAUNCH_NS");
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    // An unset variable gives -1; the nanosecond difference divided by 1e6 is milliseconds.
    const double ms = launchText.isEmpty() ? -1.0 : double(now - launchText.toLongLong()) / 1e6;
    std::printf("ready_ms %.1f\n", ms);
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace StartupProbe
