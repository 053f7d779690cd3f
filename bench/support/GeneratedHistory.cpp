/*
 * Builds made-up history visits and writes them into a history database inside one transaction.
 * Two Zipf samplers pick a site and a page, and a uniform draw picks a time. All draws come from
 * the generator's one seeded engine, so the order of Next calls fixes the output.
 */
#include "GeneratedHistory.h"

#include <algorithm>
#include <cmath>

namespace GeneratedHistory {

namespace {
const char *const Words[] = {"新闻",    "天气",    "体育",     "财经",  "科技",   "教育",
                             "旅游",    "美食",    "汽车",     "房产",  "健康",   "游戏",
                             "音乐",    "电影",    "读书",     "地图",  "Linux",  "Qt",
                             "browser", "release", "download", "forum", "manual", "weather",
                             "market",  "video",   "photo",    "blog"};
constexpr int WordCount = int(std::size(Words));
} // namespace

TZipf::TZipf(int Count, double Exponent)
{
    double sum = 0;
    // Entry r-1 holds the summed weights of ranks 1 to r; for Count 3 and Exponent 1 it is 1, 1.5,
    // 1.833.
    for (int rank = 1; rank <= Count; ++rank)
        m_cumulative.push_back(sum += 1.0 / std::pow(rank, Exponent));
}

int TZipf::operator()(std::mt19937_64 &Random) const
{
    // A uniform pick in [0, total) maps to the first cumulative value not below it: with 1, 1.5,
    // 1.833 a pick of 1.2 gives index 1, so rank 1 is index 0.
    const double pick = std::uniform_real_distribution<double>(0, m_cumulative.back())(Random);
    return int(std::lower_bound(m_cumulative.begin(), m_cumulative.end(), pick)
               - m_cumulative.begin());
}

HistoryVisit TGenerator::Next()
{
    const int site = m_sites(m_random);
    const int page = m_pages(m_random);
    // Up to Days days minus one millisecond is subtracted, so times fall in (m_now - Days days,
    // m_now].
    const QDateTime time = m_now.addMSecs(
        -std::uniform_int_distribution<qint64>(0, qint64(Days) * 24 * 3600 * 1000 - 1)(m_random));
    const QString host = QStringLiteral("www.site%1.example.cn").arg(site);
    // Word indices wrap modulo WordCount, so a given site and page always get the same two words.
    const QString title = QStringLiteral("%1%2 %3 - 站点 %4")
                              .arg(QString::fromUtf8(Words[(site + page) % WordCount]),
                                   QString::fromUtf8(Words[(site * 7 + page * 3) % WordCount]))
                              .arg(page)
                              .arg(site);
    return {QStringLiteral("https://%1/p/%2.html").arg(host).arg(page), host, title,
            time.toMSecsSinceEpoch(), time.date().toJulianDay()};
}

void Fill(const QString &Path, TGenerator &Source, int Visits)
{
    HistoryDatabase db;
    if (db.Open(Path, HistoryDatabase::Role::Writer) != HistoryDatabase::Status::Ok)
        qFatal("cannot make the history: %s", qPrintable(db.ErrorText()));
    db.Begin();
    for (int i = 0; i < Visits; ++i)
        db.AddVisit(Source.Next());
    if (!db.Commit())
        qFatal("cannot fill the history: %s", qPrintable(db.ErrorText()));
}

} // namespace GeneratedHistory
