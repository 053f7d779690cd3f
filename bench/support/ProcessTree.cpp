/*
 * Reads the Linux /proc file system to find a process with its descendants and to measure them.
 * Members builds the tree from one snapshot of every process's parent, which ChildrenByParent
 * collects through StatFields. The list it returns then feeds TotalMemory, CpuSeconds and
 * RendererCount. CPU time is read twice with CpuSeconds, and the two maps go to CpuSecondsBetween.
 * A process that ends between steps reads as empty files, so it adds nothing rather than failing.
 */
#include "ProcessTree.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>

namespace ProcessTree {

namespace {

QByteArray ReadProc(pid_t Process, const char *Name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(Process).arg(QLatin1String(Name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fields of /proc/<pid>/stat after the command name, which may hold spaces: the first is
// the state (field 3 of proc(5)).
QList<QByteArray> StatFields(pid_t Process)
{
    const QByteArray stat = ReadProc(Process, "stat");
    // The last ')' is used because the command name may itself hold one. For "42 (a) b) S 1 ..."
    // mid(nameEnd + 2) skips ") " and gives ["S", "1", ...]. An empty or unreadable stat has no
    // ')' and gives an empty list.
    const qsizetype nameEnd = stat.lastIndexOf(')');
    return nameEnd < 0 ? QList<QByteArray>() : stat.mid(nameEnd + 2).split(' ');
}

QMultiHash<pid_t, pid_t> ChildrenByParent()
{
    QMultiHash<pid_t, pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool numeric = false;
        const pid_t process = entry.toInt(&numeric);
        if (!numeric)
            continue;
        const QList<QByteArray> fields = StatFields(process);
        // fields.at(1) is the parent id. A process that ended before its stat was read gives no
        // fields and is left out.
        if (fields.size() > 1)
            children.insert(fields.at(1).toInt(), process);
    }
    return children;
}

} // namespace

QList<pid_t> Members(pid_t Root)
{
    const QMultiHash<pid_t, pid_t> children = ChildrenByParent();
    QList<pid_t> members{Root};
    // A breadth-first walk: members grows while it is read, so each appended child is visited in
    // turn. For root 10 with children 11 and 12, and 13 under 11, the result is 10, 11, 12, 13.
    for (qsizetype i = 0; i < members.size(); ++i)
        members += children.values(members.at(i));
    return members;
}

bool IsRunning(pid_t Process)
{
    const QList<QByteArray> fields = StatFields(Process);
    return !fields.isEmpty() && fields.constFirst() != "Z";
}

Memory MemoryOf(pid_t Process)
{
    Memory memory;
    // A line reads like "Pss:   1234 kB", and the first word after the colon gives 1234. A missing
    // file gives one empty line, which matches no name, so both values stay zero.
    const QList<QByteArray> lines = ReadProc(Process, "smaps_rollup").split('\n');
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = line.left(colon);
        const qint64 kiB = line.mid(colon + 1).trimmed().split(' ').constFirst().toLongLong();
        if (name == "Pss")
            memory.pssKiB = kiB;
        else if (name == "Private_Clean" || name == "Private_Dirty")
            memory.privateKiB += kiB;
    }
    return memory;
}

Memory TotalMemory(const QList<pid_t> &Processes)
{
    Memory total;
    for (pid_t process : Processes) {
        const Memory memory = MemoryOf(process);
        total.pssKiB += memory.pssKiB;
        total.privateKiB += memory.privateKiB;
    }
    return total;
}

QMap<pid_t, double> CpuSeconds(const QList<pid_t> &Processes)
{
    constexpr double NanosecondsPerSecond = 1e9;
    QMap<pid_t, double> seconds;
    for (pid_t process : Processes) {
        // schedstat counts in nanoseconds what stat counts in 10 ms ticks, too coarse for an
        // idle program; it is kept by thread.
        const QStringList threads = QDir(QStringLiteral("/proc/%1/task").arg(process))
                                        .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &thread : threads) {
            QFile file(QStringLiteral("/proc/%1/task/%2/schedstat").arg(process).arg(thread));
            // The first field of schedstat is the run time in nanoseconds, so 2500000000 becomes
            // 2.5. The keys are thread ids, which Linux does not repeat between processes. A
            // thread that ends before its file opens is skipped.
            if (file.open(QIODevice::ReadOnly))
                seconds.insert(thread.toInt(),
                               file.readAll().split(' ').value(0).toLongLong()
                                   / NanosecondsPerSecond);
        }
    }
    return seconds;
}

double CpuSecondsBetween(const QMap<pid_t, double> &Before, const QMap<pid_t, double> &After)
{
    double taken = 0;
    for (auto it = After.cbegin(); it != After.cend(); ++it)
        taken += it.value() - Before.value(it.key(), 0.0);
    return taken;
}

int RendererCount(const QList<pid_t> &Processes)
{
    int renderers = 0;
    for (pid_t process : Processes) {
        // The engine's zygote forks the renderers without running a new program, so they keep
        // its command line: they are told apart by their parent.
        const QList<QByteArray> fields = StatFields(process);
        if (fields.size() > 1
            && ReadProc(fields.at(1).toInt(), "cmdline").contains("--type=zygote"))
            ++renderers;
    }
    return renderers;
}

} // namespace ProcessTree
