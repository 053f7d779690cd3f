#pragma once

// Reports how long the process took to become ready, counted from the moment the benchmark
// runner launched it (KORVANI_BENCH_LAUNCH_NS, nanoseconds since the epoch), then ends the
// process at once so that shutting down is not measured.
namespace StartupProbe {
[[noreturn]] void ReportReadyAndExit();
}
