// Opens and closes loopback pages one after another, as a person would: a blank page, the address
// given and confirmed, the page closed once it has loaded. Korvani's real main window does it
// through its address box; the bare Qt WebEngine window (a tab widget of views), handing freed
// memory back to the system as Korvani does, does the same to show what the engine itself keeps.
// Every hundred pages it prints the memory of the whole process tree, the renderer processes and
// page objects still alive, and for Korvani what the closed-page list holds.
// Usage: bench_soak [pages] [korvani|bare]   (default 1000 pages of Korvani; run under a display)
#include "../support/BareWindow.h"
#include "../support/EventLoopWait.h"
#include "../support/KorvaniWindow.h"
#include "../support/PageServer.h"
#include "../support/ProcessTree.h"
#include "app/window/TApplication.h"
#include "page/U_WebForm.h"
#include "platform/controls/TIEAddress.h"
#include "platform/shell/EngineEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTabWidget>
#include <QWebEngineView>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

#include <unistd.h>

namespace {

constexpr int Checkpoint = 100;
constexpr int LoadTimeoutMs = 30000;
constexpr int ClosingTimeoutMs = 5000;
// How long a closed page's renderer may take to end.
constexpr int RendererExitMs = 10000;
constexpr double MaxGrowth = 1.05;
// Longer than Korvani waits after the last closed page before giving its memory back.
constexpr int PauseMs = 4000;

// What the soak needs of a window: a page visited and closed, and what must be left of it.
class Side
{
public:
    virtual ~Side() = default;
    // Opens Url on a blank page of its own and closes it once Loaded; false when it did not load
    // or outlived its closing.
    virtual bool Visit(const QUrl &Url, const std::function<bool()> &Loaded) = 0;
    virtual int OpenPageCount() = 0;
    // Page objects alive, open or not.
    virtual int PageObjectCount() = 0;
    // What else must hold after Closed pages, said in a few words; empty when it holds.
    virtual QString Fault(const PageServer &Server, int Closed) = 0;
};

bool LoadsAndGoes(const QPointer<QObject> &Page, const std::function<bool()> &Loaded,
                  const std::function<void()> &Close)
{
    const bool loaded = EventLoopWait::Until(Loaded, LoadTimeoutMs);
    Close();
    const bool gone = EventLoopWait::Until([&] { return Page.isNull(); }, ClosingTimeoutMs);
    return loaded && gone;
}

class KorvaniSide : public Side
{
public:
    KorvaniSide() : m_window(m_korvani.Window())
    {
        m_window.showMaximized();
        m_addressBox = m_window.findChild<TIEAddress *>(QStringLiteral("cobAddress"));
    }

    bool Ready()
    {
        return m_addressBox && EventLoopWait::Until([&] { return m_window.ActivePage(); }, 10000);
    }

    bool Visit(const QUrl &Url, const std::function<bool()> &Loaded) override
    {
        m_window.RunCommand(TCommandId::Ac_Blank);
        const QPointer<QObject> page = m_window.ActivePage();
        if (!page)
            return false;
        m_addressBox->setEditText(Url.toString());
        m_addressBox->ConfirmEditText();
        return LoadsAndGoes(page, Loaded, [this] { m_window.RunCommand(TCommandId::Ac_Close); });
    }

    int OpenPageCount() override { return m_window.PageTabCount(); }

    int PageObjectCount() override
    {
        int count = 0;
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets)
            count += qobject_cast<TFrmWeb *>(widget) ? 1 : 0;
        return count;
    }

    // The closed-page list holds its most it can, the newest closed page first.
    QString Fault(const PageServer &Server, int Closed) override
    {
        IPageUndoList &undo = *m_window.UndoList();
        const int held = undo.ItemCount();
        bool lastClosed = held == std::min(Closed, undo.GetMaxCount());
        for (int i = 0; lastClosed && i < held; ++i)
            lastClosed = undo.GetItem(i)->Url == Server.PageUrl(Closed - 1 - i).toString();
        const QString list = QStringLiteral("closed-page list %1").arg(held);
        return lastClosed ? QString() : list + QStringLiteral(" (not the last closed)");
    }

private:
    TKorvaniWindow m_korvani;
    TFrmMain &m_window;
    TIEAddress *m_addressBox = nullptr;
};

// The bare window handing memory back, one blank tab staying open as Korvani's first page does.
class BareSide : public Side
{
public:
    BareSide() : m_bare(true)
    {
        m_bare.Add(QUrl(QStringLiteral("about:blank")));
        m_bare.Show();
    }

