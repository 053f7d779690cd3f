#pragma once

#include "interfaces/IHistoryRecorder.h"
#include "platform/history/HistorySource.h"

#include <QStringList>

#include <functional>
#include <memory>

class HistoryDatabase;

// The browsing history in an SQLite file. Pages report visits without waiting: a worker thread
// with its own connection opens the file, removes what is older than the days to keep, and
// writes the reported visits in batches. Reading a level is one indexed query on the owner's
// thread. A damaged file is moved aside and a new one started; a file that cannot be written
// leaves the store empty for the rest of the session. Either is reported once, by ProblemFound.
class THistoryStore : public THistorySource, public IHistoryRecorder
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    // Keeps the visits of today and of KeepDays days before it; Now tells the time of a visit.
    THistoryStore(const QString &FilePath, int KeepDays, Clock Now = &QDateTime::currentDateTime,
                  QObject *parent = nullptr);
    ~THistoryStore() override;

    // The program's own history file, in its data folder beside the favorites.
    static QString DefaultPath();

    void RecordVisit(const QUrl &Url, const QString &Title) override;
    void RecordTitle(const QUrl &Url, const QString &Title) override;

    QList<History::Period> Periods() override;
    QList<History::Site> Sites(const History::Period &Period) override;
    QList<History::Page> Pages(const History::Period &Period, const QString &Host) override;
    QList<History::Page> Search(const QString &Words, int Limit) override;
    // Candidates for the address box: see HistoryDatabase::Suggest.
    QList<History::Page> Suggest(const QStringList &Words, int Limit, int BudgetMs);

    // Returns once everything reported so far is written (or dropped, when the store is
    // unavailable).
    void Flush();
    // Empties the store, including what is not yet written.
    void Clear();
    // Removes what is now older than Days days before today, and keeps Days from now on.
    void SetKeepDays(int Days);
    // False when the file could not be opened or written.
    bool IsAvailable();

    // Whether a visit to Url is kept: internal and error pages are not.
    static bool IsRecorded(const QUrl &Url);

Q_SIGNALS:
    void ProblemFound(const QString &Message);

private:
    class Worker;

    HistoryDatabase *Reader();
    template<typename Result, typename Reading> Result Read(Reading &&Query);
    void RemoveOld();

    const Clock m_now;
    const QString m_path;
    int m_keepDays;
    std::unique_ptr<HistoryDatabase> m_reader;
    int m_readerGeneration = 0;
    std::unique_ptr<Worker> m_worker;
};
