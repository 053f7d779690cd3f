// Whether memory comes back when pages go: a window with one blank page, thirty loopback pages
// opened at once behind it, each brought to the front with Ctrl+Tab until it has painted, then
// closed with Ctrl+W, and the memory read again twenty seconds later. Korvani's main window and a
// bare Qt WebEngine window (a tab widget of views) do the same in turn, each in a process of its
// own; the memory is that of the whole process tree and of the main process apart.
// A third side is the bare window handing freed memory back to the system as Korvani does: what
// it keeps is what the engine keeps.
// Usage: bench_closing [rounds] [pages]   (default 3 rounds of 30 pages; run under a display)
//        bench_closing --one korvani|bare|handing-back pages   (one round of one side)
#include "../support/BareWindow.h"
#include "../support/EventLoopWait.h"
#include "../support/KorvaniWindow.h"
#include "../support/PageServer.h"
#include "../support/ProcessTree.h"
#include "app/window/TApplication.h"
#include "platform/shell/EngineEnvironment.h"

#include <QApplication>
#include <QMainWindow>
#include <QProcess>
#include <QShortcut>
#include <QTabWidget>
#include <QTest>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

constexpr int SettleMs = 5000;
constexpr int AfterClosingMs = 20000;
constexpr int LoadTimeoutMs = 60000;
constexpr double MaxTreeGrowth = 1.25;
constexpr double MaxMainGrowth = 1.1;

// The memory of this process's tree and of this process alone, in MiB.
struct Reading
{
    double treeMiB;
    double mainMiB;
};

Reading Read()
{
    const qint64 tree = ProcessTree::TotalMemory(ProcessTree::Members(getpid())).pssKiB;
    const qint64 main = ProcessTree::MemoryOf(getpid()).pssKiB;
    return {double(tree) / 1024.0, double(main) / 1024.0};
}

// What the round needs of a window: open pages behind the one in front, and the keys.
class Window
{
public:
    virtual ~Window() = default;
    virtual QWidget &Widget() = 0;
    virtual void OpenBehind(const QStringList &Addresses) = 0;
    virtual int PageCount() = 0;
};

class KorvaniSide : public Window
{
public:
    KorvaniSide() { m_korvani.Window().showMaximized(); }
    QWidget &Widget() override { return m_korvani.Window(); }
    void OpenBehind(const QStringList &Addresses) override
    {
        for (const QString &address : Addresses)
            m_korvani.Window().OpenPage(address, false);
    }
    int PageCount() override { return m_korvani.Window().PageTabCount(); }

private:
    TKorvaniWindow m_korvani;
};

// The bare window with the same keys.
class BareSide : public Window
{
public:
    explicit BareSide(bool HandingBack) : m_bare(HandingBack)
    {
        QMainWindow &window = m_bare.Window();
        QTabWidget &tabs = m_bare.Tabs();
        m_bare.Add(QUrl(QStringLiteral("about:blank")));
        auto *next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &window);
        QObject::connect(next, &QShortcut::activated, &tabs, [&tabs] {
            tabs.setCurrentIndex((tabs.currentIndex() + 1) % tabs.count());
        });
        auto *close = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), &window);
        QObject::connect(close, &QShortcut::activated, &tabs, [this, &tabs] {
            m_bare.Close(qobject_cast<QWebEngineView *>(tabs.currentWidget()));
        });
        m_bare.Show();
    }
    QWidget &Widget() override { return m_bare.Window(); }
    void OpenBehind(const QStringList &Addresses) override
    {
        for (const QString &address : Addresses)
            m_bare.Add(QUrl(address));
    }
    int PageCount() override { return m_bare.Tabs().count(); }

private:
    TBareWindow m_bare;
};

// A key pressed in the window, which the person has in front.
void Key(Window &Side, int Key)
{
    QWidget &widget = Side.Widget();
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus && focus->window() == &widget ? focus : &widget, Qt::Key(Key),
                    Qt::ControlModifier);
}

bool Failed(const char *Step)
{
    std::printf("did not happen: %s\n", Step);
    return false;
}

