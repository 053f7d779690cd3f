/*
 * Keeps the browsing history in a file written by one worker thread and read on the owner's
 * thread. Recording calls and maintenance become Job values that Worker::Add queues under one
 * mutex. The thread opens the file, gathers jobs into batches, writes each batch in one
 * transaction, and counts written jobs so that Flush can wait for a count. A read that meets a
 * damaged file queues Recover with the generation it had open. The worker replaces the file only
 * if that generation is still current, then bumps the generation so the reader reopens.
 */
#include "platform/history/THistoryStore.h"

#include "platform/history/HistoryDatabase.h"
#include "platform/history/HistoryPeriods.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <variant>
#include <vector>

namespace {

struct TitleChange
{
    QString url;
    QString title;
};

struct RemoveBefore
{
    // Both mark the local start of the first kept day: day as a Julian day number, time in
    // milliseconds since the epoch.
    qint64 day;
    qint64 time;
};

struct ClearAll
{
};

// A reader found the file damaged: the worker starts a new one, unless it already has.
struct Recover
{
    // A Recover for an older generation is skipped, since that file was already replaced.
    int generation;
};

using Job = std::variant<HistoryVisit, TitleChange, RemoveBefore, ClearAll, Recover>;

// Writing waits this long for more visits to come, or until this many are queued.
constexpr auto BatchDelay = std::chrono::milliseconds(300);
// For example, visits arriving every 100 ms are written together 300 ms after the first one; a
// queue that reaches 500 jobs wakes the worker at once.
constexpr std::size_t BatchSize = 500;

// Applies one job for std::visit. A false result stops Write and rolls the whole batch back.
// Recover writes nothing, because WriteBatch acts on it before the transaction begins.
struct Writing
{
    HistoryDatabase &db;

    bool operator()(const HistoryVisit &Visit) { return db.AddVisit(Visit); }
    bool operator()(const TitleChange &Change) { return db.SetTitle(Change.url, Change.title); }
    bool operator()(const RemoveBefore &Old) { return db.RemoveBefore(Old.day, Old.time); }
    bool operator()(ClearAll) { return db.RemoveAll(); }
    bool operator()(Recover) { return true; }
};

bool IsRemoval(const Job &Work)
{
    // A committed removal marks the write-ahead log to be emptied; see EmptyLog.
    return std::holds_alternative<RemoveBefore>(Work) || std::holds_alternative<ClearAll>(Work);
}

// The file and its write-ahead log and shared memory, under a name that tells when. False when
// the file cannot be moved.
bool MoveAside(const QString &Path, QString *Aside)
{
    const QFileInfo file(Path);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    Aside->clear();
    // The first name carries no number; when it is taken, -2, -3 and so on are tried. For example,
    // history.sqlite becomes history-damaged-<stamp>.sqlite, or history-damaged-<stamp>-2.sqlite.
    for (int n = 1; Aside->isEmpty() || QFile::exists(*Aside); ++n) {
        *Aside = file.dir().filePath(QStringLiteral("%1-damaged-%2%3.%4")
                                         .arg(file.completeBaseName(), stamp,
                                              n == 1 ? QString() : QStringLiteral("-%1").arg(n),
                                              file.suffix()));
    }
    if (!QFile::rename(Path, *Aside))
        return false;
    for (const QLatin1String companion : {QLatin1String("-wal"), QLatin1String("-shm")})
        QFile::rename(Path + companion, *Aside + companion);
    return true;
}

} // namespace

// The worker thread and what it shares with the owner: the queue, how much of it is written, and
// the state of the file.
class THistoryStore::Worker
{
public:
    Worker(const QString &Path, std::function<void()> Changed,
           std::function<void(const QString &)> Problem)
        : m_path(Path),
          m_changed(std::move(Changed)),
          m_problem(std::move(Problem)),
          m_thread([this] { Run(); })
    {
    }

    // Writes what is still queued before it goes.
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            // Set under the lock so that TakeBatch sees it. The queue is then taken without
            // waiting out the delay, and the loop ends only on an empty queue.
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void Add(Job Work, bool Hurry = false)
    {
        std::lock_guard lock(m_mutex);
        // The delay counts from the first job of a batch, not from the latest one.
        if (m_queue.empty())
            m_firstQueued = std::chrono::steady_clock::now();
        m_queue.push_back(std::move(Work));
        // m_queued counts every job ever added and m_written catches up batch by batch;
        // WaitUntilWritten compares the two.
        ++m_queued;
        m_hurry = m_hurry || Hurry;
        // The worker waits for the first of a batch without a time limit.
        if (m_queue.size() == 1 || m_queue.size() == BatchSize || Hurry)
            m_wake.notify_one();
    }

