/*
 * Runs THistoryStore against real SQLite files in a fresh temporary folder for each test, with a
 * clock lambda that returns m_now. Each visit's time is therefore whatever At set just before
 * RecordVisit. Tests record visits and titles, call Flush, and then read back through Periods,
 * Sites, Pages, Search and Suggest, comparing only addresses or hosts through Urls and Hosts.
 * Other tests look at the files directly: FilesHolding scans the database, its -wal log and its
 * -shm file for a byte marker, stat checks permission bits, and BusyWaits wraps SQLite's default
 * file-system layer to see a connection wait for a lock.
 */
#include "platform/history/THistoryStore.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// The store on real files in a temporary folder, with a clock the test sets.
class TestHistoryStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void periods_data();
    void periods();
    void sitesAndPages();
    void titles();
    void leftOut_data();
    void leftOut();
    void search_data();
    void search();
    void searchLimit();
    void suggestionsReachBeyondTheRecentPages();
    void keepDays();
    void clear();
    void removedVisitsCannotBeReadBack_data();
    void removedVisitsCannotBeReadBack();
    void filesAreTheOwnersAlone_data();
    void filesAreTheOwnersAlone();
    void damagedFile_data();
    void damagedFile();
    void unavailable_data();
    void unavailable();
    void secondWriterHoldsTheLock();

private:
    // Each call opens a new store on the same Path. Reopening therefore sees what earlier stores
    // wrote and applies the keep-days rule again.
    std::unique_ptr<THistoryStore> Open(int keepDays = 100);
    QString Path() const { return m_dir->filePath(u"History/history.sqlite"_s); }
    // Moves the clock that every open store reads. A day given without a time means 10:00.
    void At(const QDate &day, const QTime &time = QTime(10, 0)) { m_now = QDateTime(day, time); }
    static QStringList Urls(const QList<History::Page> &pages);
    static QStringList Hosts(const QList<History::Site> &sites);
    static History::Period Today(THistoryStore &store);
    // The files of the store (the database, its log, its shared memory) that hold Marker.
    QStringList FilesHolding(const QByteArray &Marker) const;

    // Replaced in init, so each test starts in an empty folder. The previous QTemporaryDir deletes
    // its own folder when destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    QDateTime m_now;
};

std::unique_ptr<THistoryStore> TestHistoryStore::Open(int keepDays)
{
    // The lambda reads m_now on every call, so At after Open still changes the time of later
    // visits.
    return std::make_unique<THistoryStore>(Path(), keepDays, [this] { return m_now; });
}

QStringList TestHistoryStore::Urls(const QList<History::Page> &pages)
{
    QStringList urls;
    for (const History::Page &page : pages)
        urls.append(page.url);
    return urls;
}

QStringList TestHistoryStore::Hosts(const QList<History::Site> &sites)
{
    QStringList hosts;
    for (const History::Site &site : sites)
        hosts.append(site.host);
    return hosts;
}

History::Period TestHistoryStore::Today(THistoryStore &store)
{
    // The first listed period is the newest. With no visits there is none, and a default Period
    // stands in.
    const QList<History::Period> periods = store.Periods();
    return periods.isEmpty() ? History::Period() : periods.first();
}

QStringList TestHistoryStore::FilesHolding(const QByteArray &Marker) const
{
    QStringList holding;
    // An empty suffix is the database itself. SQLite keeps its write-ahead log and shared-memory
    // index beside it under these suffixes.
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s}) {
        QFile file(Path() + suffix);
        // A file that does not exist fails to open and is skipped, so a missing log counts as not
        // holding the marker.
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(Marker))
            holding.append(QFileInfo(file).fileName());
    }
    return holding;
}

void TestHistoryStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // Every test function starts at 10:00 on a Wednesday, because Qt Test calls init before each
    // one.
    At(QDate(2024, 1, 10));
}