    bool Visit(const QUrl &Url, const std::function<bool()> &Loaded) override
    {
        QWebEngineView *view = m_bare.Add(QUrl(QStringLiteral("about:blank")));
        m_bare.Tabs().setCurrentWidget(view);
        view->load(Url);
        return LoadsAndGoes(view, Loaded, [this, view] { m_bare.Close(view); });
    }

    int OpenPageCount() override { return m_bare.Tabs().count(); }
    int PageObjectCount() override
    {
        return int(m_bare.Window().findChildren<QWebEngineView *>().size());
    }
    QString Fault(const PageServer &, int) override { return QString(); }

private:
    TBareWindow m_bare;
};

class Soak
{
public:
    Soak(Side &Window, PageServer &Server) : m_side(Window), m_server(Server) { m_elapsed.start(); }

    bool Visit(int Index)
    {
        return m_side.Visit(m_server.PageUrl(Index), [&] { return m_server.HasLoaded(Index); });
    }

    // The figures after Pages pages; true while the tree holds no more than it should.
    bool Report(int Pages, int Failed)
    {
        const int openPages = m_side.OpenPageCount();
        // Each open page may keep one renderer; those of closed pages must end, and the count
        // below says whether they did in time.
        static_cast<void>(
            EventLoopWait::Until([&] { return Renderers() <= openPages; }, RendererExitMs));
        // Freed memory goes back to the system once closing pauses; each reading is taken after
        // such a pause, in the same state, not at whatever point of the closing it falls on.
        EventLoopWait::For(PauseMs);
        const int pageObjects = m_side.PageObjectCount();
        const QList<pid_t> tree = ProcessTree::Members(getpid());
        const ProcessTree::Memory memory = ProcessTree::TotalMemory(tree);
        const double pss = double(memory.pssKiB) / 1024.0;
        if (Pages == Checkpoint)
            m_firstPss = pss;
        const int renderers = ProcessTree::RendererCount(tree);
        const QString fault = m_side.Fault(m_server, Pages);
        const double growth = pss / m_firstPss;
        std::printf("pages %4d  PSS %6.1f MiB (x%.3f of page %d, private %.1f, this process's "
                    "private %.1f)  processes %lld  renderers %d  page objects %d (open %d)"
                    "  %s  failed %d  %.0f s\n",
                    Pages, pss, growth, Checkpoint, double(memory.privateKiB) / 1024.0,
                    double(ProcessTree::MemoryOf(getpid()).privateKiB) / 1024.0,
                    static_cast<long long>(tree.size()), renderers, pageObjects, openPages,
                    qPrintable(fault), Failed, double(m_elapsed.elapsed()) / 1000.0);
        std::fflush(stdout);
        return growth <= MaxGrowth && renderers <= openPages && pageObjects == openPages
            && fault.isEmpty() && Failed == 0;
    }

private:
    static int Renderers() { return ProcessTree::RendererCount(ProcessTree::Members(getpid())); }

    Side &m_side;
    PageServer &m_server;
    QElapsedTimer m_elapsed;
    double m_firstPss = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    const bool bare = argc > 2 && QByteArray(argv[2]) == "bare";
    std::unique_ptr<QApplication> application;
    std::unique_ptr<Side> side;
    if (bare) {
        application = std::make_unique<QApplication>(argc, argv);
        side = std::make_unique<BareSide>();
    } else {
        application = std::make_unique<TApplication>(argc, argv);
        auto korvani = std::make_unique<KorvaniSide>();
        if (!korvani->Ready())
            return 1;
        side = std::move(korvani);
    }
    PageServer server;
    std::printf("Soak, %s: %d loopback pages opened and closed; goal: PSS at most x%.2f of page "
                "%d's, no renderer or page object left%s\n",
                bare ? "bare window handing memory back" : "Korvani's main window", pages,
                MaxGrowth, Checkpoint, bare ? "" : ", twenty closed pages kept");
    Soak soak(*side, server);
    int failed = 0;
    bool holds = true;
    for (int i = 0; i < pages; ++i) {
        failed += soak.Visit(i) ? 0 : 1;
        if ((i + 1) % Checkpoint == 0)
            holds = soak.Report(i + 1, failed) && holds;
    }
    std::printf("%s\n", holds ? "held" : "did not hold");
    std::fflush(stdout);
    // Shutting down is not what is measured.
    std::_Exit(holds ? 0 : 1);
}
