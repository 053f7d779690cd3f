// History benchmarks on a generated history of 1,000,000 visits over 50,000 sites in the last
// 20 days, each against the bare SQLite work that gives the same result:
//  - recording 10,000 visits through the store (queued, then Flush) against inserting the same
//    rows with the same statements directly in one transaction, on an identical copy;
//  - the history list's levels (the periods, a period's sites, a site's pages) and a search for
//    one word, against stepping the same SQL on a bare connection.
// Prints the median of each pair, their ratio and the goals.
// Usage: bench_history [history file]: a file that exists is measured instead of a generated one;
// otherwise the generated history is kept there (for bench/startup/run.sh, and later runs).
#include "../support/GeneratedHistory.h"
#include "platform/history/HistoryDatabase.h"
#include "platform/history/HistoryPeriods.h"
#include "platform/history/THistoryStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr int Visits = 1000000;
constexpr int Recorded = 10000;
constexpr int Runs = 7;
constexpr int SearchLimit = 200;

double Milliseconds(const std::function<void()> &Work)
{
    QElapsedTimer timer;
    timer.start();
    Work();
    return double(timer.nsecsElapsed()) / 1e6;
}

double Median(std::vector<double> Values)
{
    std::sort(Values.begin(), Values.end());
    return Values.at(Values.size() / 2);
}

struct Figures
{
    double ours;
    double plain;
};

// Both sides in turn, Runs times each after one unmeasured run, each told its run's number.
Figures Compare(const std::function<void(int)> &Ours, const std::function<void(int)> &Plain)
{
    std::vector<double> ours;
    std::vector<double> plain;
    Plain(-1);
    Ours(-1);
    for (int run = 0; run < Runs; ++run) {
        plain.push_back(Milliseconds([&] { Plain(run); }));
        ours.push_back(Milliseconds([&] { Ours(run); }));
    }
    return {Median(ours), Median(plain)};
}

bool Report(const char *What, const Figures &Result, std::size_t Rows, bool Level)
{
    const double ratio = Result.ours / Result.plain;
    const bool met = ratio <= 1.5 && (!Level || Result.ours < 50);
    std::printf("%-34s %8.2f ms   bare %8.2f ms   ratio %5.2f   %6zu rows   %s\n", What,
                Result.ours, Result.plain, ratio, Rows, met ? "goal met" : "GOAL MISSED");
    return met;
}

qint64 Count(sqlite3 *Db, const char *Sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(Db, Sql, -1, &statement, nullptr);
    const qint64 count =
        sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return count;
}

// A statement prepared once on the bare connection, run to its end with every column read.
class Bare
{
public:
    Bare(sqlite3 *Db, const QByteArray &Sql)
    {
        if (sqlite3_prepare_v2(Db, Sql.constData(), -1, &m_statement, nullptr) != SQLITE_OK)
            qFatal("bare statement: %s", sqlite3_errmsg(Db));
    }
    ~Bare() { sqlite3_finalize(m_statement); }
    Bare(const Bare &) = delete;
    Bare &operator=(const Bare &) = delete;

    Bare &Bind(int Index, qint64 Value)
    {
        sqlite3_bind_int64(m_statement, Index, Value);
        return *this;
    }
    Bare &Bind(int Index, const QByteArray &Value)
    {
        sqlite3_bind_text(m_statement, Index, Value.constData(), int(Value.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    qint64 First()
    {
        const qint64 value =
            sqlite3_step(m_statement) == SQLITE_ROW ? sqlite3_column_int64(m_statement, 0) : 0;
        sqlite3_reset(m_statement);
        return value;
    }
    std::size_t Run()
    {
        std::size_t rows = 0;
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(m_statement); ++c)
                m_bytes += Read(c);
            ++rows;
        }
        sqlite3_reset(m_statement);
        return rows;
    }

private:
    // A column read as what it holds: asking an integer for its bytes would make SQLite write it
    // out as text, work that reading the history never does.
    qint64 Read(int Column) const
    {
        if (sqlite3_column_type(m_statement, Column) == SQLITE_INTEGER)
            return sqlite3_column_int64(m_statement, Column) != 0 ? 1 : 0;
        return sqlite3_column_bytes(m_statement, Column);
    }

    sqlite3_stmt *m_statement = nullptr;
    std::size_t m_bytes = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    const QString ours = folder.filePath(QStringLiteral("ours.sqlite"));
    const QString plain = folder.filePath(QStringLiteral("plain.sqlite"));
    GeneratedHistory::TGenerator generator;
    std::printf("%d visits over %d sites in the last %d days (Zipf-like popularity: sites "
                "1/rank, pages within a site 1/rank^1.2 of %d)\n",
                Visits, GeneratedHistory::SiteCount, GeneratedHistory::Days,
                GeneratedHistory::PagesPerSite);
    std::fflush(stdout);
    const QString kept = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!kept.isEmpty() && QFile::exists(kept)) {
        // The recorded visits go on from where the kept history ends.
        for (int i = 0; i < Visits; ++i)
            generator.Next();
        if (!QFile::copy(kept, ours))
            qFatal("cannot copy the kept history");
        std::printf("measured on the kept history %s\n", argv[1]);
    } else {
        const double filled =
            Milliseconds([&] { GeneratedHistory::Fill(ours, generator, Visits); });
        std::printf("generated in %.0f s\n", filled / 1000);
        if (!kept.isEmpty() && !QFile::copy(ours, kept))
            qFatal("cannot keep the history at %s", argv[1]);
    }
    if (!QFile::copy(ours, plain))
        qFatal("cannot copy the history");

