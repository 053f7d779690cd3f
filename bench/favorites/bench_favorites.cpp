// Favorites benchmarks, each against the plainest work that does the same job:
//  - reading the favorites tree whole (titles and addresses of 10,000 shortcuts in 1,000
//    folders), against a bare scan that lists the same tree and reads each file;
//  - opening the favorites menu (made when shown, a level at a time), against one frame;
//  - importing a 50,000-bookmark file, against creating the same files with plain system calls;
//  - exporting them, against reading them;
//  - naming 8,000 untitled favorites in one folder, against numbering them into a set.
// Prints both figures of each pair and their ratio.
#include "platform/bookmarks/BookmarkHtml.h"
#include "platform/bookmarks/SafeFileName.h"
#include "platform/favorites/FavoritesTransfer.h"
#include "platform/favorites/InternetShortcut.h"
#include "platform/favorites/TFavoritesMenu.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int Runs = 5;

double Milliseconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs both sides of a pair in turn, Runs times (each run told its number), and gives the
// medians.
std::pair<double, double> Compare(const std::function<void(int)> &ours,
                                  const std::function<void(int)> &plain)
{
    QList<double> oursTimes;
    QList<double> plainTimes;
    for (int run = 0; run < Runs; ++run) {
        plainTimes << Milliseconds([&] { plain(run); });
        oursTimes << Milliseconds([&] { ours(run); });
    }
    return {Median(oursTimes), Median(plainTimes)};
}

void Report(const char *what, double ours, const char *yardstick, double plain)
{
    std::printf("%-28s %9.1f ms   %-34s %9.1f ms   ratio %.2f\n", what, ours, yardstick, plain,
                ours / plain);
}

void MakeShortcutTree(const QString &root, int folders, int perFolder)
{
    for (int f = 0; f < folders; ++f) {
        const QString folder = QStringLiteral("%1/文件夹 %2").arg(root).arg(f);
        QDir().mkpath(folder);
        for (int s = 0; s < perFolder; ++s) {
            QFile file(QStringLiteral("%1/网站 %2.url").arg(folder).arg(s));
            file.open(QIODevice::WriteOnly);
            file.write(
                InternetShortcut::Write(QStringLiteral("http://example%1.cn/%2").arg(f).arg(s)));
        }
    }
}

qint64 ScanAndRead(const QString &root)
{
    qint64 bytes = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (it.fileInfo().isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                bytes += file.readAll().size();
        }
    }
    return bytes;
}

BookmarkNode MakeBookmarks(int folders, int perFolder)
{
    BookmarkNode root;
    for (int f = 0; f < folders; ++f) {
        BookmarkNode folder;
        folder.title = QStringLiteral("文件夹 %1").arg(f);
        for (int s = 0; s < perFolder; ++s) {
            BookmarkNode link;
            link.kind = BookmarkNode::Kind::Link;
            link.title = QStringLiteral("网站 %1").arg(s);
            link.url = QStringLiteral("http://example%1.cn/%2").arg(f).arg(s);
            folder.children.append(link);
        }
        root.children.append(folder);
    }
    return root;
}

// The same files as an import of root creates, with open/write/close and nothing else.
void CreatePlainly(const BookmarkNode &root, const QString &target)
{
    for (const BookmarkNode &folder : root.children) {
        const QByteArray dir = (target + QLatin1Char('/') + folder.title).toUtf8();
        ::mkdir(dir.constData(), 0755);
        for (const BookmarkNode &link : folder.children) {
            const QByteArray path = dir + '/' + link.title.toUtf8() + ".url";
            const QByteArray content = InternetShortcut::Write(link.url);
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd >= 0) {
                if (::write(fd, content.constData(), size_t(content.size())) < 0)
                    std::perror("write");
                ::close(fd);
            }
        }
    }
}