void TestHistoryStore::periods_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<QDate>>("visits");
    // Each period with the hosts of its visits (a visit's host is named after its day).
    QTest::addColumn<QStringList>("expected");

    // 2024-01-10 is a Wednesday.
    QTest::newRow("every kind of period")
        << QDate(2024, 1, 10)
        << QList<QDate>{{2024, 1, 10}, {2024, 1, 9},   {2024, 1, 8},  {2024, 1, 7},
                        {2024, 1, 1},  {2023, 12, 27}, {2023, 12, 18}}
        << QStringList{u"今天: d0110"_s,       u"星期二: d0109"_s, u"星期一: d0108"_s,
                       u"上周: d0101 d0107"_s, u"2 周前: d1227"_s, u"3 周前: d1218"_s};
    // On a Monday the week has no earlier day. The visit 15 days back is a Sunday three weeks ago,
    // and the empty weeks between are not listed.
    QTest::newRow("a Monday: no earlier day of the week, empty periods left out")
        << QDate(2024, 1, 8) << QList<QDate>{{2024, 1, 8}, {2023, 12, 24}}
        << QStringList{u"今天: d0108"_s, u"3 周前: d1224"_s};
    // On a Sunday, Saturday and Monday are both weekdays of the current week, and there is no
    // today period without a visit today.
    QTest::newRow("a Sunday with nothing today")
        << QDate(2024, 1, 14) << QList<QDate>{{2024, 1, 13}, {2024, 1, 8}}
        << QStringList{u"星期六: d0113"_s, u"星期一: d0108"_s};
}

void TestHistoryStore::periods()
{
    QFETCH(QDate, today);
    QFETCH(QList<QDate>, visits);
    QFETCH(QStringList, expected);

    At(today);
    auto store = Open();
    // Each visit is made with the clock on its own day and a host naming that day as MMdd. The
    // clock returns to today before reading, since the expected periods are counted from it.
    for (const QDate &day : visits) {
        At(day);
        store->RecordVisit(QUrl(u"http://d%1.example/"_s.arg(day.toString(u"MMdd"_s))), {});
    }
    At(today);
    store->Flush();
    QStringList shown;
    for (const History::Period &period : store->Periods()) {
        QStringList hosts = Hosts(store->Sites(period));
        // Strips the domain so hosts compare as the short day names in the expected rows.
        hosts.replaceInStrings(u".example"_s, QString());
        shown.append(period.caption + u": "_s + hosts.join(u' '));
    }
    QCOMPARE(shown, expected);
}

void TestHistoryStore::sitesAndPages()
{
    auto store = Open();
    // Made before any visit so that a Changed caused by these writes is caught.
    QSignalSpy changed(store.get(), &THistorySource::Changed);
    // At takes days relative to the current clock: yesterday at 10:00, then today at 9:00, then
    // today at 11:00.
    At(m_now.date().addDays(-1));
    store->RecordVisit(QUrl(u"http://a.example/1"_s), u"Alpha"_s);
    At(m_now.date().addDays(1), QTime(9, 0));
    store->RecordVisit(QUrl(u"http://b.example/"_s), u"B"_s);
    store->RecordVisit(QUrl(u"http://a.example/3"_s), QString());
    store->RecordVisit(QUrl(u"http://a.example/2"_s), u"Beta"_s);
    At(m_now.date(), QTime(11, 0));
    store->RecordVisit(QUrl(u"http://a.example/1"_s), QString());
    store->RecordVisit(QUrl::fromLocalFile(u"/srv/本地.html"_s), u"本地"_s);
    store->Flush();
    // QTRY keeps the event loop running, so a Changed delivered through it still arrives.
    QTRY_VERIFY(changed.count() > 0);

    const History::Period today = Today(*store);
    QCOMPARE(today.caption, u"今天"_s);
    const QList<History::Site> sites = store->Sites(today);
    // The local file has no host, so it appears as an empty host ahead of the others.
    QCOMPARE(Hosts(sites), (QStringList{QString(), u"a.example"_s, u"b.example"_s}));
    // Index 1 is a.example, whose latest visit today is the 11:00 one.
    QCOMPARE(sites.at(1).lastVisit, m_now);

    // By title, a page without one by its address; the last visit within the period.
    const QList<History::Page> pages = store->Pages(today, u"a.example"_s);
    QCOMPARE(
        Urls(pages),
        (QStringList{u"http://a.example/1"_s, u"http://a.example/2"_s, u"http://a.example/3"_s}));
    // Page /1 was visited yesterday with a title and today without one. The title stays, the count
    // of 2 includes yesterday's visit, and lastVisit is today's 11:00 visit.
    QCOMPARE(pages.at(0).title, u"Alpha"_s);
    QCOMPARE(pages.at(0).visitCount, 2);
    QCOMPARE(pages.at(0).lastVisit, m_now);
    QCOMPARE(pages.at(2).title, QString());
    // Pages without a host are read by passing an empty host. The address compares in
    // QUrl::toString form.
    QCOMPARE(Urls(store->Pages(today, QString())),
             QStringList{QUrl::fromLocalFile(u"/srv/本地.html"_s).toString()});
    QVERIFY(store->Pages(today, u"c.example"_s).isEmpty());
}

