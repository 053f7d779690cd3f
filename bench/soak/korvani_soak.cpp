// Opens and closes loopback pages one after another through Korvani's real main window, as a
// person would: a blank page, the address typed into the address box and confirmed, the page
// closed once it has loaded. Every hundred pages it prints the memory of the whole process tree,
// the page objects and renderer processes still alive, and what the closed-page list holds.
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

#include <algorithm>
#include <cstdio>

#include <unistd.h>

namespace {

constexpr int Checkpoint = 100;
constexpr int LoadTimeoutMs = 30000;
// How long a closed page's renderer may take to end.
constexpr int RendererExitMs = 10000;
constexpr double MaxGrowth = 1.05;
// Longer than Korvani waits after the last closed page before giving its memory back.
constexpr int PauseMs = 4000;
int PageObjectCount()
{
    int count = 0;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget *widget : widgets)
        count += qobject_cast<TFrmWeb *>(widget) ? 1 : 0;
    return count;
}

// Whether the closed-page list holds its most it can, the newest closed page first.
bool UndoHoldsLastClosed(IPageUndoList &Undo, const PageServer &Server, int Closed)
{
    const int held = Undo.ItemCount();
    if (held != std::min(Closed, Undo.GetMaxCount()))
        return false;
    for (int i = 0; i < held; ++i) {
        if (Undo.GetItem(i)->Url != Server.PageUrl(Closed - 1 - i).toString())
            return false;
    }
    return true;
}

class Soak
{
public:
    Soak(TFrmMain &Window, TIEAddress &AddressBox, PageServer &Server)
        : m_window(Window), m_addressBox(AddressBox), m_server(Server)
    {
        m_elapsed.start();
    }

    // Opens, loads and closes page Index; false when it did not load or outlived its closing.
    bool Visit(int Index)
    {
        m_window.RunCommand(TCommandId::Ac_Blank);
        const QPointer<TFrmWeb> page = m_window.ActivePage();
        if (!page)
            return false;
        m_addressBox.setEditText(m_server.PageUrl(Index).toString());
        m_addressBox.ConfirmEditText();
        const bool loaded =
            EventLoopWait::Until([&] { return m_server.HasLoaded(Index); }, LoadTimeoutMs);
        m_window.RunCommand(TCommandId::Ac_Close);
        const bool gone = EventLoopWait::Until([&] { return page.isNull(); }, 5000);
        return loaded && gone;
    }

    // The figures after Pages pages; true while the tree holds no more than it should.
    bool Report(int Pages, int Failed)
    {
        const int openPages = m_window.PageTabCount();
        // Each open page may keep one renderer; those of closed pages must end, and the count
        // below says whether they did in time.
        static_cast<void>(
            EventLoopWait::Until([&] { return Renderers() <= openPages; }, RendererExitMs));
        // Korvani gives closed pages' memory back once closing pauses; each reading is taken after
        // such a pause, in the same state, not at whatever point of the closing it falls on.
        EventLoopWait::For(PauseMs);
        const int pageObjects = PageObjectCount();
        const QList<pid_t> tree = ProcessTree::Members(getpid());
        const ProcessTree::Memory memory = ProcessTree::TotalMemory(tree);
        const double pss = double(memory.pssKiB) / 1024.0;
        if (Pages == Checkpoint)
            m_firstPss = pss;
        const int renderers = ProcessTree::RendererCount(tree);
        const bool undoHolds = UndoHoldsLastClosed(*m_window.UndoList(), m_server, Pages);
        const double growth = pss / m_firstPss;
        std::printf("pages %4d  PSS %6.1f MiB (x%.3f of page %d, private %.1f, this process's "
                    "private %.1f)  processes %lld"
                    "  renderers %d  page objects %d (open %d)  closed-page list %d%s  failed %d"
                    "  %.0f s\n",
                    Pages, pss, growth, Checkpoint, double(memory.privateKiB) / 1024.0,
                    double(ProcessTree::MemoryOf(getpid()).privateKiB) / 1024.0,
                    static_cast<long long>(tree.size()), renderers, pageObjects, openPages,
                    m_window.UndoList()->ItemCount(), undoHolds ? "" : " (not the last closed)",
                    Failed, double(m_elapsed.elapsed()) / 1000.0);
        std::fflush(stdout);
        return growth <= MaxGrowth && renderers <= openPages && pageObjects == openPages
            && undoHolds && Failed == 0;
    }

private:
    int Renderers() const { return ProcessTree::RendererCount(ProcessTree::Members(getpid())); }

    TFrmMain &m_window;
    TIEAddress &m_addressBox;
    PageServer &m_server;
    QElapsedTimer m_elapsed;
    double m_firstPss = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    EngineEnvironment::Prepare();
    TApplication application(argc, argv);
    const int pages = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;
    PageServer server;
    TKorvaniWindow korvani;
    TFrmMain &FrmMain = korvani.Window();
    FrmMain.showMaximized();
    auto *addressBox = FrmMain.findChild<TIEAddress *>(QStringLiteral("cobAddress"));
    if (!addressBox || !EventLoopWait::Until([&] { return FrmMain.ActivePage(); }, 10000))
        return 1;

    std::printf("Soak: %d loopback pages opened and closed through the main window; goal: PSS "
                "at most x%.2f of page %d's, no renderer or page object left, twenty closed "
                "pages kept\n",
                pages, MaxGrowth, Checkpoint);
    Soak soak(FrmMain, *addressBox, server);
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