    void WaitUntilWritten()
    {
        std::unique_lock lock(m_mutex);
        // Jobs added after this call do not extend the wait, and m_hurry makes the worker write
        // the pending batch now instead of after the delay.
        const quint64 target = m_queued;
        m_hurry = true;
        m_wake.notify_one();
        m_progress.wait(lock, [&] { return m_written >= target; });
    }

    // Which file is open (a new one after a damaged one was moved aside), once opening is over;
    // nothing when the store is unavailable.
    std::optional<int> Generation()
    {
        std::unique_lock lock(m_mutex);
        // Waits while a file is being opened or replaced, so the owner never opens a reader on a
        // file in the middle of a move.
        m_progress.wait(lock, [&] { return m_state != State::Opening; });
        if (m_state == State::Unavailable)
            return std::nullopt;
        return m_generation;
    }

private:
    enum class State { Opening, Ready, Unavailable };

    void Run()
    {
        // Jobs added while the file opens simply wait in the queue.
        Open();
        std::vector<Job> batch;
        while (TakeBatch(&batch)) {
            WriteBatch(batch);
            std::lock_guard lock(m_mutex);
            // Counted even when the batch was dropped or lost, so that WaitUntilWritten returns in
            // every case.
            m_written += batch.size();
            m_progress.notify_all();
        }
    }

    bool TakeBatch(std::vector<Job> *Batch)
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_queue.empty()) {
                if (m_stopping)
                    return false;
                // No time limit here: Add wakes the worker at the first job.
                m_wake.wait(lock);
            } else if (m_hurry || m_stopping || m_queue.size() >= BatchSize
                       || m_wake.wait_until(lock, m_firstQueued + BatchDelay)
                           == std::cv_status::timeout) {
                // A wake before the deadline (a full batch, a hurry or a spurious one) goes round
                // the loop again; only a timeout, hurry, stopping or a full batch leaves it.
                break;
            }
        }
        Batch->assign(std::make_move_iterator(m_queue.begin()),
                      std::make_move_iterator(m_queue.end()));
        m_queue.clear();
        m_hurry = false;
        return true;
    }

    void Open()
    {
        auto db = std::make_unique<HistoryDatabase>();
        HistoryDatabase::Status status = db->Open(m_path, HistoryDatabase::Role::Writer);
        // Only a damaged file is moved aside and retried once; any other failure gives up at once.
        if (status == HistoryDatabase::Status::Damaged && MoveDamagedAside()) {
            db = std::make_unique<HistoryDatabase>();
            status = db->Open(m_path, HistoryDatabase::Role::Writer);
        }
        if (status != HistoryDatabase::Status::Ok)
            return GiveUp(db->ErrorText());
        m_db = std::move(db);
        SetState(State::Ready);
    }

    void WriteBatch(const std::vector<Job> &Batch)
    {
        // Several Recovers for the current generation in one batch start afresh only once.
        if (std::any_of(Batch.begin(), Batch.end(), [this](const Job &Work) {
                return std::holds_alternative<Recover>(Work)
                    && std::get<Recover>(Work).generation == m_generation;
            }))
            StartAfresh();
        if (!m_db)
            return; // unavailable: what was reported is dropped
        HistoryDatabase::Status status = Write(Batch);
        // A file found damaged during the write gets one fresh start and one retry of the same
        // batch.
        if (status == HistoryDatabase::Status::Damaged) {
            if (!StartAfresh())
                return;
            status = Write(Batch);
        }
        if (status == HistoryDatabase::Status::Ok) {
            // The mark persists until EmptyLog succeeds, even across later batches without
            // removals.
            m_logToEmpty = m_logToEmpty || std::any_of(Batch.begin(), Batch.end(), IsRemoval);
            EmptyLog();
            m_changed();
        } else if (status == HistoryDatabase::Status::Busy) {
            // The batch is dropped without a retry, and the store stays available.
            qWarning("history: the file stayed locked by another program; %zu changes were lost",
                     Batch.size());
        } else {
            GiveUp(m_db->ErrorText());
        }
    }

    HistoryDatabase::Status Write(const std::vector<Job> &Batch)
    {
        HistoryDatabase &db = *m_db;
        bool written = db.Begin();
        for (auto work = Batch.begin(); written && work != Batch.end(); ++work)
            written = std::visit(Writing{db}, *work);
        if (written && db.Commit())
            return HistoryDatabase::Status::Ok;
        db.Rollback();
        // The status left by the failure, whether from Begin, a job or Commit, decides in
        // WriteBatch between starting afresh, dropping the batch and giving up.
        return db.TakeStatus();
    }

    // What was removed stays readable in the write-ahead log until the log is emptied. A reader
    // in the way puts that off to the next batch.
    void EmptyLog()
    {
        if (!m_logToEmpty)
            return;
        m_logToEmpty = !m_db->EmptyLog();
        if (m_logToEmpty)
            qWarning("history: the write-ahead log still holds removed visits: %s",
                     qUtf8Printable(m_db->ErrorText()));
        m_db->TakeStatus();
    }

    bool StartAfresh()
    {
        // Opening makes Generation block, so reads on the owner's thread wait until the new file
        // is open or the store gives up.
        SetState(State::Opening);
        // Taken before the connection that holds the error text is destroyed.
        const QString reason = m_db->ErrorText();
        m_db.reset();
        if (!MoveDamagedAside()) {
            GiveUp(reason);
            return false;
        }
        auto db = std::make_unique<HistoryDatabase>();
        if (db->Open(m_path, HistoryDatabase::Role::Writer) != HistoryDatabase::Status::Ok) {
            GiveUp(db->ErrorText());
            return false;
        }
        m_db = std::move(db);
        SetState(State::Ready);
        return true;
    }

    bool MoveDamagedAside()
    {
        QString aside;
        if (!MoveAside(m_path, &aside))
            return false;
        m_problem(QStringLiteral("历史记录文件已损坏，已移到 %1 并重新开始记录。")
                      .arg(QDir::toNativeSeparators(aside)));
        return true;
    }

    // The browser goes on without history; said once, as nothing is tried again.
    void GiveUp(const QString &Reason)
    {
        m_db.reset();
        SetState(State::Unavailable);
        m_problem(QStringLiteral("无法保存历史记录：%1").arg(Reason));
    }

    void SetState(State Now)
    {
        std::lock_guard lock(m_mutex);
        m_state = Now;
        // The first open yields generation 1, and each replacement raises it, which tells Reader
        // to reopen.
        if (Now == State::Ready)
            ++m_generation;
        m_progress.notify_all();
    }

    const QString m_path;
    const std::function<void()> m_changed;
    const std::function<void(const QString &)> m_problem;
    std::unique_ptr<HistoryDatabase> m_db; // the worker thread's own, as is the next
    bool m_logToEmpty = false;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_progress;
    std::deque<Job> m_queue;
    // A steady clock, so a change of the wall clock cannot stretch or cut the batch delay.
    std::chrono::steady_clock::time_point m_firstQueued;
    quint64 m_queued = 0;
    quint64 m_written = 0;
    bool m_hurry = false;
    bool m_stopping = false;
    State m_state = State::Opening;
    int m_generation = 0;
    std::thread m_thread; // last, so that it starts once the rest is made
};

