// Launches Korvani's program and the bare window in turn, rounds interleaved, each on loopback
// pages given on its command line under the display and data folders the caller set up, and
// compares what a person meets: how soon the first page is painted, the memory of the whole
// process tree once its pages have loaded, and the processor time the tree takes while idle.
#include "../support/PageServer.h"
#include "../support/ProcessTree.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include <signal.h>

namespace {

// Limits for a program to paint or load its pages; when WaitUntil runs out, the measure gives no
// sample and the whole comparison stops.
constexpr int LoadTimeoutMs = 120000;
constexpr int SettleMs = 8000;
constexpr int IdleMs = 30000;
constexpr double KiBPerMiB = 1024.0;

// The wait runs a nested event loop rather than sleeping, so the server's signals keep reaching
// the lambdas that Launch connects while the program under test works.
void Pause(int Ms)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Polls Done every 5 ms and checks the limit before each pause. A condition already true returns
// at once, and a late answer can overshoot the limit by one pause.
bool WaitUntil(const std::function<bool()> &Done, int TimeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!Done()) {
        if (elapsed.hasExpired(TimeoutMs))
            return false;
        Pause(5);
    }
    return true;
}

// Each line is flushed at once, so progress shows round by round even when the output goes to a
// pipe or file.
void Print(const QString &Text)
{
    std::fputs(qPrintable(Text + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}

// One run of a program on the server's first Pages pages, timed from its launch; ended with its
// whole tree when it goes.
class Launch
{
public:
    // Reset clears the server's counts from the previous launch before anything is connected. The
    // connections take m_process as their context, so they end when this Launch is destroyed and
    // cannot write into a later one.
    Launch(const QString &Program, PageServer &Server, int Pages) : m_server(Server)
    {
        m_server.Reset();
        QObject::connect(&m_server, &PageServer::Requested, &m_process, [this](int Index) {
            // Only page 0's first request is kept; -1 means not seen yet.
            if (Index == 0 && m_requestedMs < 0)
                m_requestedMs = double(m_sinceLaunch.nsecsElapsed()) / 1e6;
        });
        QObject::connect(&m_server, &PageServer::Painted, &m_process, [this](int Index) {
            if (Index == 0 && m_paintedMs < 0)
                m_paintedMs = double(m_sinceLaunch.nsecsElapsed()) / 1e6;
        });
        // Overwritten on every load event, so it holds the time of the latest load of any page.
        QObject::connect(&m_server, &PageServer::Loaded, &m_process,
                         [this] { m_lastLoadedMs = double(m_sinceLaunch.nsecsElapsed()) / 1e6; });
        QStringList addresses;
        for (int i = 0; i < Pages; ++i)
            addresses += m_server.PageUrl(i).toString();
        // Keeps the programs' own output out of the report.
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
        // The clock starts just before the process starts, so every time includes launching the
        // program.
        m_sinceLaunch.start();
        m_process.start(Program, addresses);
    }

    // A process that never started has no id, and there is nothing to end.
    ~Launch()
    {
        if (Pid() <= 0)
            return;
        // The tree is listed once, before any kill, and the same list is then watched until none
        // of it runs. This keeps leftover processes out of the next launch's readings.
        const QList<pid_t> members = ProcessTree::Members(Pid());
        for (pid_t member : members)
            kill(member, SIGKILL);
        m_process.waitForFinished(5000);
        WaitUntil(
            [&] { return std::none_of(members.begin(), members.end(), ProcessTree::IsRunning); },
            10000);
        // A program that is killed leaves the list of its open pages behind, which Korvani
        // would offer to open again at its next start.
        QFile::remove(QDir(qEnvironmentVariable("XDG_DATA_HOME"))
                          .filePath(QStringLiteral("Korvani/open-pages")));
    }

    pid_t Pid() const { return pid_t(m_process.processId()); }
    double RequestedMs() const { return m_requestedMs; }
    double PaintedMs() const { return m_paintedMs; }
    double LastLoadedMs() const { return m_lastLoadedMs; }
    // True once page 0's first paint has been seen, within LoadTimeoutMs.
    bool WaitForPainted() const
    {
        return WaitUntil([this] { return m_paintedMs >= 0; }, LoadTimeoutMs);
    }
    // Counts loads since the Reset in the constructor, and accepts more than Pages.
    bool WaitForLoaded(int Pages) const
    {
        return WaitUntil([&] { return m_server.LoadedCount() >= Pages; }, LoadTimeoutMs);
    }

private:
    PageServer &m_server;
    QProcess m_process;
    QElapsedTimer m_sinceLaunch;
    double m_requestedMs = -1;
    double m_paintedMs = -1;
    double m_lastLoadedMs = -1;
};

struct Sample
{
    double value;
    QString detail;
};

using Measure = std::function<std::optional<Sample>(const QString &Program)>;

// The value is milliseconds from launch to page 0's first paint. A load event that comes after
// that paint is not waited for, so the detail can read "loaded -1.0".
std::optional<Sample> StartUp(PageServer &Server, const QString &Program)
{
    Launch launch(Program, Server, 1);
    if (!launch.WaitForPainted())
        return std::nullopt;
    // Where the time went: until the engine asked for the page, until its load event.
    return Sample{launch.PaintedMs(),
                  QStringLiteral("(asked %1, loaded %2)")
                      .arg(launch.RequestedMs(), 0, 'f', 1)
                      .arg(launch.LastLoadedMs(), 0, 'f', 1)};
}

// Reads the tree only after every page has loaded and SettleMs has passed. The value is PSS in
// MiB, for example 409600 KiB gives 400.0; the main process's PSS and the count of renderers go in
// the detail.
std::optional<Sample> Memory(PageServer &Server, const QString &Program, int Pages)
{
    Launch launch(Program, Server, Pages);
    if (!launch.WaitForLoaded(Pages))
        return std::nullopt;
    Pause(SettleMs);
    const QList<pid_t> members = ProcessTree::Members(launch.Pid());
    const ProcessTree::Memory total = ProcessTree::TotalMemory(members);
    return Sample{
        double(total.pssKiB) / KiBPerMiB,
        QStringLiteral("(private %1, main PSS %2, %3 processes, %4 renderers)")
            .arg(double(total.privateKiB) / KiBPerMiB, 0, 'f', 1)
            .arg(double(ProcessTree::MemoryOf(launch.Pid()).pssKiB) / KiBPerMiB, 0, 'f', 1)
            .arg(members.size())
            .arg(ProcessTree::RendererCount(members))};
}

// The tree is listed again after the idle window, so the second reading covers the processes alive
// then. The value is milliseconds, so 0.42 s of processor time gives 420.
std::optional<Sample> Idle(PageServer &Server, const QString &Program, int Pages)
{
    Launch launch(Program, Server, Pages);
    if (!launch.WaitForLoaded(Pages))
        return std::nullopt;
    Pause(SettleMs);
    const auto before = ProcessTree::CpuSeconds(ProcessTree::Members(launch.Pid()));
    Pause(IdleMs);
    const QList<pid_t> members = ProcessTree::Members(launch.Pid());
    const double taken = ProcessTree::CpuSecondsBetween(before, ProcessTree::CpuSeconds(members));
    return Sample{
        taken * 1000.0,
        QStringLiteral("(PSS %1 MiB)")
            .arg(double(ProcessTree::TotalMemory(members).pssKiB) / KiBPerMiB, 0, 'f', 1)};
}

// An even count averages the middle two: {3, 1, 4, 2} sorts to 1, 2, 3, 4 and gives 2.5.
double Median(QList<double> Values)
{
    std::sort(Values.begin(), Values.end());
    const qsizetype n = Values.size();
    return n % 2 ? Values.at(n / 2) : (Values.at(n / 2 - 1) + Values.at(n / 2)) / 2;
}

// Paths of the two programs, in the order given on the command line: the bare window first.
struct Programs
{
    QString bare;
    QString korvani;
};

// Rounds of both programs, each round in the other order than the one before, so that a drift
// of the machine weighs on both alike. False when a run failed.
bool Compare(const QString &Title, double Goal, const Programs &Both, int Rounds,
             const Measure &Take)
{
    Print(Title);
    QList<double> bare;
    QList<double> korvani;
    for (int round = 0; round < Rounds; ++round) {
        std::optional<Sample> bareSample;
        std::optional<Sample> korvaniSample;
        // Even rounds run bare first and odd rounds run Korvani first, so each program goes first
        // in half of the rounds.
        if (round % 2 == 0) {
            bareSample = Take(Both.bare);
            korvaniSample = Take(Both.korvani);
        } else {
            korvaniSample = Take(Both.korvani);
            bareSample = Take(Both.bare);
        }
        // Names Korvani when only the bare sample exists, and bare otherwise, including when both
        // failed.
        if (!bareSample || !korvaniSample) {
            Print(QStringLiteral("round %1: %2 did not load its pages in time")
                      .arg(round + 1)
                      .arg(bareSample ? QStringLiteral("Korvani") : QStringLiteral("bare")));
            return false;
        }
        bare += bareSample->value;
        korvani += korvaniSample->value;
        Print(QStringLiteral("  round %1: bare %2 %3   Korvani %4 %5")
                  .arg(round + 1)
                  .arg(bareSample->value, 0, 'f', 2)
                  .arg(bareSample->detail)
                  .arg(korvaniSample->value, 0, 'f', 2)
                  .arg(korvaniSample->detail));
    }
    // The goal is only printed. The result depends on every run finishing, not on the ratio
    // meeting the goal.
    const double bareMedian = Median(bare);
    const double korvaniMedian = Median(korvani);
    Print(QStringLiteral("  median: bare %1, Korvani %2, ratio Korvani / bare %3 (goal: at most "
                         "%4)")
              .arg(bareMedian, 0, 'f', 2)
              .arg(korvaniMedian, 0, 'f', 2)
              .arg(korvaniMedian / bareMedian, 0, 'f', 2)
              .arg(Goal, 0, 'f', 2));
    return true;
}

// Exit code 2 tells a wrong command line apart from code 1, a run that failed.
int Usage()
{
    std::fputs("usage: bench_desktop startup|memory|idle <bare window> <korvani> [rounds]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() < 4)
        return Usage();
    const QString mode = arguments.at(1);
    const Programs both{arguments.at(2), arguments.at(3)};
    // Five rounds unless a fourth argument gives the count.
    const int rounds = arguments.size() > 4 ? arguments.at(4).toInt() : 5;
    // One server for every launch; each Launch resets its counts.
    PageServer server;
    // One unmeasured run of each makes its profile on disk and warms the disk cache.
    StartUp(server, both.bare);
    StartUp(server, both.korvani);

    bool ok = false;
    if (mode == QLatin1String("startup")) {
        ok = Compare(QStringLiteral("Start-up: launch to the first painted frame of a loopback "
                                    "page given on the command line, ms"),
                     1.05, both, rounds,
                     [&](const QString &Program) { return StartUp(server, Program); });
    } else if (mode == QLatin1String("memory")) {
        ok = true;
        // The && skips the 20-page comparison once the 1-page one has failed.
        for (int pages : {1, 20}) {
            ok = ok
                && Compare(QStringLiteral("Memory: PSS of the process tree %1 s after the last "
                                          "of %2 pages loaded, MiB")
                               .arg(SettleMs / 1000)
                               .arg(pages),
                           1.05, both, rounds,
                           [&](const QString &Program) { return Memory(server, Program, pages); });
        }
    } else if (mode == QLatin1String("idle")) {
        // Goal 1.0: Korvani's idle processor time is to be no more than the bare window's.
        ok = Compare(QStringLiteral("Idle: processor time of the process tree over %1 s with 20 "
                                    "pages open, ms")
                         .arg(IdleMs / 1000),
                     1.0, both, rounds,
                     [&](const QString &Program) { return Idle(server, Program, 20); });
    } else {
        return Usage();
    }
    // 0 when every run finished, 1 when one failed.
    return ok ? 0 : 1;
}
