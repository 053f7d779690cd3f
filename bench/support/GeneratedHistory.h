#pragma once

#include "platform/history/HistoryDatabase.h"

#include <random>
#include <vector>

// A made-up history as a person builds one: visits over 50,000 sites in the last 20 days, with
// Zipf-like popularity (sites 1/rank, the 1,000 pages within a site 1/rank^1.2), each titled with
// two of a few common words. The same seed gives the same visits on every run.
namespace GeneratedHistory {

constexpr int SiteCount = 50000;
constexpr int PagesPerSite = 1000;
constexpr int Days = 20;

// Popularity by rank as Zipf's law has it (weight 1 / rank^Exponent): a few sites and, within a
// site, a few pages take most of the visits, as in real browsing.
class TZipf
{
public:
    TZipf(int Count, double Exponent);
    int operator()(std::mt19937_64 &Random) const;

private:
    std::vector<double> m_cumulative;
};

class TGenerator
{
public:
    HistoryVisit Next();

private:
    std::mt19937_64 m_random{20240110};
    TZipf m_sites{SiteCount, 1.0};
    TZipf m_pages{PagesPerSite, 1.2};
    // Visits end a minute ago, so that none falls after the store's "now".
    QDateTime m_now = QDateTime::currentDateTime().addSecs(-60);
};

// Writes the next Visits visits of Source into a new history file at Path, in one transaction.
void Fill(const QString &Path, TGenerator &Source, int Visits);

} // namespace GeneratedHistory