// Waits, event by event, until the widget has painted once; false if it never did.
bool WaitForPaint(QWidget *widget)
{
    struct PaintWatch : QObject
    {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override
        {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    widget->installEventFilter(&watch);
    QElapsedTimer limit;
    limit.start();
    while (!watch.painted && limit.elapsed() < 10000)
        QCoreApplication::processEvents();
    widget->removeEventFilter(&watch);
    return watch.painted;
}

// Opening the favorites menu as a person does, on a fresh window over Folder: the menu made,
// shown and painted, then its first sub-menu shown and painted. Gives both times.
std::pair<double, double> OpenMenu(const QString &folder)
{
    QMainWindow window;
    window.show();
    TFavoritesMenu menu(&window);
    menu.SetFavoritesPath(folder);
    const double top = Milliseconds([&] {
        menu.CreateMenu(window.menuBar(), 1);
        menu.Menu()->popup(QPoint(0, 0));
        WaitForPaint(menu.Menu());
    });
    QMenu *submenu = nullptr;
    for (QAction *entry : menu.Menu()->actions())
        submenu = submenu ? submenu : entry->menu();
    const double sub = !submenu ? 0 : Milliseconds([&] {
        submenu->popup(QPoint(200, 0));
        WaitForPaint(submenu);
    });
    return {top, sub};
}

// Opening the top menu over 10,000 favorites (100 folders of 100, 5 shortcuts beside them) and
// over 1,000 shortcuts with no folder, against the goal of one frame; and opening a folder of
// 100, what a sub-menu filled on every show would cost each time.
void ReportOpeningMenus(const QString &scratch)
{
    // Each tree's top is its "文件夹 0": 5 or 1,000 shortcuts, and in the first 100 folders.
    const QString wide = scratch + QStringLiteral("/wide");
    MakeShortcutTree(wide, 1, 5);
    MakeShortcutTree(wide + QStringLiteral("/文件夹 0"), 100, 100);
    const QString flat = scratch + QStringLiteral("/flat");
    MakeShortcutTree(flat, 1, 1000);
    QList<double> wideTop, flatTop, subTimes;
    for (int run = 0; run < Runs; ++run) {
        const auto [top, sub] = OpenMenu(wide + QStringLiteral("/文件夹 0"));
        wideTop << top;
        subTimes << sub;
        flatTop << OpenMenu(flat + QStringLiteral("/文件夹 0")).first;
    }
    std::printf("open the menu, 100 folders of 100   %9.1f ms   (goal 16 ms)\n", Median(wideTop));
    std::printf("open the menu, 1,000 at its top     %9.1f ms   (goal 16 ms)\n", Median(flatTop));
    std::printf("open a folder of 100                %9.1f ms\n", Median(subTimes));
}

} // namespace

void BenchUntitledNames();

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication application(argc, argv);
    QTemporaryDir scratch;

    const QString menuTree = scratch.filePath(QStringLiteral("menu"));
    MakeShortcutTree(menuTree, 1000, 10);
    ScanAndRead(menuTree); // warm the cache for both
    std::printf("medians of %d runs, taken in turn\n", Runs);
    const auto [tree, scan] = Compare([&](int) { FavoritesTransfer::ReadTree(menuTree); },
                                      [&](int) { ScanAndRead(menuTree); });
    Report("tree, 10,000 shortcuts", tree, "bare scan and read", scan);

    const BookmarkNode bookmarks = MakeBookmarks(500, 100);
    const QString file = scratch.filePath(QStringLiteral("50000.htm"));
    {
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(WriteBookmarkHtml(bookmarks));
    }
    const QString favorites = scratch.filePath(QStringLiteral("Favorites"));
    const auto [import, plain] = Compare(
        [&](int run) {
            const QString target = QStringLiteral("%1/ours%2").arg(favorites).arg(run);
            QDir().mkpath(target);
            FavoritesTransfer::ImportFile(file, target, QStringLiteral("50000"));
        },
        [&](int run) {
            const QString target = scratch.filePath(QStringLiteral("plain%1").arg(run));
            QDir().mkpath(target);
            CreatePlainly(bookmarks, target);
        });
    Report("import, 50,000 bookmarks", import, "create the files with system calls", plain);

    const QString exported = favorites + QStringLiteral("/ours0");
    ScanAndRead(exported);
    const auto [exportTime, read] = Compare(
        [&](int) {
            FavoritesTransfer::ExportFile(exported, scratch.filePath(QStringLiteral("out.htm")));
        },
        [&](int) { ScanAndRead(exported); });
    Report("export, 50,000 bookmarks", exportTime, "read the files", read);
    ReportOpeningMenus(scratch.path());
    BenchUntitledNames();
    return 0;
}

// Naming 8,000 untitled favorites in one folder, against numbering them by hand into a set.
void BenchUntitledNames()
{
    constexpr int Count = 8000;
    const auto [ours, plain] = Compare(
        [](int) {
            TUniqueNames folder;
            for (int i = 0; i < Count; ++i)
                folder.Take(QString(), QStringLiteral(".url"));
        },
        [](int) {
            QSet<QString> names;
            for (int i = 1; i <= Count; ++i)
                names.insert(QStringLiteral("未命名 (%1).url").arg(i).toCaseFolded());
        });
    Report("names, 8,000 untitled", ours, "number them into a set", plain);
}
