// The address box's suggestions as a person meets them: words and addresses typed key by key into
// Korvani's main window, over a history of 1,000,000 visits (see GeneratedHistory) and 10,000
// favorites in 100 folders. Each keystroke is timed from the key to the list of suggestions on
// show and painted; the goal is one frame, 16 ms, for 95 keystrokes in 100, and the slowest is
// printed beside it.
// Usage: bench_suggestions [history file]: a file that exists is used instead of a generated one;
// otherwise the generated history is kept there for later runs.
// Runs in data folders of its own; the display is Qt's offscreen one unless told otherwise.
#include "../support/EventLoopWait.h"
#include "../support/GeneratedHistory.h"
#include "../support/KorvaniWindow.h"
#include "platform/controls/AddressSuggestionList.h"
#include "platform/controls/TIEAddress.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int Visits = 1000000;
constexpr int FavoriteFolders = 100;
constexpr int FavoritesPerFolder = 100;
constexpr int Rounds = 5;
constexpr double FrameMs = 16;

// What a person types: the start of a site's address, words of titles (Chinese ones arrive
// whole, as an input method commits them), a favorite's name, and an address with its scheme.
const char *const Typing[] = {"www.site12",        "forum",      "天气",
                              "download",          "收藏 42",    "新闻 2",
                              "https://www.site3", "site7 photo"};

// Data folders of the benchmark's own, so that neither the person's history nor favorites are
// read or touched.
void UseScratchFolders(const QTemporaryDir &Scratch)
{
    for (const char *name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(name, QDir(Scratch.path()).filePath(QString::fromLatin1(name)).toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (getuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1"); // the engine's sandbox refuses root
}

void PlaceHistory(const char *Kept)
{
    const QString path = THistoryStore::DefaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString kept = Kept ? QString::fromLocal8Bit(Kept) : QString();
    if (!kept.isEmpty() && QFile::exists(kept)) {
        if (!QFile::copy(kept, path))
            qFatal("cannot copy the kept history");
        std::printf("history: the kept file %s\n", Kept);
        return;
    }
    QElapsedTimer timer;
    timer.start();
    GeneratedHistory::TGenerator generator;
    GeneratedHistory::Fill(path, generator, Visits);
    std::printf("history: %d visits generated in %.0f s\n", Visits, timer.elapsed() / 1000.0);
    if (!kept.isEmpty() && !QFile::copy(path, kept))
        qFatal("cannot keep the history at %s", Kept);
}

void PlaceFavorites()
{
    const QString root = FavoritesFolder::DefaultPath();
    if (!FavoritesFolder::EnsureExists(root))
        qFatal("cannot make the favorites folder");
    for (int folder = 0; folder < FavoriteFolders; ++folder) {
        const QString path =
            FavoritesFolder::CreateFolder(root, QStringLiteral("文件夹 %1").arg(folder));
        for (int i = 0; i < FavoritesPerFolder; ++i) {
            const int number = folder * FavoritesPerFolder + i;
            if (FavoritesFolder::AddShortcut(
                    path, QStringLiteral("收藏 %1 的网页").arg(number),
                    QStringLiteral("https://www.favorite%1.example.org/page/%2").arg(folder).arg(i))
                    .isEmpty())
                qFatal("cannot write the favorites");
        }
    }
}

class TTypist
{
public:
    explicit TTypist(TIEAddress &Box) : m_box(Box), m_list(Box.completer()->popup()) { }

    // Types Text over what the box shows, timing each key until its list is painted. Chinese
    // words are committed whole, as an input method does.
    void Type(const QString &Text)
    {
        m_box.lineEdit()->selectAll();
        for (qsizetype at = 0; at < Text.size();) {
            qsizetype end = at + 1;
            while (end < Text.size() && Text.at(at).unicode() >= 0x80
                   && Text.at(end).unicode() >= 0x80)
                ++end;
            Press(Text.mid(at, end - at));
            at = end;
        }
        m_shown += m_list->isVisible() ? 1 : 0;
        m_rows += m_list->model()->rowCount();
    }
    // Waits until the favorites are read: the list on show takes them in when their reading
    // comes, which the first key starts.
    bool WaitForFavorites()
    {
        Type(QStringLiteral("收藏"));
        return EventLoopWait::Until(
            [this] {
                return m_list->model()->index(0, 0).data(TAddressSuggestionList::SourceRole).toInt()
                    == int(AddressSuggestions::Source::Favorite);
            },
            30000);
    }
    void Forget()
    {
        m_times.clear();
        m_shown = m_rows = 0;
    }
    std::vector<double> Times() const { return m_times; }
    int Shown() const { return m_shown; }
    int Rows() const { return m_rows; }

private:
    void Press(const QString &Keys)
    {
        QElapsedTimer timer;
        timer.start();
        if (Keys.at(0).unicode() < 0x80) {
            QTest::keyClick(m_box.lineEdit(), Keys.at(0).toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(Keys);
            QCoreApplication::sendEvent(m_box.lineEdit(), &commit);
        }
        QCoreApplication::processEvents();
        m_times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    TIEAddress &m_box;
    QAbstractItemView *m_list;
    std::vector<double> m_times;
    int m_shown = 0;
    int m_rows = 0;
};

double Percentile(std::vector<double> Values, double Share)
{
    std::sort(Values.begin(), Values.end());
    return Values.at(std::min(Values.size() - 1, std::size_t(Share * double(Values.size()))));
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir scratch;
    UseScratchFolders(scratch);
    QApplication application(argc, argv);
    PlaceHistory(argc > 1 ? argv[1] : nullptr);
    PlaceFavorites();
    std::printf("favorites: %d shortcuts in %d folders\n", FavoriteFolders * FavoritesPerFolder,
                FavoriteFolders);

    TKorvaniWindow korvani;
    TFrmMain &window = korvani.Window();
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        qFatal("the window was never shown");
    auto *box = window.findChild<TIEAddress *>(QStringLiteral("cobAddress"));
    box->setFocus();
    TTypist typist(*box);
    if (!typist.WaitForFavorites())
        qFatal("the favorites were never suggested");
    for (const char *text : Typing)
        typist.Type(QString::fromUtf8(text)); // unmeasured: the history's pages in the cache
    typist.Forget();

    for (int round = 0; round < Rounds; ++round) {
        for (const char *text : Typing)
            typist.Type(QString::fromUtf8(text));
    }
    const std::vector<double> times = typist.Times();
    const int typed = Rounds * int(std::size(Typing));
    const double p95 = Percentile(times, 0.95);
    std::printf("%zu keystrokes: median %.2f ms, 95th percentile %.2f ms, slowest %.2f ms; "
                "a list on show after %d of %d texts, %.1f rows each\n",
                times.size(), Percentile(times, 0.5), p95, Percentile(times, 1.0), typist.Shown(),
                typed, double(typist.Rows()) / typed);
    const bool met = p95 < FrameMs && typist.Shown() == typed;
    std::printf("goal (95 keystrokes in 100 within %.0f ms, every text suggested): %s\n", FrameMs,
                met ? "met" : "MISSED");
    return met ? 0 : 1;
}
