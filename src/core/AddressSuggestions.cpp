/*
 * Ranks what the address box offers. Rank keeps the typed addresses that begin with the text, in
 * their given order, then merges the other candidates by address and keeps those that hold every
 * word. Each of those is scored by how its first word fits, whether it is a favorite, and its
 * frecency. Better orders the scores, and only as many are sorted as there is room for.
 */
#include "core/AddressSuggestions.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace AddressSuggestions {

namespace {

// Ordered from worst to best, so Better can compare fits with ">".
enum class Fit { Anywhere, WordStart, AddressStart };

// The address as a person reads it: without its scheme and a leading "www.".
QStringView ReadableAddress(QStringView Url)
{
    const qsizetype scheme = Url.indexOf(QLatin1String("://"));
    if (scheme > 0)
        Url = Url.mid(scheme + 3);
    if (Url.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        Url = Url.mid(4);
    return Url;
}

bool StartsAWord(QStringView Text, QStringView Word)
{
    // Every occurrence is tried: in "renews news", "news" at 2 follows a letter, but at 7 it
    // follows a space.
    for (qsizetype at = Text.indexOf(Word, 0, Qt::CaseInsensitive); at >= 0;
         at = Text.indexOf(Word, at + 1, Qt::CaseInsensitive)) {
        if (at == 0 || !Text.at(at - 1).isLetterOrNumber())
            return true;
    }
    return false;
}

Fit FitOf(const QString &First, const Suggestion &Candidate)
{
    if (ReadableAddress(Candidate.url).startsWith(First, Qt::CaseInsensitive)
        || Candidate.url.startsWith(First, Qt::CaseInsensitive))
        return Fit::AddressStart;
    if (StartsAWord(Candidate.title, First) || StartsAWord(Candidate.url, First))
        return Fit::WordStart;
    return Fit::Anywhere;
}

// Visits weighed by how lately the page was seen, as other browsers weigh them: a visit this week
// counts for ten a season ago.
double Frecency(const Suggestion &Candidate, const QDateTime &Now)
{
    // A page seen 6 times, last 10 days ago, scores 6 × 0.7 = 4.2; a last visit after Now gives
    // negative days and counts in full.
    if (Candidate.visitCount <= 0 || !Candidate.lastVisit.isValid())
        return 0;
    const qint64 days = Candidate.lastVisit.daysTo(Now);
    const double weight = days <= 4 ? 1.0
        : days <= 14                ? 0.7
        : days <= 31                ? 0.5
        : days <= 90                ? 0.3
                                    : 0.1;
    return Candidate.visitCount * weight;
}

struct Ranked
{
    Suggestion suggestion;
    Fit fit;
    double frecency;
};

bool Better(const Ranked &A, const Ranked &B)
{
    // Fit first, then favorites, then frecency, then the shorter address.
    if (A.fit != B.fit)
        return A.fit > B.fit;
    const bool aFavorite = A.suggestion.source == Source::Favorite;
    if (aFavorite != (B.suggestion.source == Source::Favorite))
        return aFavorite;
    if (A.frecency != B.frecency)
        return A.frecency > B.frecency;
    return A.suggestion.url.size() < B.suggestion.url.size();
}

// Each address once: a favorite and its page in the history become the favorite, with the visits.
QList<Suggestion> Merged(const QList<Suggestion> &Candidates)
{
    QList<Suggestion> merged;
    QHash<QString, qsizetype> seen;
    for (const Suggestion &candidate : Candidates) {
        // The first copy of an address keeps its place; later ones only add to it.
        const auto found = seen.constFind(candidate.url);
        if (found == seen.constEnd()) {
            seen.insert(candidate.url, merged.size());
            merged.append(candidate);
            continue;
        }
        Suggestion &kept = merged[*found];
        if (candidate.source == Source::Favorite) {
            kept.source = Source::Favorite;
            kept.title = candidate.title;
        }
        kept.visitCount = std::max(kept.visitCount, candidate.visitCount);
        kept.lastVisit = std::max(kept.lastVisit, candidate.lastVisit);
    }
    return merged;
}

} // namespace

QStringList Words(const QString &Text)
{
    // Leading or trailing white space gives no empty word, so "  " gives no words at all.
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return Text.split(space, Qt::SkipEmptyParts);
}

bool Matches(const QStringList &Words, const QString &Title, const QString &Url)
{
    // An empty list matches anything.
    return std::all_of(Words.begin(), Words.end(), [&](const QString &Word) {
        return Title.contains(Word, Qt::CaseInsensitive) || Url.contains(Word, Qt::CaseInsensitive);
    });
}

QList<Suggestion> Rank(const QString &Text, const QList<Suggestion> &Candidates,
                       const QDateTime &Now, int Limit)
{
    const QStringList words = Words(Text);
    if (words.isEmpty() || Limit <= 0)
        return {};
    QList<Suggestion> result;
    QList<Suggestion> others;
    for (const Suggestion &candidate : Candidates) {
        // Typed addresses are tested against the whole Text, spaces included, and are never merged
        // or scored.
        if (candidate.source != Source::Typed)
            others.append(candidate);
        else if (candidate.url.startsWith(Text, Qt::CaseInsensitive) && result.size() < Limit)
            result.append(candidate);
    }
    std::vector<Ranked> ranked;
    for (const Suggestion &candidate : Merged(others)) {
        // An address already offered as typed is not offered twice.
        const bool shown = std::any_of(result.begin(), result.end(),
                                       [&](const Suggestion &S) { return S.url == candidate.url; });
        if (!shown && Matches(words, candidate.title, candidate.url))
            ranked.push_back(
                {candidate, FitOf(words.first(), candidate), Frecency(candidate, Now)});
    }
    // result holds at most Limit, so the room left is never negative; the unsorted rest is
    // dropped.
    const auto end =
        ranked.begin() + std::min<qsizetype>(Limit - result.size(), qsizetype(ranked.size()));
    std::partial_sort(ranked.begin(), end, ranked.end(), Better);
    for (auto it = ranked.begin(); it != end; ++it)
        result.append(it->suggestion);
    return result;
}

} // namespace AddressSuggestions