void TestHistoryStore::titles()
{
    auto store = Open();
    const QUrl url(u"http://title.example/"_s);
    store->RecordVisit(url, QString());
    store->RecordTitle(url, u"旧标题"_s);
    store->RecordTitle(url, u"新的标题"_s);
    store->RecordVisit(url, QString()); // a later visit before the title is known keeps it
    // A title for an address never visited creates no page, so neither search nor sites show it.
    store->RecordTitle(QUrl(u"http://never.example/"_s), u"未访问"_s);
    store->Flush();

    const QList<History::Page> pages = store->Pages(Today(*store), u"title.example"_s);
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages.first().title, u"新的标题"_s);
    QCOMPARE(Urls(store->Search(u"新的标题"_s, 10)), QStringList{url.toString()});
    // Only the latest title is searchable; the replaced one no longer matches.
    QVERIFY(store->Search(u"旧标题"_s, 10).isEmpty());
    QVERIFY(store->Search(u"未访问"_s, 10).isEmpty());
    QCOMPARE(Hosts(store->Sites(Today(*store))), QStringList{u"title.example"_s});
}

void TestHistoryStore::leftOut_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::newRow("blank page") << QUrl(u"about:blank"_s);
    QTest::newRow("data") << QUrl(u"data:text/html,<title>x</title>"_s);
    QTest::newRow("source view") << QUrl(u"view-source:http://a.example/"_s);
    QTest::newRow("error page") << QUrl(u"chrome-error://chromewebdata/"_s);
    QTest::newRow("engine page") << QUrl(u"chrome://gpu"_s);
    QTest::newRow("developer tools") << QUrl(u"devtools://devtools/bundled/inspector.html"_s);
    QTest::newRow("empty") << QUrl();
    // The unclosed bracket makes this URL invalid.
    QTest::newRow("invalid") << QUrl(u"http://[::1"_s);
}

void TestHistoryStore::leftOut()
{
    QFETCH(QUrl, url);
    auto store = Open();
    // Neither the visit nor the title for a left-out address reaches sites or search. The ordinary
    // visit recorded after it still does.
    store->RecordVisit(url, u"标题"_s);
    store->RecordTitle(url, u"标题"_s);
    store->RecordVisit(QUrl(u"http://kept.example/"_s), QString());
    store->Flush();
    QCOMPARE(Hosts(store->Sites(Today(*store))), QStringList{u"kept.example"_s});
    QVERIFY(store->Search(u"标题"_s, 10).isEmpty());
}