// One round: the figures before, with the pages, and after; false when a step did not happen.
bool Round(Window &Side, int Pages)
{
    PageServer server;
    Side.Widget().activateWindow();
    if (!QTest::qWaitForWindowActive(&Side.Widget()))
        return Failed("the window in front");
    if (!EventLoopWait::Until([&] { return Side.PageCount() == 1; }, LoadTimeoutMs))
        return Failed("the first page");
    EventLoopWait::For(SettleMs);
    const Reading before = Read();

    QStringList addresses;
    for (int i = 0; i < Pages; ++i)
        addresses += server.PageUrl(i).toString();
    Side.OpenBehind(addresses);
    if (!EventLoopWait::Until([&] { return server.LoadedCount() == Pages; }, LoadTimeoutMs))
        return Failed("the pages loading");
    QSet<int> painted;
    QObject::connect(&server, &PageServer::Painted, [&](int Index) { painted.insert(Index); });
    // Whichever order the window put the pages in, each Ctrl+Tab brings another to the front.
    for (int i = 0; i < Pages; ++i) {
        Key(Side, Qt::Key_Tab);
        if (!EventLoopWait::Until([&] { return painted.size() == i + 1; }, LoadTimeoutMs))
            return Failed("a page shown with Ctrl+Tab");
    }
    const Reading open = Read();
    // One at a time, as a person sees each tab go before pressing the keys again.
    for (int left = Pages; left > 0; --left) {
        Key(Side, Qt::Key_W);
        if (!EventLoopWait::Until([&] { return Side.PageCount() == left; }, LoadTimeoutMs))
            return Failed("a page closed with Ctrl+W");
    }
    EventLoopWait::For(AfterClosingMs);
    const Reading after = Read();
    std::printf("%.1f %.1f %.1f %.1f %.1f %.1f\n", before.treeMiB, before.mainMiB, open.treeMiB,
                open.mainMiB, after.treeMiB, after.mainMiB);
    return true;
}

int RunOne(int argc, char *argv[], const QByteArray &Which, int Pages)
{
    EngineEnvironment::Prepare();
    std::unique_ptr<QApplication> application;
    if (Which == "korvani")
        application = std::make_unique<TApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    std::unique_ptr<Window> side;
    if (Which == "korvani")
        side = std::make_unique<KorvaniSide>();
    else
        side = std::make_unique<BareSide>(Which == "handing-back");
    const bool done = Round(*side, Pages);
    std::fflush(stdout);
    // Shutting down is not what is measured.
    std::_Exit(done ? 0 : 1);
}

double Median(QList<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.at(Values.size() / 2);
}

// The six figures of one round of a side, from a process of its own.
QList<double> OneRound(const QString &Which, int Pages)
{
    QProcess round;
    round.setProcessChannelMode(QProcess::SeparateChannels);
    round.setStandardErrorFile(QProcess::nullDevice());
    round.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--one"), Which, QString::number(Pages)});
    const bool finished = round.waitForFinished(10 * LoadTimeoutMs) && round.exitCode() == 0;
    const QByteArray output = round.readAllStandardOutput().trimmed();
    QList<double> figures;
    for (const QByteArray &figure : output.split(' '))
        figures += figure.toDouble();
    if (finished && figures.size() == 6)
        return figures;
    std::printf("%s: %s\n", qPrintable(Which), output.constData());
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc > 3 && QByteArray(argv[1]) == "--one")
        return RunOne(argc, argv, argv[2], QByteArray(argv[3]).toInt());

    QCoreApplication application(argc, argv);
    const int rounds = argc > 1 ? QByteArray(argv[1]).toInt() : 3;
    const int pages = argc > 2 ? QByteArray(argv[2]).toInt() : 30;
    const QStringList sides{QStringLiteral("korvani"), QStringLiteral("bare"),
                            QStringLiteral("handing-back")};
    QMap<QString, QList<QList<double>>> figures;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &side : sides) {
            const QList<double> one = OneRound(side, pages);
            if (one.isEmpty()) {
                std::printf("%s: a round did not finish\n", qPrintable(side));
                return 2;
            }
            figures[side] += one;
            std::printf("round %d %-12s tree %6.1f -> %6.1f -> %6.1f MiB, main process %6.1f "
                        "-> %6.1f -> %6.1f\n",
                        round + 1, qPrintable(side), one[0], one[2], one[4], one[1], one[3],
                        one[5]);
            std::fflush(stdout);
        }
    }
    std::printf("PSS before, with %d pages shown, %d s after closing them (medians of %d)\n", pages,
                AfterClosingMs / 1000, rounds);
    bool met = true;
    for (const QString &side : sides) {
        QList<double> column[6];
        for (const QList<double> &one : figures[side]) {
            for (int i = 0; i < 6; ++i)
                column[i] += one[i];
        }
        const double treeGrowth = Median(column[4]) / Median(column[0]);
        const double mainGrowth = Median(column[5]) / Median(column[1]);
        std::printf("%-12s tree %6.1f %6.1f %6.1f MiB (after/before x%.2f)   main process %6.1f "
                    "%6.1f %6.1f MiB (x%.2f, %+.1f MiB)\n",
                    qPrintable(side), Median(column[0]), Median(column[2]), Median(column[4]),
                    treeGrowth, Median(column[1]), Median(column[3]), Median(column[5]), mainGrowth,
                    Median(column[5]) - Median(column[1]));
        if (side == sides.first())
            met = treeGrowth <= MaxTreeGrowth && mainGrowth <= MaxMainGrowth;
    }
    std::printf("goal (Korvani's tree x%.2f, main process x%.2f): %s\n", MaxTreeGrowth,
                MaxMainGrowth, met ? "met" : "NOT met");
    return met ? 0 : 1;
}
