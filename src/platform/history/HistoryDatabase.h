#pragma once

#include "platform/history/HistorySource.h"

#include <QStringList>

#include <map>
#include <optional>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

// The statements of the history database, shared by the store and by what measures it.
namespace HistorySql {
extern const char *const AddVisitSite;
extern const char *const FindSite;
extern const char *const AddVisitPage;
extern const char *const AddVisitPageDay;
extern const char *const AddVisitPageWeek;
extern const char *const AddVisitSiteDay;
extern const char *const AddVisitSiteWeek;
extern const char *const SetTitle;
extern const char *const OldestDay;
extern const char *const HasVisits;
// Bound to the period's first day, its last, and (for pages) the host; a period of one day or of
// one week (Monday to Sunday) reads its own table.
extern const char *const SitesOfDay;
extern const char *const SitesOfWeek;
extern const char *const SitesOfDays;
extern const char *const PagesOfDay;
extern const char *const PagesOfWeek;
extern const char *const PagesOfDays;
// Search: a condition per word, joined by AND, goes between its two halves.
extern const char *const SearchIndexed;
extern const char *const SearchRecent;
extern const char *const SearchWord;
extern const char *const SearchTail;
extern const char *const SuggestPopular;
extern const char *const SuggestRecent;
extern const char *const SuggestIndexed;
extern const char *const SuggestTail;
extern const char *const SuggestAddress;
} // namespace HistorySql

// One visit as it is written: the local day and the time (milliseconds since the epoch) are
// taken when the page reports it.
struct HistoryVisit
{
    QString url;
    QString host;
    QString title;
    qint64 time = 0;
    qint64 day = 0; // Julian day number of the local date
};

// One connection to the history database, with its statements prepared once. Each connection
// belongs to one thread. An operation that fails returns false (or nothing) and leaves
// LastStatus() and ErrorText() telling why.
class HistoryDatabase
{
public:
    enum class Status { Ok, Damaged, Busy, Failed };
    enum class Role { Writer, Reader };

    HistoryDatabase() = default;
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    // The writer makes the folder, the file (for its owner alone) and the tables as needed and
    // turns on write-ahead logging; a reader expects them.
    Status Open(const QString &Path, Role Kind);
    Status LastStatus() const { return m_status; }
    // The status of what was done since the last call, which starts afresh.
    Status TakeStatus() { return std::exchange(m_status, Status::Ok); }
    QString ErrorText() const { return m_error; }
    sqlite3 *Handle() const { return m_db; }

    bool Begin();
    bool Commit();
    void Rollback();
    bool AddVisit(const HistoryVisit &Visit);
    bool SetTitle(const QString &Url, const QString &Title);
    // Removes the visits of the days before Day, which starts at Time.
    bool RemoveBefore(qint64 Day, qint64 Time);
    bool RemoveAll();
    // Copies the write-ahead log into the file and empties it, so that what was removed cannot
    // be read back from the log either. False when it could not finish, as while a reader holds
    // the log.
    bool EmptyLog();

    std::optional<qint64> OldestDay();
    bool HasVisits(qint64 FirstDay, qint64 LastDay);
    QList<History::Site> Sites(qint64 FirstDay, qint64 LastDay);
    QList<History::Page> Pages(qint64 FirstDay, qint64 LastDay, const QString &Host);
    QList<History::Page> Search(const QStringList &Words, int Limit);
    // Pages that hold every one of the words, for the address box to rank: up to Limit of those
    // whose address begins with a lone word, and of the most visited, the most recently visited
    // and the newest the index finds, so that a large history answers within a keystroke; what
    // is not found within BudgetMs is left out. A page may come more than once.
    QList<History::Page> Suggest(const QStringList &Words, int Limit, int BudgetMs);

    // The statements that read the sites, and a site's pages, of the days from FirstDay to LastDay.
    static const char *SitesStatement(qint64 FirstDay, qint64 LastDay);
    static const char *PagesStatement(qint64 FirstDay, qint64 LastDay);
    // The search statement for these words, and the values to bind to it in order (the limit
    // last): words of three characters or more go through the full-text index, shorter ones are
    // looked for in the most recently visited pages.
    static QByteArray SearchStatement(const QStringList &Words, QStringList *Values);

private:
    class Query;
    sqlite3_stmt *Prepared(const char *Sql);
    bool Exec(const char *Sql);
    bool Check(int Code);
    static void MakePrivate(const QString &Path);
    bool SiteId(const QString &Host, qint64 *Id);
    static qint64 WeekOf(qint64 Day);
    static bool IsWeek(qint64 FirstDay, qint64 LastDay);
    QList<History::Page> ReadPages(Query &Rows);
    QList<History::Page> SuggestFromPools(const QStringList &Words, int Limit);
    QList<History::Page> ReadPages(const QByteArray &Sql, const QStringList &Values, int Limit);
    // A condition for each word, that the title or the address holds it, and its values.
    static QByteArray WordConditions(const QStringList &Words, QStringList *Values);

    sqlite3 *m_db = nullptr;
    std::map<const char *, sqlite3_stmt *> m_statements;
    Status m_status = Status::Ok;
    QString m_error;
};