    sqlite3 *bare = nullptr;
    sqlite3_open(ours.toUtf8().constData(), &bare);
    // The same reading through the page cache as the store's connections.
    sqlite3_exec(bare, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    std::printf("%lld pages, %lld page-days, %lld site-days; medians of %d runs\n",
                Count(bare, "SELECT count(*) FROM pages"),
                Count(bare, "SELECT count(*) FROM page_days"),
                Count(bare, "SELECT count(*) FROM site_days"), Runs);

    // The store's clock tells each recorded visit its generated time, and "now" otherwise.
    QDateTime clock = QDateTime::currentDateTime();
    THistoryStore store(ours, GeneratedHistory::Days, [&clock] { return clock; });
    store.Flush();
    bool met = true;

    // Recording: the same rows into two identical files.
    std::vector<std::vector<HistoryVisit>> batches(Runs + 1);
    for (auto &batch : batches) {
        for (int i = 0; i < Recorded; ++i)
            batch.push_back(generator.Next());
    }
    HistoryDatabase direct;
    direct.Open(plain, HistoryDatabase::Role::Writer);
    met &= Report("record 10,000 visits",
                  Compare(
                      [&](int run) {
                          for (const HistoryVisit &visit : batches.at(run + 1)) {
                              clock = QDateTime::fromMSecsSinceEpoch(visit.time);
                              store.RecordVisit(QUrl(visit.url), visit.title);
                          }
                          store.Flush();
                      },
                      [&](int run) {
                          direct.Begin();
                          for (const HistoryVisit &visit : batches.at(run + 1))
                              direct.AddVisit(visit);
                          direct.Commit();
                      }),
                  Recorded, false);

    // Levels: the periods, "今天" and a week, the most visited site in that week, one word.
    clock = QDateTime::currentDateTime();
    const QDate today = clock.date();
    QList<History::Period> periods;
    Bare oldest(bare, HistorySql::OldestDay);
    Bare exists(bare, HistorySql::HasVisits);
    const Figures top =
        Compare([&](int) { periods = store.Periods(); },
                [&](int) {
                    const QDate first = QDate::fromJulianDay(oldest.First());
                    for (const History::Period &period : HistoryPeriods::Candidates(today, first)) {
                        exists.Bind(1, period.first.toJulianDay())
                            .Bind(2, period.last.toJulianDay())
                            .First();
                    }
                });
    met &= Report("open the top level (periods)", top, std::size_t(periods.size()), true);

    const auto lastWeek = std::find_if(periods.begin(), periods.end(), [](const auto &Period) {
        return Period.caption == QStringLiteral("上周");
    });
    if (periods.isEmpty() || lastWeek == periods.end())
        qFatal("the generated history has no visits today or last week");
    const History::Period week = *lastWeek;
    for (const History::Period &period : {periods.first(), week}) {
        std::size_t rows = 0;
        Bare sites(
            bare,
            HistoryDatabase::SitesStatement(period.first.toJulianDay(), period.last.toJulianDay()));
        const Figures result = Compare(
            [&](int) { rows = std::size_t(store.Sites(period).size()); },
            [&](int) {
                sites.Bind(1, period.first.toJulianDay()).Bind(2, period.last.toJulianDay()).Run();
            });
        met &= Report(qPrintable(QStringLiteral("open a period (%1)").arg(period.caption)), result,
                      rows, true);
    }

    const QString host = QStringLiteral("www.site0.example.cn");
    std::size_t pages = 0;
    Bare sitePages(
        bare, HistoryDatabase::PagesStatement(week.first.toJulianDay(), week.last.toJulianDay()));
    const Figures site = Compare([&](int) { pages = std::size_t(store.Pages(week, host).size()); },
                                 [&](int) {
                                     sitePages.Bind(1, week.first.toJulianDay())
                                         .Bind(2, week.last.toJulianDay())
                                         .Bind(3, host.toUtf8())
                                         .Run();
                                 });
    met &= Report("open a site (most visited, a week)", site, pages, true);

    for (const QString &word : {QStringLiteral("forum"), QStringLiteral("天气")}) {
        QStringList values;
        Bare search(bare, HistoryDatabase::SearchStatement({word}, &values));
        std::size_t found = 0;
        const Figures result =
            Compare([&](int) { found = std::size_t(store.Search(word, SearchLimit).size()); },
                    [&](int) {
                        int index = 0;
                        for (const QString &value : std::as_const(values))
                            search.Bind(++index, value.toUtf8());
                        search.Bind(++index, SearchLimit).Run();
                    });
        met &= Report(qPrintable(QStringLiteral("search for one word (%1)").arg(word)), result,
                      found, true);
    }
    sqlite3_close(bare);
    std::printf("goals (ratios <= 1.5, each level under 50 ms): %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
