#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

namespace History {

// A span of days as the history folder groups them: "今天", a day of this week, "上周",
// "2 周前" and so on.
struct Period
{
    QString caption;
    QDate first; // both inclusive, in local time
    QDate last;
};

// The pages of one host visited within a period. A local file's host is empty.
struct Site
{
    QString host;
    QDateTime lastVisit; // in UTC
};

struct Page
{
    QString url;
    QString title; // empty when the page never told one
    QDateTime lastVisit; // in UTC
    int visitCount = 0;
};

} // namespace History

// A level may hold tens of thousands of rows: its list grows by moving bytes, as Qt moves each
// member.
Q_DECLARE_TYPEINFO(History::Site, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(History::Page, Q_RELOCATABLE_TYPE);

// The browsing history as the history list reads it, one level at a time; each level is one
// indexed query. A history that cannot be read gives empty lists (its owner reports why).
class THistorySource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The periods that hold visits, the most recent first.
    virtual QList<History::Period> Periods() = 0;
    // The sites visited within Period, by host name.
    virtual QList<History::Site> Sites(const History::Period &Period) = 0;
    // The pages of Host visited within Period, by title.
    virtual QList<History::Page> Pages(const History::Period &Period, const QString &Host) = 0;
    // Pages of any period whose title or address holds every one of the words (separated by
    // white space, ignoring case), the most recently visited first, at most Limit of them.
    virtual QList<History::Page> Search(const QString &Words, int Limit) = 0;

Q_SIGNALS:
    // Visits were written, removed or cleared: a level on show may have changed.
    void Changed();
};
