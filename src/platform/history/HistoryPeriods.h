#pragma once

#include "platform/history/HistorySource.h"

namespace HistoryPeriods {

// The periods the history folder may show on Today, the most recent first: "今天", each earlier
// day of this week by its name (weeks start on Monday), "上周", then "2 周前", "3 周前" and so on
// until a period reaches back to Oldest, the day of the oldest visit.
QList<History::Period> Candidates(const QDate &Today, const QDate &Oldest);

} // namespace HistoryPeriods