void TestHistoryStore::search_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QStringList>("expected");
    const QString news = u"http://news.example/notes"_s;
    const QString shop = u"http://shop.example/b"_s;
    const QString blog = u"http://blog.example/c"_s;
    const QString go = u"http://x.example/go"_s;
    // Every word must match the same page; only news has both.
    QTest::newRow("two words") << u"browser release"_s << QStringList{news};
    // BROWSER matches news from today and blog from 8 days ago, and the newer comes first.
    QTest::newRow("ignoring case, across periods, most recent first")
        << u"BROWSER"_s << QStringList{news, blog};
    QTest::newRow("a Chinese word") << u"搜索测试"_s << QStringList{shop};
    QTest::newRow("a short word") << u"go"_s << QStringList{go};
    QTest::newRow("a short Chinese word") << u"语言"_s << QStringList{go};
    // Spaces and a tab separate words. example matches every page, and 语言 narrows the result to
    // go.
    QTest::newRow("short and long words") << u"  语言\texample "_s << QStringList{go};
    QTest::newRow("the address") << u"shop.exam"_s << QStringList{shop};
    QTest::newRow("words of different pages") << u"browser 搜索"_s << QStringList();
    // Quote, percent and underscore match only themselves, never as wildcards. Otherwise % or _
    // would match every page.
    QTest::newRow("quotes and wildcards") << u"\"% _"_s << QStringList();
    // Blank input yields nothing rather than every page.
    QTest::newRow("no words") << u"  "_s << QStringList();
}

void TestHistoryStore::search()
{
    QFETCH(QString, words);
    QFETCH(QStringList, expected);
    auto store = Open();
    const QDate today = m_now.date();
    // Four visits across three periods. On the same day, news at 10:00 is newer than go at 9:00.
    At(today.addDays(-8));
    store->RecordVisit(QUrl(u"http://blog.example/c"_s), u"Browser tips"_s);
    At(today.addDays(-1));
    store->RecordVisit(QUrl(u"http://shop.example/b"_s), u"中文搜索测试页面"_s);
    At(today, QTime(9, 0));
    store->RecordVisit(QUrl(u"http://x.example/go"_s), u"Go 语言"_s);
    At(today, QTime(10, 0));
    store->RecordVisit(QUrl(u"http://news.example/notes"_s), u"Korvani Browser Release"_s);
    store->Flush();
    QCOMPARE(Urls(store->Search(words, 10)), expected);
}

void TestHistoryStore::searchLimit()
{
    auto store = Open();
    // Five visits one hour apart that all match. A limit of 2 yields the newest two, p4 then p3.
    for (int i = 0; i < 5; ++i) {
        At(m_now.date(), QTime(8 + i, 0));
        store->RecordVisit(QUrl(u"http://p%1.example/"_s.arg(i)), u"页面"_s);
    }
    store->Flush();
    QCOMPARE(Urls(store->Search(u"example"_s, 2)),
             (QStringList{u"http://p4.example/"_s, u"http://p3.example/"_s}));
    QCOMPARE(store->Search(u"页面"_s, 3).size(), 3);
}

void TestHistoryStore::suggestionsReachBeyondTheRecentPages()
{
    // More pages than the suggestions look through among the most visited and among the most
    // recent: an old favourite page and an old page visited once must still be found.
    constexpr int Unhurried = 60000;
    auto store = Open();
    const QDate today = m_now.date();
    // The often page gets 40 visits and the once page one, both 30 days ago. The fillers below are
    // each visited twice today, one second apart.
    At(today.addDays(-30));
    for (int i = 0; i < 40; ++i)
        store->RecordVisit(QUrl(u"http://often.example/ab"_s), u"常去的页面"_s);
    store->RecordVisit(QUrl(u"http://once.example/zebra"_s), u"Zebra crossing"_s);
    for (int i = 0; i < 1500; ++i) {
        At(today, QTime(0, 0).addSecs(i));
        const QUrl url(u"http://filler%1.example/ab"_s.arg(i));
        store->RecordVisit(url, u"页面 %1"_s.arg(i));
        store->RecordVisit(url, u"页面 %1"_s.arg(i));
    }
    store->Flush();

    QCOMPARE(Urls(store->Suggest({u"zebra"_s}, 5, Unhurried)),
             QStringList{u"http://once.example/zebra"_s});
    const QStringList often = Urls(store->Suggest({u"ab"_s}, 5, Unhurried));
    // The 30-day-old page comes first, while filler1499, the newest filler, is still among the
    // five.
    QCOMPARE(often.first(), u"http://often.example/ab"_s);
    QVERIFY2(often.contains(u"http://filler1499.example/ab"_s), qPrintable(often.join(u' ')));
    // Every word must match, regardless of case; cr matches the start of crossing.
    QCOMPARE(Urls(store->Suggest({u"ZEBRA"_s, u"cr"_s}, 5, Unhurried)),
             QStringList{u"http://once.example/zebra"_s});
    // % is matched as itself, and no page contains it, so nothing is returned.
    QVERIFY(store->Suggest({u"zebra"_s, u"%"_s}, 5, Unhurried).isEmpty());

    // Out of time, nothing is suggested, and the store reads on as before.
    QSignalSpy problems(store.get(), &THistoryStore::ProblemFound);
    // With enough time the word is found, which shows the empty result just below comes from the
    // -1 allowance.
    QCOMPARE(Urls(store->Suggest({u"常去"_s}, 5, Unhurried)),
             QStringList{u"http://often.example/ab"_s});
    QVERIFY(store->Suggest({u"常去"_s}, 5, -1).isEmpty());
    // An address typed from its start is found through the addresses' own index, in no time.
    QCOMPARE(Urls(store->Suggest({u"once.example/ze"_s}, 5, -1)),
             QStringList{u"http://once.example/zebra"_s});
    QCOMPARE(Urls(store->Search(u"zebra"_s, 5)), QStringList{u"http://once.example/zebra"_s});
    QVERIFY(store->IsAvailable());
    QCOMPARE(problems.count(), 0);
}

