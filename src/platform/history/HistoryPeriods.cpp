/*
 * Builds the candidate periods for the history folder from a date and the oldest visit day. It
 * lists single days back to this week's Monday, then whole Monday-to-Sunday weeks reaching back to
 * the oldest visit.
 */
#include "platform/history/HistoryPeriods.h"

namespace HistoryPeriods {

namespace {

QString DayName(int DayOfWeek)
{
    static const QString names[] = {QStringLiteral("星期一"), QStringLiteral("星期二"),
                                    QStringLiteral("星期三"), QStringLiteral("星期四"),
                                    QStringLiteral("星期五"), QStringLiteral("星期六"),
                                    QStringLiteral("星期日")};
    return names[DayOfWeek - 1];
}

QString WeeksAgo(int Weeks)
{
    return Weeks == 1 ? QStringLiteral("上周") : QStringLiteral("%1 周前").arg(Weeks);
}

} // namespace

QList<History::Period> Candidates(const QDate &Today, const QDate &Oldest)
{
    QList<History::Period> periods{{QStringLiteral("今天"), Today, Today}};
    // For example, if Today is a Wednesday (dayOfWeek 3), monday is two days back, so Tuesday and
    // then Monday follow "今天".
    const QDate monday = Today.addDays(1 - Today.dayOfWeek());
    for (QDate day = Today.addDays(-1); day >= monday; day = day.addDays(-1))
        periods.append({DayName(day.dayOfWeek()), day, day});
    for (int weeks = 1;; ++weeks) {
        const QDate first = monday.addDays(-7 * weeks);
        const QDate last = first.addDays(6);
        // A week is listed while its Sunday falls on or after Oldest, and the days of this week
        // are never checked against Oldest.
        if (last < Oldest)
            break;
        periods.append({WeeksAgo(weeks), first, last});
    }
    return periods;
}

} // namespace HistoryPeriods