THistoryStore::THistoryStore(const QString &FilePath, int KeepDays, Clock Now, QObject *parent)
    : THistorySource(parent), m_now(std::move(Now)), m_path(FilePath), m_keepDays(KeepDays)
{
    // Both callbacks run on the worker thread; the queued invocations emit the signals on the
    // store's own thread.
    m_worker = std::make_unique<Worker>(
        m_path,
        [this] {
            QMetaObject::invokeMethod(
                this, [this] { Q_EMIT Changed(); }, Qt::QueuedConnection);
        },
        [this](const QString &Message) {
            QMetaObject::invokeMethod(
                this, [this, Message] { Q_EMIT ProblemFound(Message); }, Qt::QueuedConnection);
        });
    // Queued with hurry, so the old visits are removed as soon as the file is open.
    RemoveOld();
}

THistoryStore::~THistoryStore()
{
    // Ends the worker first, so the queue is written and the thread has joined before m_reader and
    // the other members go.
    m_worker.reset();
}

QString THistoryStore::DefaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
        + QStringLiteral("/History/history.sqlite");
}

bool THistoryStore::IsRecorded(const QUrl &Url)
{
    static const QStringList internal = {QStringLiteral("about"),        QStringLiteral("data"),
                                         QStringLiteral("view-source"),  QStringLiteral("chrome"),
                                         QStringLiteral("chrome-error"), QStringLiteral("devtools"),
                                         QStringLiteral("javascript"),   QStringLiteral("blob")};
    // For example, about:blank and data: addresses are skipped, as are invalid and relative ones;
    // an https address is recorded.
    return Url.isValid() && !Url.isRelative() && !internal.contains(Url.scheme());
}