void TestHistoryStore::keepDays()
{
    const QDate today = m_now.date();
    {
        auto store = Open(20);
        // Visits 30, 21, 20 and 10 days back while 20 days are kept. The store closes at the end
        // of the block.
        for (int daysAgo : {30, 21, 20, 10}) {
            At(today.addDays(-daysAgo));
            store->RecordVisit(QUrl(u"http://d%1.example/"_s.arg(daysAgo)), u"旧访问"_s);
        }
        At(today);
        // Closing writes what is queued.
    }
    // Opened again: today and the 20 days before it are kept, the older visits go.
    auto store = Open(20);
    QSignalSpy changed(store.get(), &THistorySource::Changed);
    store->Flush();
    // Newest first: the visit 10 days back, then the one 20 days back; the two older ones are
    // gone.
    QCOMPARE(Urls(store->Search(u"旧访问"_s, 10)),
             (QStringList{u"http://d10.example/"_s, u"http://d20.example/"_s}));
    QTRY_VERIFY(changed.count() > 0);
    // The week of the first day kept (Monday 18 to Sunday 24 December) loses its earlier days.
    const QList<History::Period> periods = store->Periods();
    // Counted from this Wednesday, the visit 10 days back is the Sunday two weeks ago. That leaves
    // two periods.
    QCOMPARE(periods.size(), 2);
    QCOMPARE(periods.last().caption, u"3 周前"_s);
    QCOMPARE(Hosts(store->Sites(periods.last())), QStringList{u"d20.example"_s});
    QCOMPARE(Urls(store->Pages(periods.last(), u"d20.example"_s)),
             QStringList{u"http://d20.example/"_s});
    // The visit 21 days back fell in the same week but before the first kept day, so only d20
    // remains there.
    QVERIFY(store->Pages(periods.last(), u"d21.example"_s).isEmpty());
    // Any other span of days is read too.
    const History::Period span{QString(), today.addDays(-25), today};
    QCOMPARE(Hosts(store->Sites(span)), (QStringList{u"d10.example"_s, u"d20.example"_s}));
    QCOMPARE(store->Pages(span, u"d10.example"_s).size(), 1);

    // Lowering the limit on an open store removes the visit 20 days back once flushed.
    store->SetKeepDays(15);
    store->Flush();
    QCOMPARE(Urls(store->Search(u"旧访问"_s, 10)), QStringList{u"http://d10.example/"_s});
    QCOMPARE(store->Periods().size(), 1);
    QCOMPARE(Hosts(store->Sites(store->Periods().first())), QStringList{u"d10.example"_s});
}

