#include "platform/history/HistoryDatabase.h"

#include "core/FileModes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include <sqlite3.h>

#include <utility>

namespace HistorySql {

namespace {
// The visits of a site and of a page within each day and each week (days are Julian day numbers,
// a week is its Monday's) are kept apart from the pages, so that the sites of a period come in
// order of host straight from a primary key, and a site's pages within it are a range of one.
const char *const Schema = R"sql(
CREATE TABLE IF NOT EXISTS sites(id INTEGER PRIMARY KEY, host TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS pages(id INTEGER PRIMARY KEY, url TEXT NOT NULL UNIQUE,
    title TEXT NOT NULL, site_id INTEGER NOT NULL, visit_count INTEGER NOT NULL,
    last_visit INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS pages_by_time ON pages(last_visit);
CREATE INDEX IF NOT EXISTS pages_by_site ON pages(site_id);
CREATE INDEX IF NOT EXISTS pages_by_visits ON pages(visit_count);
CREATE TABLE IF NOT EXISTS site_days(day INTEGER NOT NULL, host TEXT NOT NULL,
    last_visit INTEGER NOT NULL, PRIMARY KEY(day, host)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS site_weeks(week INTEGER NOT NULL, host TEXT NOT NULL,
    last_visit INTEGER NOT NULL, PRIMARY KEY(week, host)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS page_days(site_id INTEGER NOT NULL, day INTEGER NOT NULL,
    page_id INTEGER NOT NULL, last_visit INTEGER NOT NULL,
    PRIMARY KEY(site_id, day, page_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS page_days_by_day ON page_days(day);
CREATE TABLE IF NOT EXISTS page_weeks(site_id INTEGER NOT NULL, week INTEGER NOT NULL,
    page_id INTEGER NOT NULL, last_visit INTEGER NOT NULL,
    PRIMARY KEY(site_id, week, page_id)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS page_weeks_by_week ON page_weeks(week);
CREATE VIRTUAL TABLE IF NOT EXISTS page_text USING fts5(title, url, content='pages',
    content_rowid='id', tokenize='trigram');
CREATE TRIGGER IF NOT EXISTS page_added AFTER INSERT ON pages BEGIN
    INSERT INTO page_text(rowid, title, url) VALUES(new.id, new.title, new.url);
END;
CREATE TRIGGER IF NOT EXISTS page_removed AFTER DELETE ON pages BEGIN
    INSERT INTO page_text(page_text, rowid, title, url) VALUES('delete', old.id, old.title, old.url);
END;
CREATE TRIGGER IF NOT EXISTS page_renamed AFTER UPDATE OF title ON pages
    WHEN old.title <> new.title BEGIN
    INSERT INTO page_text(page_text, rowid, title, url) VALUES('delete', old.id, old.title, old.url);
    INSERT INTO page_text(rowid, title, url) VALUES(new.id, new.title, new.url);
END;
)sql";

const char *const DropAll = "DROP TABLE page_text; DROP TABLE page_days; DROP TABLE page_weeks;"
                            "DROP TABLE site_days; DROP TABLE site_weeks; DROP TABLE pages;"
                            "DROP TABLE sites;";

// ?1 the first day kept, ?2 the time it starts, ?3 its week, which is made again from the days
// of it that are kept.
const char *const RemoveDays[] = {
    "DELETE FROM page_days WHERE day < ?1",
    "DELETE FROM site_days WHERE day < ?1",
};
const char *const RemoveWeeksAndPages[] = {
    "DELETE FROM page_weeks WHERE week <= ?3",
    "DELETE FROM site_weeks WHERE week <= ?3",
    "INSERT INTO page_weeks(site_id, week, page_id, last_visit) SELECT site_id, ?3, page_id, "
    "max(last_visit) FROM page_days WHERE day BETWEEN ?1 AND ?3 + 6 GROUP BY site_id, page_id",
    "INSERT INTO site_weeks(week, host, last_visit) SELECT ?3, host, max(last_visit) "
    "FROM site_days WHERE day BETWEEN ?1 AND ?3 + 6 GROUP BY host",
    "DELETE FROM pages WHERE last_visit < ?2",
    "DELETE FROM sites WHERE NOT EXISTS (SELECT 1 FROM pages WHERE site_id = sites.id)",
};
} // namespace

const char *const FindSite = "SELECT id FROM sites WHERE host = ?1";
const char *const AddVisitSite = "INSERT INTO sites(host) VALUES(?1)";
const char *const AddVisitPage =
    "INSERT INTO pages(url, title, site_id, visit_count, last_visit) VALUES(?1, ?2, ?3, 1, ?4) "
    "ON CONFLICT(url) DO UPDATE SET visit_count = visit_count + 1, "
    "last_visit = max(last_visit, excluded.last_visit), "
    "title = iif(excluded.title = '', title, excluded.title) RETURNING id";
const char *const AddVisitPageDay =
    "INSERT INTO page_days(site_id, day, page_id, last_visit) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(site_id, day, page_id) DO UPDATE SET "
    "last_visit = max(last_visit, excluded.last_visit)";
const char *const AddVisitPageWeek =
    "INSERT INTO page_weeks(site_id, week, page_id, last_visit) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(site_id, week, page_id) DO UPDATE SET "
    "last_visit = max(last_visit, excluded.last_visit)";
const char *const AddVisitSiteDay =
    "INSERT INTO site_days(day, host, last_visit) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(day, host) DO UPDATE SET last_visit = max(last_visit, excluded.last_visit)";
const char *const AddVisitSiteWeek =
    "INSERT INTO site_weeks(week, host, last_visit) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(week, host) DO UPDATE SET last_visit = max(last_visit, excluded.last_visit)";
const char *const SetTitle = "UPDATE pages SET title = ?2 WHERE url = ?1";
const char *const OldestDay = "SELECT min(day) FROM site_days";
const char *const HasVisits = "SELECT EXISTS(SELECT 1 FROM site_days WHERE day BETWEEN ?1 AND ?2)";
const char *const SitesOfDay =
    "SELECT host, last_visit FROM site_days WHERE day = ?1 ORDER BY host";
const char *const SitesOfWeek =
    "SELECT host, last_visit FROM site_weeks WHERE week = ?1 ORDER BY host";
const char *const SitesOfDays = "SELECT host, max(last_visit) FROM site_days "
                                "WHERE day BETWEEN ?1 AND ?2 GROUP BY host ORDER BY host";
const char *const PagesOfDay =
    "SELECT p.url, p.title, d.last_visit, p.visit_count FROM page_days d "
    "JOIN pages p ON p.id = d.page_id "
    "WHERE d.site_id = (SELECT id FROM sites WHERE host = ?3) AND d.day = ?1 "
    "ORDER BY iif(p.title = '', p.url, p.title), p.url";
const char *const PagesOfWeek =
    "SELECT p.url, p.title, d.last_visit, p.visit_count FROM page_weeks d "
    "JOIN pages p ON p.id = d.page_id "
    "WHERE d.site_id = (SELECT id FROM sites WHERE host = ?3) AND d.week = ?1 "
    "ORDER BY iif(p.title = '', p.url, p.title), p.url";
const char *const PagesOfDays =
    "SELECT p.url, p.title, max(d.last_visit), p.visit_count FROM page_days d "
    "JOIN pages p ON p.id = d.page_id "
    "WHERE d.site_id = (SELECT id FROM sites WHERE host = ?3) AND d.day BETWEEN ?1 AND ?2 "
    "GROUP BY d.page_id ORDER BY iif(p.title = '', p.url, p.title), p.url";
const char *const SearchIndexed =
    "SELECT p.url, p.title, p.last_visit, p.visit_count FROM page_text "
    "JOIN pages p ON p.id = page_text.rowid WHERE page_text MATCH ?";
// Words shorter than the index's three characters are looked for in the 20,000 most recently
// visited pages, so that a search for one letter stays quick.
const char *const SearchRecent =
    "SELECT p.url, p.title, p.last_visit, p.visit_count FROM pages p WHERE p.last_visit >= "
    "coalesce((SELECT last_visit FROM pages ORDER BY last_visit DESC LIMIT 1 OFFSET 19999), 0)";
const char *const SearchWord = " AND (p.title LIKE ? ESCAPE '\\' OR p.url LIKE ? ESCAPE '\\')";
const char *const SearchTail = " ORDER BY p.last_visit DESC LIMIT ?";
// The address box's suggestions come from small sets of pages, so that a keystroke never waits
// for the whole history: the pages whose address begins with what was typed, the most visited,
// the most recently visited, and the newest that the index finds, which takes longest and so
// comes last.
const char *const SuggestPopular =
    "SELECT p.url, p.title, p.last_visit, p.visit_count FROM "
    "(SELECT * FROM pages ORDER BY visit_count DESC LIMIT 1000) p WHERE 1";
const char *const SuggestRecent =
    "SELECT p.url, p.title, p.last_visit, p.visit_count FROM "
    "(SELECT * FROM pages ORDER BY last_visit DESC LIMIT 1000) p WHERE 1";
const char *const SuggestIndexed =
    "SELECT p.url, p.title, p.last_visit, p.visit_count FROM pages p WHERE p.id IN "
    "(SELECT rowid FROM page_text WHERE page_text MATCH ? ORDER BY rowid DESC LIMIT 200)";
const char *const SuggestTail = " LIMIT ?";
// Pages whose address begins with what was typed, through the addresses' own index: the one
// pool that finds a page by its address, however rarely and long ago it was visited.
const char *const SuggestAddress =
    "SELECT p.url, p.title, p.last_visit, p.visit_count FROM pages p "
    "WHERE p.url >= ? AND p.url < ? LIMIT ?";

} // namespace HistorySql

namespace {

constexpr int BusyTimeoutMs = 5000;
// How often a suggestion's statements look at the time, in steps of SQLite's machine: a few
// hundredths of a millisecond.
constexpr int SuggestProgressSteps = 1000;

bool Indexable(const QString &Word)
{
    return Word.toUcs4().size() >= 3;
}

// Every word as a quoted phrase: the index then matches it as a substring, whatever it holds.
QString MatchExpression(const QStringList &Words)
{
    QStringList phrases;
    for (QString word : Words)
        phrases.append(QLatin1Char('"') + word.replace(QLatin1Char('"'), QLatin1String("\"\""))
                       + QLatin1Char('"'));
    return phrases.join(QLatin1Char(' '));
}

// The words the index can find, and the others.
std::pair<QStringList, QStringList> SplitByIndex(const QStringList &Words)
{
    std::pair<QStringList, QStringList> split;
    for (const QString &word : Words)
        (Indexable(word) ? split.first : split.second).append(word);
    return split;
}

// The beginnings of the addresses that one typed word of an address may be: as typed when it
// has a scheme, or else with each scheme and with "www.". None for a word that is no address.
QStringList AddressPrefixes(const QString &Word)
{
    if (Word.contains(QLatin1String("://")))
        return {Word};
    if (!Word.contains(QLatin1Char('.')) && !Word.contains(QLatin1Char(':')))
        return {};
    QStringList prefixes;
    for (const char *scheme : {"https://", "http://"}) {
        prefixes << QLatin1String(scheme) + Word;
        if (!Word.startsWith(QLatin1String("www.")))
            prefixes << QLatin1String(scheme) + QLatin1String("www.") + Word;
    }
    return prefixes;
}

// Greater than any text that SQLite compares, as bytes, with a text that begins alike.
QString AfterEveryText()
{
    return QString::fromUcs4(U"\U0010FFFF");
}

QString LikePattern(QString Word)
{
    Word.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('%'), QLatin1String("\\%"))
        .replace(QLatin1Char('_'), QLatin1String("\\_"));
    return QLatin1Char('%') + Word + QLatin1Char('%');
}

} // namespace

// One run of a statement: binds in order, steps, and resets the statement when it goes.
class HistoryDatabase::Query
{
public:
    Query(HistoryDatabase &Db, sqlite3_stmt *Statement, bool Owned = false)
        : m_db(Db), m_statement(Statement), m_owned(Owned), m_failed(!Statement)
    {
    }
    ~Query()
    {
        if (m_owned)
            sqlite3_finalize(m_statement);
        else if (m_statement)
            sqlite3_reset(m_statement);
    }
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;

    Query &Bind(qint64 Value)
    {
        if (m_statement)
            sqlite3_bind_int64(m_statement, ++m_index, Value);
        return *this;
    }
    Query &Bind(const QString &Value)
    {
        const QByteArray text = Value.toUtf8();
        if (m_statement)
            sqlite3_bind_text(m_statement, ++m_index, text.constData(), int(text.size()),
                              SQLITE_TRANSIENT);
        return *this;
    }
    // True on a row; false when the statement is done or failed (Failed() tells).
    bool Next()
    {
        if (m_failed)
            return false;
        const int code = sqlite3_step(m_statement);
        if (code == SQLITE_ROW)
            return true;
        m_failed = !m_db.Check(code == SQLITE_DONE ? SQLITE_OK : code);
        return false;
    }
    bool Run()
    {
        Next();
        return !m_failed;
    }
    bool Failed() const { return m_failed; }
    qint64 Int(int Column) const { return sqlite3_column_int64(m_statement, Column); }
    bool IsNull(int Column) const
    {
        return sqlite3_column_type(m_statement, Column) == SQLITE_NULL;
    }
    // In UTC, which Qt keeps without an allocation (a time with an offset takes one per row of a
    // level); the list shows it in local time.
    QDateTime Time(int Column) const
    {
        return QDateTime::fromMSecsSinceEpoch(Int(Column), Qt::UTC);
    }
    QString Text(int Column) const
    {
        return QString::fromUtf8(
            reinterpret_cast<const char *>(sqlite3_column_text(m_statement, Column)),
            sqlite3_column_bytes(m_statement, Column));
    }

private:
    HistoryDatabase &m_db;
    sqlite3_stmt *m_statement;
    bool m_owned;
    bool m_failed;
    int m_index = 0;
};

HistoryDatabase::~HistoryDatabase()
{
    for (const auto &[sql, statement] : m_statements)
        sqlite3_finalize(statement);
    sqlite3_close_v2(m_db);
}

HistoryDatabase::Status HistoryDatabase::Open(const QString &Path, Role Kind)
{
    const bool writer = Kind == Role::Writer;
    if (writer && !QDir().mkpath(QFileInfo(Path).absolutePath())) {
        m_status = Status::Failed;
        m_error = QStringLiteral("无法建立文件夹 %1")
                      .arg(QDir::toNativeSeparators(QFileInfo(Path).absolutePath()));
        return m_status;
    }
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (writer ? SQLITE_OPEN_CREATE : 0);
    if (!Check(sqlite3_open_v2(Path.toUtf8().constData(), &m_db, flags, nullptr)))
        return m_status;
    if (writer)
        MakePrivate(Path);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    // Reading through the page cache spares a system call for each page of a large level.
    Exec("PRAGMA mmap_size = 268435456");
    // What is removed is overwritten with zeros, so that no free page keeps it readable.
    if (writer
        && !(Exec("PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                  "PRAGMA secure_delete = ON")
             && Begin() && Exec(HistorySql::Schema) && Commit()))
        return m_status;
    return Status::Ok;
}

void HistoryDatabase::MakePrivate(const QString &Path)
{
    // Called between the open and the first write. SQLite gives the log and the shared memory it
    // makes the file's mode; those a crash left behind are closed here. A file that is not ours
    // to change is still used.
    for (const QLatin1String companion :
         {QLatin1String(), QLatin1String("-wal"), QLatin1String("-shm")})
        FileModes::MakePrivate(Path + companion);
}

bool HistoryDatabase::EmptyLog()
{
    return Check(
        sqlite3_wal_checkpoint_v2(m_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr));
}

bool HistoryDatabase::Check(int Code)
{
    if (Code == SQLITE_OK)
        return true;
    switch (Code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        m_status = Status::Damaged;
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        m_status = Status::Busy;
        break;
    default:
        m_status = Status::Failed;
    }
    m_error = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(Code));
    return false;
}

bool HistoryDatabase::Exec(const char *Sql)
{
    return Check(sqlite3_exec(m_db, Sql, nullptr, nullptr, nullptr));
}

sqlite3_stmt *HistoryDatabase::Prepared(const char *Sql)
{
    const auto found = m_statements.find(Sql);
    if (found != m_statements.end())
        return found->second;
    sqlite3_stmt *statement = nullptr;
    if (!Check(sqlite3_prepare_v3(m_db, Sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr)))
        return nullptr;
    m_statements.emplace(Sql, statement);
    return statement;
}

bool HistoryDatabase::Begin()
{
    return Exec("BEGIN IMMEDIATE");
}

bool HistoryDatabase::Commit()
{
    return Exec("COMMIT");
}

void HistoryDatabase::Rollback()
{
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool HistoryDatabase::SiteId(const QString &Host, qint64 *Id)
{
    {
        Query find(*this, Prepared(HistorySql::FindSite));
        if (find.Bind(Host).Next()) {
            *Id = find.Int(0);
            return true;
        }
        if (find.Failed())
            return false;
    }
    if (!Query(*this, Prepared(HistorySql::AddVisitSite)).Bind(Host).Run())
        return false;
    *Id = sqlite3_last_insert_rowid(m_db);
    return true;
}

bool HistoryDatabase::AddVisit(const HistoryVisit &Visit)
{
    qint64 site = 0;
    if (!SiteId(Visit.host, &site))
        return false;
    qint64 page = 0;
    {
        Query add(*this, Prepared(HistorySql::AddVisitPage));
        if (!add.Bind(Visit.url).Bind(Visit.title).Bind(site).Bind(Visit.time).Next())
            return false;
        page = add.Int(0);
    }
    const qint64 week = WeekOf(Visit.day);
    return Query(*this, Prepared(HistorySql::AddVisitPageDay))
               .Bind(site)
               .Bind(Visit.day)
               .Bind(page)
               .Bind(Visit.time)
               .Run()
        && Query(*this, Prepared(HistorySql::AddVisitPageWeek))
               .Bind(site)
               .Bind(week)
               .Bind(page)
               .Bind(Visit.time)
               .Run()
        && Query(*this, Prepared(HistorySql::AddVisitSiteDay))
               .Bind(Visit.day)
               .Bind(Visit.host)
               .Bind(Visit.time)
               .Run()
        && Query(*this, Prepared(HistorySql::AddVisitSiteWeek))
               .Bind(week)
               .Bind(Visit.host)
               .Bind(Visit.time)
               .Run();
}

bool HistoryDatabase::SetTitle(const QString &Url, const QString &Title)
{
    return Query(*this, Prepared(HistorySql::SetTitle)).Bind(Url).Bind(Title).Run();
}

bool HistoryDatabase::RemoveBefore(qint64 Day, qint64 Time)
{
    const auto run = [&](const auto &Statements) {
        for (const char *sql : Statements) {
            sqlite3_stmt *statement = nullptr;
            if (!Check(sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr)))
                return false;
            Query remove(*this, statement, true);
            if (!remove.Bind(Day).Bind(Time).Bind(WeekOf(Day)).Run())
                return false;
        }
        return true;
    };
    // With no day removed, the week of the first day kept is left as it is: opening a large
    // history every day does not make that week again.
    const qint64 changes = sqlite3_total_changes64(m_db);
    return run(HistorySql::RemoveDays)
        && (sqlite3_total_changes64(m_db) == changes || run(HistorySql::RemoveWeeksAndPages));
}

bool HistoryDatabase::RemoveAll()
{
    return Exec(HistorySql::DropAll) && Exec(HistorySql::Schema);
}

std::optional<qint64> HistoryDatabase::OldestDay()
{
    Query oldest(*this, Prepared(HistorySql::OldestDay));
    if (!oldest.Next() || oldest.IsNull(0))
        return std::nullopt;
    return oldest.Int(0);
}

bool HistoryDatabase::HasVisits(qint64 FirstDay, qint64 LastDay)
{
    Query exists(*this, Prepared(HistorySql::HasVisits));
    return exists.Bind(FirstDay).Bind(LastDay).Next() && exists.Int(0) != 0;
}

qint64 HistoryDatabase::WeekOf(qint64 Day)
{
    return Day - Day % 7; // Julian day 0 was a Monday
}

const char *HistoryDatabase::SitesStatement(qint64 FirstDay, qint64 LastDay)
{
    if (FirstDay == LastDay)
        return HistorySql::SitesOfDay;
    return IsWeek(FirstDay, LastDay) ? HistorySql::SitesOfWeek : HistorySql::SitesOfDays;
}

const char *HistoryDatabase::PagesStatement(qint64 FirstDay, qint64 LastDay)
{
    if (FirstDay == LastDay)
        return HistorySql::PagesOfDay;
    return IsWeek(FirstDay, LastDay) ? HistorySql::PagesOfWeek : HistorySql::PagesOfDays;
}

bool HistoryDatabase::IsWeek(qint64 FirstDay, qint64 LastDay)
{
    return WeekOf(FirstDay) == FirstDay && LastDay == FirstDay + 6;
}

QList<History::Site> HistoryDatabase::Sites(qint64 FirstDay, qint64 LastDay)
{
    Query query(*this, Prepared(SitesStatement(FirstDay, LastDay)));
    query.Bind(FirstDay).Bind(LastDay);
    QList<History::Site> sites;
    while (query.Next())
        sites.append({query.Text(0), query.Time(1)});
    return query.Failed() ? QList<History::Site>() : sites;
}

QList<History::Page> HistoryDatabase::ReadPages(Query &Rows)
{
    QList<History::Page> pages;
    while (Rows.Next())
        pages.append({Rows.Text(0), Rows.Text(1), Rows.Time(2), int(Rows.Int(3))});
    return Rows.Failed() ? QList<History::Page>() : pages;
}

QList<History::Page> HistoryDatabase::Pages(qint64 FirstDay, qint64 LastDay, const QString &Host)
{
    Query query(*this, Prepared(PagesStatement(FirstDay, LastDay)));
    query.Bind(FirstDay).Bind(LastDay).Bind(Host);
    return ReadPages(query);
}

QByteArray HistoryDatabase::SearchStatement(const QStringList &Words, QStringList *Values)
{
    const auto [indexed, others] = SplitByIndex(Words);
    QByteArray sql = indexed.isEmpty() ? HistorySql::SearchRecent : HistorySql::SearchIndexed;
    if (!indexed.isEmpty())
        Values->append(MatchExpression(indexed));
    return sql + WordConditions(others, Values) + HistorySql::SearchTail;
}

QList<History::Page> HistoryDatabase::Search(const QStringList &Words, int Limit)
{
    QStringList values;
    const QByteArray sql = SearchStatement(Words, &values);
    return ReadPages(sql, values, Limit);
}

QList<History::Page> HistoryDatabase::Suggest(const QStringList &Words, int Limit, int BudgetMs)
{
    // A pool that runs past the time given is stopped and gives nothing; those before it stand.
    QElapsedTimer elapsed;
    elapsed.start();
    auto stop = [&] { return elapsed.elapsed() > BudgetMs; };
    sqlite3_progress_handler(
        m_db, SuggestProgressSteps,
        [](void *Stop) { return (*static_cast<decltype(stop) *>(Stop))() ? 1 : 0; }, &stop);
    QList<History::Page> pages = SuggestFromPools(Words, Limit);
    sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
    if (stop())
        TakeStatus(); // stopped on time, which is no fault of the file
    return pages;
}

QList<History::Page> HistoryDatabase::SuggestFromPools(const QStringList &Words, int Limit)
{
    QList<History::Page> pages;
    if (Words.size() == 1) {
        for (const QString &prefix : AddressPrefixes(Words.first()))
            pages +=
                ReadPages(HistorySql::SuggestAddress, {prefix, prefix + AfterEveryText()}, Limit);
    }
    for (const char *pool : {HistorySql::SuggestPopular, HistorySql::SuggestRecent}) {
        QStringList values;
        const QByteArray sql = pool + WordConditions(Words, &values) + HistorySql::SuggestTail;
        pages += ReadPages(sql, values, Limit);
    }
    const auto [indexed, others] = SplitByIndex(Words);
    if (!indexed.isEmpty()) {
        QStringList values(MatchExpression(indexed));
        const QByteArray sql =
            HistorySql::SuggestIndexed + WordConditions(others, &values) + HistorySql::SuggestTail;
        pages += ReadPages(sql, values, Limit);
    }
    return pages;
}

QByteArray HistoryDatabase::WordConditions(const QStringList &Words, QStringList *Values)
{
    QByteArray sql;
    for (const QString &word : Words) {
        sql += HistorySql::SearchWord;
        *Values << LikePattern(word) << LikePattern(word);
    }
    return sql;
}

QList<History::Page> HistoryDatabase::ReadPages(const QByteArray &Sql, const QStringList &Values,
                                                int Limit)
{
    sqlite3_stmt *statement = nullptr;
    if (!Check(sqlite3_prepare_v2(m_db, Sql.constData(), -1, &statement, nullptr)))
        return {};
    Query query(*this, statement, true);
    for (const QString &value : Values)
        query.Bind(value);
    query.Bind(Limit);
    return ReadPages(query);
}