void THistoryStore::RecordVisit(const QUrl &Url, const QString &Title)
{
    if (!IsRecorded(Url))
        return;
    const QDateTime now = m_now();
    // Both the instant and the Julian day of the clock's date are stored; periods select visits by
    // that day number.
    m_worker->Add(HistoryVisit{Url.toString(), Url.host(), Title, now.toMSecsSinceEpoch(),
                               now.date().toJulianDay()});
}

void THistoryStore::RecordTitle(const QUrl &Url, const QString &Title)
{
    // An empty title is never queued.
    if (IsRecorded(Url) && !Title.isEmpty())
        m_worker->Add(TitleChange{Url.toString(), Title});
}

void THistoryStore::Flush()
{
    m_worker->WaitUntilWritten();
}

void THistoryStore::Clear()
{
    m_worker->Add(ClearAll{});
    // Waits, so that a read right after Clear finds the store empty.
    Flush();
}

void THistoryStore::SetKeepDays(int Days)
{
    m_keepDays = Days;
    RemoveOld();
}

void THistoryStore::RemoveOld()
{
    // For example, with KeepDays 30 and today's Julian day J, everything before the start of day
    // J-30 goes, which keeps today and 30 days before it.
    const QDate first = m_now().date().addDays(-m_keepDays);
    m_worker->Add(RemoveBefore{first.toJulianDay(), first.startOfDay().toMSecsSinceEpoch()}, true);
}

bool THistoryStore::IsAvailable()
{
    return m_worker->Generation().has_value();
}

HistoryDatabase *THistoryStore::Reader()
{
    const std::optional<int> generation = m_worker->Generation();
    if (!generation) {
        m_reader.reset();
        return nullptr;
    }
    // Reopens when the worker has started a new file (the generation moved on) or when Read
    // dropped the reader.
    if (!m_reader || m_readerGeneration != *generation) {
        m_reader = std::make_unique<HistoryDatabase>();
        if (m_reader->Open(m_path, HistoryDatabase::Role::Reader) != HistoryDatabase::Status::Ok) {
            m_reader.reset();
            return nullptr;
        }
        m_readerGeneration = *generation;
    }
    return m_reader.get();
}

template<typename Result, typename Reading> Result THistoryStore::Read(Reading &&Query)
{
    HistoryDatabase *db = Reader();
    if (!db)
        return {};
    Result result = Query(*db);
    // The Recover is hurried, and the reader is dropped so the next read opens the file again;
    // that is a new file once the worker has replaced it.
    if (db->TakeStatus() == HistoryDatabase::Status::Damaged) {
        m_worker->Add(Recover{m_readerGeneration}, true);
        m_reader.reset();
    }
    return result;
}

QList<History::Period> THistoryStore::Periods()
{
    return Read<QList<History::Period>>([this](HistoryDatabase &Db) {
        QList<History::Period> periods;
        // With no visits at all there are no periods, and no candidates are built.
        const std::optional<qint64> oldest = Db.OldestDay();
        if (!oldest)
            return periods;
        const QDate today = m_now().date();
        for (const History::Period &period :
             HistoryPeriods::Candidates(today, QDate::fromJulianDay(*oldest))) {
            // One query per candidate; periods without visits stay hidden.
            if (Db.HasVisits(period.first.toJulianDay(), period.last.toJulianDay()))
                periods.append(period);
        }
        return periods;
    });
}

QList<History::Site> THistoryStore::Sites(const History::Period &Period)
{
    return Read<QList<History::Site>>([&](HistoryDatabase &Db) {
        return Db.Sites(Period.first.toJulianDay(), Period.last.toJulianDay());
    });
}

QList<History::Page> THistoryStore::Pages(const History::Period &Period, const QString &Host)
{
    return Read<QList<History::Page>>([&](HistoryDatabase &Db) {
        return Db.Pages(Period.first.toJulianDay(), Period.last.toJulianDay(), Host);
    });
}

QList<History::Page> THistoryStore::Search(const QString &Words, int Limit)
{
    const QStringList words =
        Words.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // For example, "  foo   bar " gives the two words foo and bar, while text of only white space
    // gives none and runs no query.
    if (words.isEmpty() || Limit <= 0)
        return {};
    return Read<QList<History::Page>>([&](HistoryDatabase &Db) { return Db.Search(words, Limit); });
}

QList<History::Page> THistoryStore::Suggest(const QStringList &Words, int Limit, int BudgetMs)
{
    // The words come here already split, unlike in Search.
    if (Words.isEmpty() || Limit <= 0)
        return {};
    return Read<QList<History::Page>>(
        [&](HistoryDatabase &Db) { return Db.Suggest(Words, Limit, BudgetMs); });
}