void TestHistoryStore::clear()
{
    auto store = Open();
    store->RecordVisit(QUrl(u"http://written.example/"_s), u"已写入"_s);
    store->Flush();
    // This visit is still queued when Clear runs, and it must vanish too.
    store->RecordVisit(QUrl(u"http://queued.example/"_s), u"排队中"_s);
    QSignalSpy changed(store.get(), &THistorySource::Changed);
    store->Clear();
    // Empty right after Clear, with no Flush in between.
    QVERIFY(store->Periods().isEmpty());
    QVERIFY(store->Search(u"example"_s, 10).isEmpty());
    QTRY_VERIFY(changed.count() > 0);

    // The store keeps recording after Clear.
    store->RecordVisit(QUrl(u"http://after.example/"_s), u"之后"_s);
    store->Flush();
    QCOMPARE(Urls(store->Search(u"example"_s, 10)), QStringList{u"http://after.example/"_s});
}

void TestHistoryStore::removedVisitsCannotBeReadBack_data()
{
    QTest::addColumn<bool>("cleared"); // or else expired
    QTest::newRow("cleared") << true;
    QTest::newRow("expired") << false;
}

void TestHistoryStore::removedVisitsCannotBeReadBack()
{
    QFETCH(bool, cleared);
    // Plain ASCII, so its bytes appear as they are in whichever file holds them.
    const QByteArray marker = "removed-visit-3f9c";
    const QDate today = m_now.date();
    auto store = Open(20);
    // Cleared visits are made today and removed by Clear. Expired ones are 30 days old with 20
    // kept, and the reopening removes them.
    At(today.addDays(cleared ? 0 : -30));
    for (int n = 0; n < 50; ++n)
        store->RecordVisit(QUrl(u"http://%1.example/%2"_s.arg(QLatin1String(marker)).arg(n)),
                           QLatin1String(marker));
    At(today);
    store->RecordVisit(QUrl(u"http://kept.example/"_s), u"留下"_s);
    store->Flush();
    QVERIFY(!FilesHolding(marker).isEmpty()); // the scan finds what is there

    if (cleared) {
        store->Clear();
    } else {
        store.reset();
        // Reopening applies the keep-days rule, leaving only the visit made today.
        store = Open(20);
        store->Flush();
        QCOMPARE(Urls(store->Search(u"example"_s, 100)), QStringList{u"http://kept.example/"_s});
    }
    // Neither the free pages of the file nor the log hold it, while the store is open (as after
    // a crash) and after it closed.
    QVERIFY2(FilesHolding(marker).isEmpty(), qPrintable(FilesHolding(marker).join(u' ')));
    store.reset();
    QVERIFY2(FilesHolding(marker).isEmpty(), qPrintable(FilesHolding(marker).join(u' ')));
}

void TestHistoryStore::filesAreTheOwnersAlone_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<bool>("existing"); // an open file left by an earlier run
    QTest::newRow("umask 022") << 022 << false;
    QTest::newRow("umask 000") << 0 << false;
    QTest::newRow("umask 000, an open file and log left") << 0 << true;
}

void TestHistoryStore::filesAreTheOwnersAlone()
{
    QFETCH(int, mask);
    QFETCH(bool, existing);
    // umask affects the whole process. The scope guard restores it even when a QVERIFY returns
    // early.
    const mode_t before = umask(mode_t(mask));
    const auto restore = qScopeGuard([before] { umask(before); });
    if (existing) {
        // The temporary store closes at the end of this statement, writing its queued visit.
        Open()->RecordVisit(QUrl(u"http://earlier.example/"_s), u"之前"_s);
        // The log goes with the last connection; a crash leaves one behind.
        QFile log(Path() + u"-wal"_s);
        // Opening for writing leaves an empty log file in place.
        QVERIFY(log.open(QIODevice::WriteOnly));
        // Both files become readable and writable by everyone. The store must narrow the rights of
        // files that already exist, not only of new ones.
        for (const QString &suffix : {QString(), u"-wal"_s})
            QCOMPARE(chmod(QFile::encodeName(Path() + suffix).constData(), 0666), 0);
    }
    auto store = Open();
    store->RecordVisit(QUrl(u"http://private.example/"_s), u"私人"_s);
    store->Flush();
    // Whatever the umask, each of the three files must be readable and writable by its owner
    // alone.
    for (const QString &suffix : {QString(), u"-wal"_s, u"-shm"_s}) {
        struct stat file = {};
        QVERIFY2(stat(QFile::encodeName(Path() + suffix).constData(), &file) == 0,
                 qPrintable(suffix));
        QCOMPARE(file.st_mode & 0777, 0600u);
    }
}

