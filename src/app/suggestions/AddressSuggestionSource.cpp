#include "app/suggestions/AddressSuggestionSource.h"

#include "platform/controls/TIEAddress.h"
#include "platform/history/THistoryStore.h"

namespace {
// Candidates taken from each source, enough for the ranking to find the best few. The favorites
// come in folder order, so more of them are taken: a better one may sit in a later folder.
constexpr int CandidatesPerSource = 30;
constexpr int FavoriteCandidates = 200;
// The history's share of a keystroke, which must be shown within a frame with the favorites'
// and the list's painting.
constexpr int HistoryBudgetMs = 6;
} // namespace

TAddressSuggestionSource::TAddressSuggestionSource(TIEAddress &Box, THistoryStore *History,
                                                   const QString &FavoritesPath,
                                                   int FavoritesDelayMs, QObject *parent)
    : QObject(parent), m_history(History), m_favorites(FavoritesPath, FavoritesDelayMs)
{
    Box.SetSuggestionHandler([this](const QStringList &Words) { return Candidates(Words); });
    connect(&m_favorites, &TFavoritesIndex::Changed, &Box, &TIEAddress::RefreshSuggestions);
}

QList<AddressSuggestions::Suggestion> TAddressSuggestionSource::Candidates(const QStringList &Words)
{
    using AddressSuggestions::Source;
    QList<AddressSuggestions::Suggestion> candidates;
    for (const TFavoritesIndex::Shortcut &shortcut :
         m_favorites.Matching(Words, FavoriteCandidates))
        candidates.append({Source::Favorite, shortcut.title, shortcut.url, 0, QDateTime()});
    if (m_history) {
        for (const History::Page &page :
             m_history->Suggest(Words, CandidatesPerSource, HistoryBudgetMs))
            candidates.append(
                {Source::History, page.title, page.url, page.visitCount, page.lastVisit});
    }
    return candidates;
}
