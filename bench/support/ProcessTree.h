#pragma once

#include <QList>
#include <QMap>

#include <sys/types.h>

// A program and every process it started, read from /proc: what they hold in memory and the
// processor time they took.
namespace ProcessTree {

// Root and all its descendants, Root first.
QList<pid_t> Members(pid_t Root);

// Whether the process still runs (a zombie has ended).
bool IsRunning(pid_t Process);

struct Memory
{
    // Proportional set size: each page shared with other processes counted by its share.
    qint64 pssKiB = 0;
    // What no other process maps, which does not move when other programs on the machine map
    // the same libraries.
    qint64 privateKiB = 0;
};
// From /proc/<pid>/smaps_rollup; nothing for a process that went.
Memory MemoryOf(pid_t Process);
Memory TotalMemory(const QList<pid_t> &Processes);

// Time on a processor in seconds, by thread of the processes.
QMap<pid_t, double> CpuSeconds(const QList<pid_t> &Processes);
// The time taken between two readings: threads that went in between are left out, those that
// came are counted from zero.
double CpuSecondsBetween(const QMap<pid_t, double> &Before, const QMap<pid_t, double> &After);

// How many of the processes are web engine renderers (those the engine's zygote forked).
int RendererCount(const QList<pid_t> &Processes);

} // namespace ProcessTree