void TestHistoryStore::damagedFile_data()
{
    QTest::addColumn<bool>("wasDatabase");
    QTest::newRow("not a database") << false;
    QTest::newRow("a database damaged on its first page") << true;
}

void TestHistoryStore::damagedFile()
{
    QFETCH(bool, wasDatabase);
    // The folder must exist because the file is written here before any store has made it.
    QVERIFY(QDir().mkpath(QFileInfo(Path()).absolutePath()));
    if (wasDatabase) {
        auto store = Open();
        store->RecordVisit(QUrl(u"http://before.example/"_s), u"之前"_s);
    }
    QFile file(Path());
    QVERIFY(file.open(QIODevice::ReadWrite));
    if (wasDatabase)
        file.seek(100); // the first page's table of the schema
    // In the not-a-database case these bytes become the whole file.
    QVERIFY(file.write(QByteArray(1000, '\xff')) == 1000);
    file.close();
    // Without the log and shared-memory file, the store opens only the damaged file.
    QFile::remove(Path() + u"-wal"_s);
    QFile::remove(Path() + u"-shm"_s);
    // The damaged bytes are kept to compare with the copy moved aside.
    const QByteArray damaged = [this] {
        QFile original(Path());
        return original.open(QIODevice::ReadOnly) ? original.readAll() : QByteArray();
    }();

    auto store = Open();
    QSignalSpy problems(store.get(), &THistoryStore::ProblemFound);
    store->RecordVisit(QUrl(u"http://after.example/"_s), u"之后"_s);
    store->Flush();
    QCOMPARE(Urls(store->Search(u"example"_s, 10)), QStringList{u"http://after.example/"_s});

    // Exactly one report, whose text must start with the fixed message and name the copy.
    QTRY_COMPARE(problems.count(), 1);
    const QString message = problems.first().first().toString();
    QVERIFY2(message.startsWith(u"历史记录文件已损坏，已移到 "_s), qPrintable(message));
    // The copy's name carries today's real date from QDate::currentDate, not the test clock.
    const QStringList aside = QDir(QFileInfo(Path()).absolutePath())
                                  .entryList({u"history-damaged-%1-*.sqlite"_s.arg(
                                      QDate::currentDate().toString(u"yyyyMMdd"_s))});
    QCOMPARE(aside.size(), 1);
    QVERIFY2(message.contains(aside.first()), qPrintable(message));
    QFile kept(QFileInfo(Path()).dir().filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
    QVERIFY(store->IsAvailable());
    // Lets pending events run, so any second report would be counted.
    QTest::qWait(0);
    QCOMPARE(problems.count(), 1);
}

void TestHistoryStore::unavailable_data()
{
    QTest::addColumn<bool>("underFile");
    QTest::newRow("a folder that cannot be made") << true;
    QTest::newRow("a read-only folder") << false;
}

void TestHistoryStore::unavailable()
{
    QFETCH(bool, underFile);
    const QString folder = QFileInfo(Path()).absolutePath();
    if (underFile) {
        // "History" is a plain file, so nothing can be made inside it, not even by root.
        QFile plain(folder);
        QVERIFY(plain.open(QIODevice::WriteOnly));
    } else {
        // A process running as root ignores the missing write permission, so this row cannot fail
        // there.
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders; the case above covers an unwritable path");
        QVERIFY(QDir().mkpath(folder));
        // Owner may read and enter the folder but not create files in it.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    }
    auto store = Open();
    QSignalSpy problems(store.get(), &THistoryStore::ProblemFound);
    store->RecordVisit(QUrl(u"http://lost.example/"_s), u"丢失"_s);
    store->Flush();
    // While unavailable, each read returns empty and each call below is tolerated.
    QVERIFY(!store->IsAvailable());
    QVERIFY(store->Periods().isEmpty());
    QVERIFY(store->Search(u"lost"_s, 10).isEmpty());
    store->Clear();
    store->SetKeepDays(1);
    store->RecordVisit(QUrl(u"http://lost.example/2"_s), u"丢失"_s);
    store->Flush();
    // Two failed flushes and the other calls still yield a single report.
    QTRY_COMPARE(problems.count(), 1);
    QVERIFY(problems.first().first().toString().startsWith(u"无法保存历史记录："_s));
    QTest::qWait(0);
    QCOMPARE(problems.count(), 1);
    // Gives back write permission so QTemporaryDir can delete the folder.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// While it lives, tells when a connection to SQLite first waits for a lock: SQLite waits out a
// busy lock through the sleep of the default file system layer, which this wraps.
class BusyWaits
{
public:
    // Copies the default layer's table by value and changes only the copy.
    BusyWaits() : m_vfs(*sqlite3_vfs_find(nullptr))
    {
        m_sleep = m_vfs.xSleep;
        // A distinct name keeps the real default registered. Registering with 1 makes the copy the
        // default for connections opened afterwards.
        m_vfs.zName = "korvani-test-busy-waits";
        // A lambda without captures converts to a plain function pointer, so it reaches the object
        // through the static Instance.
        m_vfs.xSleep = [](sqlite3_vfs *Vfs, int Microseconds) {
            // Noted before sleeping, so a waiting thread is woken as soon as the first wait
            // starts.
            Instance->Note();
            return Instance->m_sleep(Vfs, Microseconds);
        };
        Instance = this;
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~BusyWaits()
    {
        sqlite3_vfs_unregister(&m_vfs);
        Instance = nullptr;
    }

    // Returns once a connection waits, or after five seconds, when none did.
    void AwaitFirst()
    {
        std::unique_lock lock(m_mutex);
        // The predicate covers a Note that came before this wait began, and any spurious wakeup.
        m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_seen; });
    }
    bool Seen()
    {
        const std::lock_guard lock(m_mutex);
        return m_seen;
    }

private:
    void Note()
    {
        const std::lock_guard lock(m_mutex);
        m_seen = true;
        m_changed.notify_all();
    }

    // Only one BusyWaits may live at a time; the sleep hook reaches it through this pointer.
    static inline BusyWaits *Instance = nullptr;
    sqlite3_vfs m_vfs;
    // The default layer's own sleep, called after each Note so real waiting still happens.
    int (*m_sleep)(sqlite3_vfs *, int) = nullptr;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_seen = false;
};

void TestHistoryStore::secondWriterHoldsTheLock()
{
    // Made before the store's connection, which keeps the layer it was opened with.
    BusyWaits waits;
    auto store = Open();
    QSignalSpy problems(store.get(), &THistoryStore::ProblemFound);
    store->Flush(); // the file and its tables exist
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open(Path().toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once. The transaction is left open, so the store's
    // next write finds the file locked.
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO sites(host) VALUES('other.example')",
                          nullptr, nullptr, nullptr),
             SQLITE_OK);
    // The other program keeps its write transaction open until the store has begun to wait for
    // it, well within the store's patience.
    std::thread holder([other, &waits] {
        waits.AwaitFirst();
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    store->RecordVisit(QUrl(u"http://mine.example/"_s), u"我的"_s);
    // The store's write meets the held lock and sleeps through the wrapped layer. That wakes
    // holder, which commits and releases the lock.
    store->Flush();
    holder.join();
    sqlite3_close(other);
    // Proves the store did wait on the lock rather than writing before the other connection began.
    QVERIFY(waits.Seen());
    QCOMPARE(Urls(store->Search(u"我的"_s, 10)), QStringList{u"http://mine.example/"_s});
    QTest::qWait(0);
    // Waiting on another writer is not reported as a problem.
    QCOMPARE(problems.count(), 0);
}

// Runs the tests under a QCoreApplication, with no GUI needed.
QTEST_GUILESS_MAIN(TestHistoryStore)
#include "tst_historystore.moc"
